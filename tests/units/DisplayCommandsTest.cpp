// The operator's graphics commands: the file-name rule and who receives each command.
#include "units/DisplayCommands.h"

#include "UnitTestSupport.h"

#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

// An extension counts if it follows a dot in the last path component, so the dot in "v2.0" or
// "ads.d" doesn't stop .BMP from being added. A bare trailing dot is not doubled: "logo." becomes
// "logo.BMP". A name that starts with its dot, such as ".hidden", is sent as typed.
TEST(DisplayCommands, GraphicNamesWithoutExtensionGetBmp)
{
    const struct {
        const char* typed;
        const char* sent;
    } cases[] = {
        {"logo.jpg", "logo.jpg"},
        {"logo", "logo.BMP"},
        {"logo.", "logo.BMP"},
        {"C:\\Ads\\v2.0\\logo", "C:\\Ads\\v2.0\\logo.BMP"},
        {"C:\\Ads\\v2.0\\logo.png", "C:\\Ads\\v2.0\\logo.png"},
        {"/srv/ads.d/logo", "/srv/ads.d/logo.BMP"},
        {"logo.bmp", "logo.bmp"},
        {".hidden", ".hidden"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayCommands::graphicFileName(QString::fromLatin1(c.typed)).toStdString(), c.sent) << c.typed;
}

TEST(DisplayCommands, MenuCommandsGoToTheMainUnitOrToEveryUnit)
{
    UnitDeskState state;
    DisplayCommands commands(state.commandQueue, state.connectedUnits, state.settings);
    state.connectedUnits.addConnection(QStringLiteral("10.0.0.1"));
    state.connectedUnits.setConnectionUnit(QStringLiteral("10.0.0.1"), QStringLiteral("F1"));
    state.connectedUnits.addConnection(QStringLiteral("10.0.0.2"));
    state.connectedUnits.setConnectionUnit(QStringLiteral("10.0.0.2"), QStringLiteral("A2"));
    // Drains the queue as it formats it, so an expectation sees just the commands queued since the
    // previous call. A command without a file name reads "F1:1004: ", with nothing between the
    // last colon and the space.
    const auto queued = [&] {
        std::string text;
        for (const UnitCommand& command : state.commandQueue.pending())
            text += command.UnitID.toStdString() + ":" + std::to_string(command.Command) + ":"
                    + command.FileName.toStdString() + " ";
        state.commandQueue.clear();
        return text;
    };

    // A2 is connected as well, but with a unit set the commands are addressed to F1 alone.
    state.settings.UnitID = QStringLiteral("F1");
    commands.queueRestartAdCycle();
    EXPECT_EQ(queued(), "F1:1004: ");
    commands.queueGraphic(QStringLiteral("logo"));
    EXPECT_EQ(queued(), "F1:1003:logo.BMP ");
    commands.queueGraphic(QStringLiteral("   "));
    EXPECT_EQ(queued(), "");

    // With no unit set, each named connection gets its own copy, in the order the connections were
    // added.
    state.settings.UnitID = QString();
    commands.queueRestartAdCycle();
    EXPECT_EQ(queued(), "F1:1004: A2:1004: ");
    commands.queueClear(state.settings.UnitID);
    EXPECT_EQ(queued(), "F1:1007: A2:1007: ");
    commands.queueGraphic(QStringLiteral("a.jpg"));
    commands.queueGraphic(QStringLiteral("b.jpg")); // dropped: a 1003 still waits for each unit
    EXPECT_EQ(queued(), "F1:1003:a.jpg A2:1003:a.jpg ");
}
