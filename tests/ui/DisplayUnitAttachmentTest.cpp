// The display-unit service in the main window: listening while shown, lstIP, the Graphics
// menu, the generator state seen through the window's controls, and closing.
#include "ui/main/DisplayUnitAttachment.h"

#include "LoopbackUnitService.h"
#include "MeetBuilder.h"
#include "NamedControl.h"
#include "NextModal.h"
#include "RecordingRestart.h"
#include "ScratchServerEntry.h"
#include "ScriptedOperator.h"
#include "ScriptedServerChooser.h"
#include "SettingsSandbox.h"
#include "UnitTestSupport.h"

#include "db/ServerList.h"
#include "ui/main/MainWindow.h"

#include <QAction>
#include <QCheckBox>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Runs the main window with a display-unit service on the loopback address and talks to it as a
// display unit would. The fixture prepares a meet database and a selected server entry, then
// starts and shows the window. Tests connect raw HTTP clients, let units check in, and read the
// results from the replies, the address list and the command queue. Window controls and menu items
// change what a unit receives at its next check. Closing the window ends the listening and empties
// the queue.
class DisplayUnitWindow : public ::testing::Test {
protected:
    DisplayUnitWindow() : database(SqlEngine::Sqlite)
    {
        MeetBuilder(*database.createMeetSchema())
            .eventGroup(1, QStringLiteral("Women"), {QStringLiteral("Vault"), QStringLiteral("Bars")})
            .meet(1, QStringLiteral("Spring Open"), 1)
            .host(1);
        // The entry is saved and selected before the window starts up. The settings sandbox is the
        // first member, so it is already in place when this is written.
        ServerList servers(SettingsKey::kestrova());
        servers.save({entryFor(database, QStringLiteral("Gym"))});
        servers.setSelectedServer(QStringLiteral("Gym"));
        window = std::make_unique<MainWindow>(
            MainWindowServices{answers, chooser, restart, aliasFor(database), loopbackUnitService()});
        // Kept instead of asserted, since GoogleTest's fatal assertions cannot be used in a
        // constructor. Tests check it first, before they rely on the window.
        started = window->startUp();
        window->show();
    }

    template <typename T>
    T* control(const char* name) const
    {
        return namedControl<T>(*window, name);
    }
    QStringList lstIP() const
    {
        QStringList lines;
        const auto* list = control<QListWidget>("lstIP");
        for (int i = 0; i < list->count(); ++i)
            lines << list->item(i)->text();
        return lines;
    }
    quint16 httpPort() { return window->displayUnits().service().httpPort(); }
    // Writes each queued command as unit, command number and file name, with a space after it. A
    // command without a file gives "F1:1021: ".
    std::string pending() const
    {
        std::string text;
        for (const UnitCommand& command : window->state().commandQueue.pending())
            text += command.UnitID.toStdString() + ":" + std::to_string(command.Command) + ":"
                    + command.FileName.toStdString() + " ";
        return text;
    }
    // Answers the next "&Display Graphic..." box with `value`, or cancels it (while the
    // window lives, so never in a later test).
    void answerGraphicBox(const std::optional<QString>& value)
    {
        // Set up before the menu item is triggered, because the modal box holds up that call until
        // it is answered. The value is captured by copy, since the handler runs after this
        // function has returned. No value cancels the box, while an empty string accepts it empty.
        onNextModal<QInputDialog>(*window, [value](QInputDialog& box) {
            EXPECT_EQ(box.windowTitle().toStdString(), "Enter a file name to display");
            EXPECT_EQ(box.labelText().toStdString(), "BMP File Name");
            EXPECT_TRUE(box.textValue().isEmpty());
            if (value) {
                box.setTextValue(*value);
                box.accept();
            } else {
                box.reject();
            }
        });
    }

    SettingsSandbox sandbox;
    ScratchDatabase database;
    ScriptedOperator answers;
    ScriptedServerChooser chooser;
    RecordingRestart restart;
    // Declared after the services it is given, so the window is destroyed before them.
    std::unique_ptr<MainWindow> window;
    bool started = false;
};

} // namespace

TEST_F(DisplayUnitWindow, ListsTheConnectedUnitsWhileShown)
{
    ASSERT_TRUE(started);
    ASSERT_NE(httpPort(), 0);
    ASSERT_NE(window->displayUnits().service().udpPort(), 0);
    // The clients are kept so that their connections stay open, since a line leaves the list once
    // its connection ends.
    std::vector<std::unique_ptr<RawHttpClient>> units;
    serveWhile([&] {
        units.push_back(std::make_unique<RawHttpClient>(httpPort()));
        units.back()->check(QStringLiteral("F1"));
        units.push_back(std::make_unique<RawHttpClient>(httpPort()));
        units.push_back(std::make_unique<RawHttpClient>(httpPort()));
        // The literal is split because a hex escape takes all the hex digits that follow it;
        // unsplit, the 2 would become part of the character. The list shows the control character
        // as U+FFFD.
        units.back()->check(QStringLiteral("B\x07"
                                           "2"));
    });
    EXPECT_TRUE(serveUntil([&] { return lstIP().size() == 3; }));
    EXPECT_EQ(lstIP(), QStringList({QStringLiteral("127.0.0.1:  B\uFFFD2"), QStringLiteral("127.0.0.1:"),
                                    QStringLiteral("127.0.0.1:")}))
        << "every check from the address rewrites its first line";
    // Destroying the clients closes their connections, and the list must empty without any further
    // check.
    units.clear();
    EXPECT_TRUE(serveUntil([&] { return lstIP().isEmpty(); }));
}

