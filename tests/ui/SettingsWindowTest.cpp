// "Setup" driven headless: the four values shown from the settings, kept in range, the unit
// ID in upper case, and saved however the window closes.
#include "ui/settings/SettingsWindow.h"

#include "AccessibleTree.h"
#include "NamedControl.h"
#include "ScriptedOperator.h"
#include "SettingsSandbox.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Checks the settings window from outside: values go into the Options key, the window opens on
// them, its controls are driven by object name, and the same key is read back after closing. The
// fixture's open() and stored() both work on this one key, so a test sees what the window really
// wrote. Stored values have to be written before the window is built, and each check of a saved
// value comes after a close attempt.
SettingsKey options()
{
    return SettingsKey::lumivane().subKey(QStringLiteral("Options"));
}

class SettingsWindowTest : public ::testing::Test {
protected:
    // Writes the given values (name, text) and opens the window on them.
    void open(std::initializer_list<std::pair<const char*, const char*>> stored = {})
    {
        // Only the names given are written. Anything already under the key stays, so a test that
        // opens twice has to delete the key in between to start from the defaults.
        SettingsKey key = options();
        for (const auto& [name, text] : stored)
            key.writeString(QString::fromLatin1(name), QString::fromLatin1(text));
        window = std::make_unique<SettingsWindow>(SettingsKey::lumivane(), answers);
        window->show();
    }
    template <typename T>
    T* control(const char* name) const
    {
        return namedControl<T>(*window, name);
    }
    QLineEdit* unitId() const { return control<QLineEdit>("txtID"); }
    // Keys are sent one at a time, so the field can refuse or change each one, which setText would
    // not exercise in the same way. An empty string just leaves the field cleared.
    void typeUnitId(const char* keys) const
    {
        unitId()->clear();
        QTest::keyClicks(unitId(), QString::fromLatin1(keys));
    }
    void pressClose() const { QTest::mouseClick(control<QPushButton>("btnClose"), Qt::LeftButton); }
    // The fallback "missing" tells a value that was never written from one saved as empty text,
    // which is a valid unit ID here.
    QString stored(const char* name) const { return options().readString(QString::fromLatin1(name), "missing"); }

    // Declared first so that it exists before any settings are touched and is destroyed last,
    // after the window and the answers.
    SettingsSandbox sandbox;
    ScriptedOperator answers;
    std::unique_ptr<SettingsWindow> window;
};

} // namespace

TEST_F(SettingsWindowTest, OpensOnTheDefaultsWithEveryControl)
{
    open();
    EXPECT_EQ(window->objectName(), QStringLiteral("frmSetupUnits"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Setup"));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    for (const auto& [name, value] : {std::pair{"EditRefresh", 60}, std::pair{"EditDualCycleRate", 20}}) {
        EXPECT_EQ(control<QSpinBox>(name)->value(), value) << name;
        EXPECT_EQ(control<QSpinBox>(name)->minimum(), 1) << name;
        EXPECT_EQ(control<QSpinBox>(name)->maximum(), 99) << name;
    }
    EXPECT_EQ(control<QCheckBox>("chkOpenScoring")->text(), QStringLiteral("Open Scoring?"));
    EXPECT_FALSE(control<QCheckBox>("chkOpenScoring")->isChecked());
    EXPECT_EQ(unitId()->text(), QStringLiteral("F1"));
    EXPECT_EQ(control<QPushButton>("btnClose")->text(), QStringLiteral("&Close"));
    EXPECT_TRUE(control<QPushButton>("btnClose")->isDefault());

    // Nothing was stored or changed, so this close has to write all four defaults itself.
    pressClose();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored("RefreshInterval"), QStringLiteral("60"));
    EXPECT_EQ(stored("CycleRate"), QStringLiteral("20"));
    EXPECT_EQ(stored("OpenScoring"), QStringLiteral("0"));
    EXPECT_EQ(stored("UnitID"), QStringLiteral("F1"));
}

