// What a failing window test says: Qt texts as text, and a control that is not there by its
// name, without taking the test program down.
#include "NamedControl.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using namespace lumivane::test;

TEST(FailureMessages, QtTextsPrintAsText)
{
    EXPECT_EQ(::testing::PrintToString(QStringLiteral("Gym A")), "\"Gym A\"");
    EXPECT_EQ(::testing::PrintToString(QString()), "\"\"");
    EXPECT_EQ(::testing::PrintToString(QStringList{QStringLiteral("1"), QStringLiteral("O'B")}), "{ \"1\", \"O'B\" }");
    EXPECT_EQ(::testing::PrintToString(QStringList()), "{}");
}

TEST(FailureMessages, AMissingControlFailsTheTestByItsName)
{
    QWidget window;
    window.setObjectName(QStringLiteral("frmSetupUnits"));
    auto* close = new QPushButton(&window);
    close->setObjectName(QStringLiteral("btnClose"));
    EXPECT_EQ(namedControl<QPushButton>(window, "btnClose"), close);

    // A name that is not there, and a name on a control of another kind.
    const struct {
        std::function<QObject*()> find;
        const char* message;
    } cases[] = {
        {[&] { return namedControl<QPushButton>(window, "btnCancel"); },
         "no control btnCancel (QPushButton) in QWidget frmSetupUnits"},
        {[&] { return namedControl<QLineEdit>(window, "btnClose"); },
         "no control btnClose (QLineEdit) in QWidget frmSetupUnits"},
    };
    for (const auto& c : cases) {
        bool goneOn = false;
        bool ended = false;
        EXPECT_NONFATAL_FAILURE(
            {
                try {
                    c.find();
                    goneOn = true;
                } catch (const MissingControl&) {
                    ended = true;
                }
            },
            c.message);
        EXPECT_TRUE(ended && !goneOn) << c.message << ": the test does not go on with a null control";
    }
}