TEST_F(DisplayUnitWindow, CheckSeesTheGeneratorStateAndTheWindowsChoices)
{
    ASSERT_TRUE(started);
    auto* start = control<QPushButton>("btnScoreStart");
    auto* stop = control<QPushButton>("btnScoreStop");
    auto* ncaa = control<QCheckBox>("chkNCAA");
    auto* dual = control<QCheckBox>("chkDual");
    // Gives the command numbers in a unit's reply, followed by x and the number of clubs where
    // club data is present: "1018x2" is command 1018 with two clubs. A new client is used each
    // time.
    const auto reply = [&] {
        std::string codes;
        serveWhile([&] {
            const XmlRpcValue records = RawHttpClient(httpPort()).check(QStringLiteral("F1"));
            for (const XmlRpcValue& record : records.items()) {
                codes += std::to_string(record.member(QStringLiteral("command"))->toInt());
                // The club list is optional in a record, so a null result simply adds nothing to
                // the text.
                if (const XmlRpcValue* clubs = record.member(QStringLiteral("clubdata")))
                    codes += "x" + std::to_string(clubs->items().size());
            }
        });
        return codes;
    };
    EXPECT_EQ(reply(), "1001");
    start->click();
    EXPECT_EQ(reply(), "1018x1");
    window->showMinimized();
    EXPECT_EQ(reply(), "1018x1") << "a minimised window keeps sending live scores";
    window->showNormal();
    dual->setChecked(true);
    EXPECT_EQ(reply(), "1018x2");
    // NCAA takes precedence: although scoring is started and Dual is still ticked, the reply goes
    // back to 1001.
    ncaa->setChecked(true);
    EXPECT_EQ(reply(), "1001");
    // Unticked before Stop is pressed, so that the final 1001 comes from stopping and not from
    // NCAA.
    ncaa->setChecked(false);
    stop->click();
    EXPECT_EQ(reply(), "1001");
}

TEST_F(DisplayUnitWindow, GraphicsMenuQueuesForTheMainUnit)
{
    ASSERT_TRUE(started);
    RawHttpClient* unit = nullptr;
    std::unique_ptr<RawHttpClient> connection;
    serveWhile([&] {
        connection = std::make_unique<RawHttpClient>(httpPort());
        connection->check(QStringLiteral("F1"));
    });
    unit = connection.get();
    // Triggering this item adds no command to the queue.
    control<QAction>("mnuDisplayText")->trigger();
    EXPECT_EQ(pending(), "");

    answerGraphicBox(std::nullopt);
    control<QAction>("mnuDisplayGraphic")->trigger();
    answerGraphicBox(QString());
    control<QAction>("mnuDisplayGraphic")->trigger();
    EXPECT_EQ(pending(), "") << "cancelled or empty: nothing queued";

    // The file name has no extension, so .BMP is added; the dot in the folder name v2.0 does not
    // count as one.
    answerGraphicBox(QStringLiteral("C:\\Ads\\v2.0\\logo"));
    control<QAction>("mnuDisplayGraphic")->trigger();
    // A name ending in .jpg adds no command: the queue below holds a single 1003, for the logo.
    answerGraphicBox(QStringLiteral("other.jpg"));
    control<QAction>("mnuDisplayGraphic")->trigger();
    control<QAction>("mnuClearGraphics")->trigger();
    control<QAction>("mnuRestartAdCycle")->trigger();
    EXPECT_EQ(pending(), "F1:1003:C:\\Ads\\v2.0\\logo.BMP F1:1007: F1:1004: ");

    std::string received;
    // One check collects all three commands in the order they were queued and leaves the queue
    // empty. A file is sent only with 1003.
    serveWhile([&] { received = describe(unit->check(QStringLiteral("F1"))); });
    EXPECT_EQ(received, "[{command:1003,file:\"C:\\Ads\\v2.0\\logo.BMP\"},{command:1007},{command:1004}]");
    EXPECT_EQ(pending(), "");
}

TEST_F(DisplayUnitWindow, ClosingStopsTheServiceAndDropsQueuedCommands)
{
    ASSERT_TRUE(started);
    std::unique_ptr<RawHttpClient> unit;
    serveWhile([&] {
        unit = std::make_unique<RawHttpClient>(httpPort());
        unit->check(QStringLiteral("F1"));
    });
    // A command is left waiting on purpose, so that the empty queue after closing means it was
    // dropped.
    window->displayUnits().commands().queueCountdown();
    EXPECT_EQ(pending(), "F1:1021: ");

    window->close();
    EXPECT_EQ(httpPort(), 0);
    EXPECT_EQ(pending(), "");
    EXPECT_TRUE(unit->closedByServer());
    // The window object still exists after close(), so its list can be read. The line may take
    // some event handling to go, hence the wait.
    EXPECT_TRUE(serveUntil([&] { return lstIP().isEmpty(); }));
}