TEST_F(SettingsWindowTest, ClosingSavesWhatTheWindowShows)
{
    // Numbers out of range go to the nearest limit (0 gives 1, 500 gives 99), while text that is
    // no number gives the default (abc gives 60). Typing g7xe leaves 7E: g and x are refused, e is
    // raised to upper case.
    const struct {
        std::initializer_list<std::pair<const char*, const char*>> stored;
        const char* typedUnitId; // nullptr: left as shown
        const char* refresh;
        const char* cycle;
        const char* openScoring;
        const char* unitId;
    } cases[] = {
        {{{"RefreshInterval", "45"}, {"CycleRate", "7"}, {"OpenScoring", "1"}, {"UnitID", "A2"}},
         nullptr,
         "45",
         "7",
         "1",
         "A2"},
        {{{"RefreshInterval", "0"}, {"CycleRate", "500"}}, nullptr, "1", "99", "0", "F1"},
        {{{"RefreshInterval", "abc"}, {"UnitID", "f3"}}, nullptr, "60", "20", "0", "F3"},
        {{}, "f2", "60", "20", "0", "F2"},
        {{}, "", "60", "20", "0", ""},
        {{}, "g7xe", "60", "20", "0", "7E"},
    };
    for (const auto& c : cases) {
        // Each row needs an empty key. Without this, the OpenScoring of 1 saved by the first row
        // would still be there in the second, which expects 0.
        SettingsKey::lumivane().deleteSubKey(QStringLiteral("Options"));
        open(c.stored);
        // Tests the pointer, not the text: the row with "" does clear the field, and an empty ID
        // is then saved.
        if (c.typedUnitId) {
            typeUnitId(c.typedUnitId);
            EXPECT_EQ(unitId()->text(), QString::fromLatin1(c.unitId)) << "shown in upper case as typed";
        }
        pressClose();
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(stored("RefreshInterval"), QLatin1String(c.refresh));
        EXPECT_EQ(stored("CycleRate"), QLatin1String(c.cycle));
        EXPECT_EQ(stored("OpenScoring"), QLatin1String(c.openScoring));
        EXPECT_EQ(stored("UnitID"), QLatin1String(c.unitId));
    }
    EXPECT_TRUE(answers.messages.isEmpty());
}

TEST_F(SettingsWindowTest, EscapeSavesTooAndSpinEditsStayInRange)
{
    open();
    auto* refresh = control<QSpinBox>("EditRefresh");
    refresh->setValue(150);
    EXPECT_EQ(refresh->value(), 99);
    // Clamped to 1 like the 150 above to 99, but seen here only through the value saved on
    // closing.
    control<QSpinBox>("EditDualCycleRate")->setValue(0);
    control<QCheckBox>("chkOpenScoring")->click();
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored("RefreshInterval"), QStringLiteral("99"));
    EXPECT_EQ(stored("CycleRate"), QStringLiteral("1"));
    EXPECT_EQ(stored("OpenScoring"), QStringLiteral("1"));
}

TEST_F(SettingsWindowTest, AUnitIdOfOneCharacterKeepsTheWindowOpen)
{
    // A known stored ID makes it visible that the refused close wrote nothing.
    open({{"UnitID", "A2"}});
    typeUnitId("b");
    pressClose();
    EXPECT_TRUE(window->isVisible());
    // Stops the test here if there is no message, because the next lines index into the list.
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_EQ(answers.messages[0].caption, QStringLiteral("Data Validation Error"));
    EXPECT_EQ(answers.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(stored("UnitID"), QStringLiteral("A2")) << "nothing saved yet";

    // Typed without clearing: the refused close left B in the field, so c completes it to BC.
    QTest::keyClicks(unitId(), QStringLiteral("c"));
    pressClose();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored("UnitID"), QStringLiteral("BC"));
}

TEST_F(SettingsWindowTest, AssistiveTechnologyHearsTheNameOfEveryBox)
{
    open();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window.get())->role(), QAccessible::Dialog);
    const std::map<QString, QString> expected{
        {QStringLiteral("EditRefresh"), QStringLiteral("Refresh Interval")},
        {QStringLiteral("EditDualCycleRate"), QStringLiteral("Dual session cycle interval")},
        {QStringLiteral("txtID"), QStringLiteral("Main Scoreboard Unit ID")}};
    // Whole maps are compared, so a control too many fails as well as one missing or misnamed.
    EXPECT_EQ(valueControlNames(*window), expected);
}
