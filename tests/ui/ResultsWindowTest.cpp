// The results window on the demo meet, headless: the choices and their cascade, the queue,
// and the cycle of screens handed to a display-unit queue whose units are only lines of the
// connected-units list. The cycle's timer is driven by the test.
#include "ui/results/ResultsWindow.h"

#include "AccessibleTree.h"
#include "DemoMeetSeeder.h"
#include "MeetBuilder.h"
#include "NamedControl.h"
#include "ScratchDatabase.h"
#include "ScriptedOperator.h"
#include "SettingsSandbox.h"
#include "SmallClubMeet.h"

#include "core/DbError.h"
#include "results/RequestFields.h"
#include "results/RequestText.h"
#include "results/ResultChoiceTables.h"
#include "results/ResultComputation.h"
#include "ui/main/SharedState.h"
#include "ui/widgets/CheckedComboBox.h"
#include "units/DisplayCommands.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// The demo meet, seeded once per engine for every test of this file that only reads it.
class DemoMeets {
public:
    // Creates and seeds the database when an engine is first asked for and hands out the same one
    // from then on. The map adds an empty pointer for a new engine, and since database is a
    // reference to that slot, filling it is what later calls find. The result is const, as the
    // tests that share it must not change it.
    static const ScratchDatabase& on(SqlEngine engine)
    {
        std::unique_ptr<ScratchDatabase>& database = meets()[engine];
        if (!database) {
            database = std::make_unique<ScratchDatabase>(engine);
            DemoMeetSeeder(*database->createMeetSchema()).seed();
        }
        return *database;
    }
    // Drops the databases while the test program is still running and not during the destruction
    // of statics. A call of on() after this would create and seed a new one.
    static void release() { meets().clear(); }

private:
    static std::map<SqlEngine, std::unique_ptr<ScratchDatabase>>& meets()
    {
        // Being local to the function, the map is built on first use and does not depend on the
        // order in which statics are initialised.
        static std::map<SqlEngine, std::unique_ptr<ScratchDatabase>> all;
        return all;
    }
};

// A results window opened on the club meet, with units F1 and A2 connected.
class WindowScene {
public:
    // commands is built on parts of state, which works because state is declared before it in the
    // class. The units are connected before the window is created, so it opens with both already
    // in the list.
    explicit WindowScene(const ScratchDatabase& database, int mainMeet = DemoMeetSeeder::ClubMeet)
        : meet(database.open()), commands(state.commandQueue, state.connectedUnits, state.settings)
    {
        for (const char* unit : {"F1", "A2"}) {
            const QString address = QStringLiteral("127.0.0.%1").arg(state.connectedUnits.count() + 1);
            state.connectedUnits.addConnection(address);
            state.connectedUnits.setConnectionUnit(address, QString::fromLatin1(unit));
        }
        window = std::make_unique<ResultsWindow>(
            ResultsWindowServices{*meet, answers, commands, state.screens.results, SettingsKey::kestrova()}, mainMeet);
    }

    template <typename T>
    T* control(const char* name) const
    {
        return namedControl<T>(*window, name);
    }
    CheckedComboBox* combo(const char* name) const { return control<CheckedComboBox>(name); }
    // Looks only inside the named group and goes by the visible caption. A caption that is not
    // found adds a failure to the test and gives null.
    QRadioButton* radio(const char* group, const char* caption) const
    {
        for (QRadioButton* button : control<QGroupBox>(group)->findChildren<QRadioButton*>())
            if (button->text() == QString::fromLatin1(caption))
                return button;
        ADD_FAILURE() << "no radio button " << caption;
        return nullptr;
    }
    void chooseEvent(const char* event) const
    {
        auto* events = control<QComboBox>("cboEvents");
        // findText gives -1 for an unknown name, and setting that index would leave the box with
        // no event chosen.
        events->setCurrentIndex(events->findText(QString::fromLatin1(event)));
    }
    // QAbstractButton covers push buttons and tool buttons alike. In Qt a click on a disabled
    // button does nothing, so such a call shows only in the lack of an effect.
    void click(const char* button) const { control<QAbstractButton>(button)->click(); }
    QStringList lines() const
    {
        QStringList texts;
        auto* queue = control<QListWidget>("lstQueue");
        for (int row = 0; row < queue->count(); ++row)
            texts << queue->item(row)->text();
        return texts;
    }
    // The commands waiting, as "unit:code", taken off the queue.
    QStringList takeQueued()
    {
        QStringList queued;
        for (const UnitCommand& command : state.commandQueue.pending())
            queued << QStringLiteral("%1:%2").arg(command.UnitID).arg(command.Command);
        // Emptying the queue makes each call report only what has been queued since the call
        // before it.
        state.commandQueue.clear();
        return queued;
    }

    // The order of these members matters. The sandbox comes first, so it is in place before the
    // window reads any settings. Destruction runs the other way: the window goes first, while the
    // commands, the database, the state and the operator it was given still exist.
    SettingsSandbox sandbox;
    ScriptedOperator answers;
    SharedState state;
    std::unique_ptr<Database> meet;
    DisplayCommands commands;
    std::unique_ptr<ResultsWindow> window;
};

// A screen's rows as "place|name|team|score".
QStringList screenRows(const ResultsScreen& screen)
{
    QStringList rows;
    for (const ResultsRow& row : screen.Rows)
        rows << QStringList{row.Place, row.Name, row.Team, row.Score}.join(QLatin1Char('|'));
    return rows;
}

class ResultsWindowOnDemoMeet : public ::testing::TestWithParam<SqlEngine> {
protected:
    // Runs once, after the last test of the suite, so all its tests share the seeded databases and
    // none of them may release the databases itself.
    static void TearDownTestSuite() { DemoMeets::release(); }
    const ScratchDatabase& demo() const { return DemoMeets::on(GetParam()); }
};

} // namespace

// Looks at the window as it opens, before anything has been chosen, and then at two things that
// change it: typing in the unit box and another meet in the main window.
TEST_P(ResultsWindowOnDemoMeet, OpensOnTheMainWindowsMeetWithEveryControl)
{
    WindowScene scene(demo());
    ResultsWindow& window = *scene.window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Display Results"));
    for (const char* name :
         {"dblcboMeet1",  "dblcboMeet2", "dblcboMeet3", "dblcboMeet4", "EditPct1",     "EditPct2",      "EditPct3",
          "EditPct4",     "chkMeet2",    "chkMeet3",    "chkMeet4",    "dblcboEvents", "cboEvents",     "chkcboSession",
          "chkcboLevels", "lblLevel",    "chkcboAges",  "chkcboGyms",  "btnAddEvent",  "rgrpDesignate", "rgrpTeam",
          "chkcboTeamID", "EditAA",      "EditCount",   "EditPlaces",  "txtID",        "EditTitle",     "chkFACannot",
          "chk2Attempt",  "chkNCAA",     "chkIncExhib", "btnAdd",      "btnRemove",    "sbtnUp",        "sbtnDown",
          "lstQueue",     "spinTime",    "btnStart",    "btnStop",     "btnClear",     "btnClose"})
        EXPECT_TRUE(window.findChild<QWidget*>(QString::fromLatin1(name))) << name;
    EXPECT_EQ(window.cycleTimer().objectName(), QStringLiteral("Timer1"));
    EXPECT_FALSE(window.cycleTimer().isActive());

    EXPECT_EQ(scene.control<QComboBox>("dblcboMeet1")->currentText(), QStringLiteral("Kestrel Valley Winter Classic"));
    EXPECT_EQ(scene.control<QComboBox>("dblcboEvents")->currentText(), QStringLiteral("Women"));
    EXPECT_EQ(scene.control<QLabel>("lblLevel")->text(), QStringLiteral("Level:"));
    auto* events = scene.control<QComboBox>("cboEvents");
    QStringList eventItems;
    for (int i = 0; i < events->count(); ++i)
        eventItems << events->itemText(i);
    // The list is the four events of the women's group, followed by AA and Team, which are kinds
    // of result added behind the events.
    EXPECT_EQ(eventItems, QStringList({"Vault", "Bars", "Beam", "Floor", "AA", "Team"}));
    EXPECT_EQ(scene.combo("chkcboSession")->text(), QStringLiteral("All"));
    EXPECT_EQ(scene.combo("chkcboSession")->count(), 3);
    EXPECT_EQ(scene.combo("chkcboLevels")->count(), 7) << "levels 4 to 10 of the women";
    EXPECT_EQ(scene.combo("chkcboGyms")->count(), 16);
    EXPECT_EQ(scene.combo("chkcboAges")->text(), QStringLiteral("All"));
    // All levels are chosen at the start. The age list opens only for a single level, so it stands
    // on "All" and is locked.
    EXPECT_FALSE(scene.combo("chkcboAges")->isEnabled());

    EXPECT_EQ(scene.control<QLineEdit>("txtID")->text(), QStringLiteral("F1"));
    EXPECT_EQ(scene.control<QLineEdit>("EditPlaces")->text(), QStringLiteral("0"));
    EXPECT_EQ(scene.control<QLineEdit>("EditTitle")->maxLength(), 18);
    // The time between screens is in seconds and starts at its lower limit; starting the cycle
    // turns it into milliseconds for the timer.
    EXPECT_EQ(scene.control<QSpinBox>("spinTime")->value(), 5);
    EXPECT_EQ(scene.control<QSpinBox>("spinTime")->minimum(), 5);
    EXPECT_EQ(scene.control<QSpinBox>("spinTime")->maximum(), 99);
    EXPECT_EQ(scene.control<QSpinBox>("EditPct2")->value(), 100);
    EXPECT_TRUE(scene.control<QCheckBox>("chkIncExhib")->isChecked());
    EXPECT_FALSE(scene.control<QCheckBox>("chkNCAA")->isChecked());
    EXPECT_FALSE(scene.control<QPushButton>("btnStop")->isEnabled());
    EXPECT_TRUE(scene.radio("rgrpTeam", "None")->isChecked()) << "the default team ID column";

    // The unit ID is typed in upper case, two hexadecimal characters at most.
    auto* unit = scene.control<QLineEdit>("txtID");
    unit->clear();
    // Of "a3g7", the g is no hexadecimal digit and is dropped, the a is put in upper case, and the
    // 7 finds the two places taken: "A3" is left.
    QTest::keyClicks(unit, QStringLiteral("a3g7"));
    EXPECT_EQ(unit->text(), QStringLiteral("A3"));

    // Another meet in the main window: its event group, sessions and NCAA mode.
    window.syncMeet(DemoMeetSeeder::CollegeMeet);
    EXPECT_EQ(scene.control<QComboBox>("dblcboMeet1")->currentText(), QStringLiteral("Collegiate Quad Meet"));
    EXPECT_EQ(scene.control<QComboBox>("dblcboEvents")->currentText(), QStringLiteral("NCAA W"));
    EXPECT_EQ(scene.control<QLabel>("lblLevel")->text(), QStringLiteral("Div:"));
    // The box follows the meet: it was off for the club meet above, and nothing in this test has
    // clicked it.
    EXPECT_TRUE(scene.control<QCheckBox>("chkNCAA")->isChecked());
    EXPECT_EQ(scene.combo("chkcboSession")->count(), 1);
    EXPECT_EQ(scene.combo("chkcboGyms")->count(), 4);
}

// The lists form a chain: the sessions decide which levels are offered, and the levels decide
// whether an age group can be chosen. A plain click leaves just that item ticked, while a click
// with Ctrl adds an item to those already ticked.
TEST_P(ResultsWindowOnDemoMeet, SessionsAndLevelsNarrowTheLevelsAndUnlockTheAgeGroups)
{
    WindowScene scene(demo());
    CheckedComboBox* sessions = scene.combo("chkcboSession");
    CheckedComboBox* levels = scene.combo("chkcboLevels");
    CheckedComboBox* ages = scene.combo("chkcboAges");

    sessions->clickItem(2, Qt::NoModifier); // "3", the men's session
    EXPECT_EQ(sessions->text(), QStringLiteral("3"));
    // The event group is still "Women", so a session in which only men compete leaves no level to
    // offer.
    EXPECT_EQ(levels->count(), 0) << "no women compete in the men's session";

    sessions->clickItem(1, Qt::NoModifier); // "2"
    // Fatal, because the cases below click on items of this list.
    ASSERT_GT(levels->count(), 0);
    const int levelsInSession2 = levels->count();
    sessions->clickItem(0, Qt::ControlModifier);
    // A level is offered when any of the ticked sessions has it, so adding session 1 to session 2
    // can only keep or widen the list.
    EXPECT_GE(levels->count(), levelsInSession2);

    // Each case goes on from the one before: one level, a second added with Ctrl, a plain click
    // that leaves only the second, then all. The ages are open in the first and third, where
    // exactly one level is ticked.
    const struct {
        const char* name;
        std::function<void()> act;
        bool locked;
    } cases[] = {
        {"one level of a meet with age divisions", [&] { levels->clickItem(0, Qt::NoModifier); }, false},
        {"two levels", [&] { levels->clickItem(1, Qt::ControlModifier); }, true},
        {"one again", [&] { levels->clickItem(1, Qt::NoModifier); }, false},
        {"all levels", [&] { levels->checkAll(); }, true},
    };
    for (const auto& c : cases) {
        c.act();
        // The two checks belong together: the list must be usable exactly when it is not locked on
        // "All".
        EXPECT_EQ(ages->isEnabled(), !c.locked) << c.name;
        EXPECT_EQ(ages->allLocked(), c.locked) << c.name;
        if (c.locked)
            EXPECT_EQ(ages->text(), QStringLiteral("All")) << c.name;
        else
            EXPECT_EQ(ages->count(), 3) << c.name << ": Child, Junior, Senior";
    }

    // A meet without age divisions keeps the age list locked.
    WindowScene qualifier(demo(), DemoMeetSeeder::QualifierMeet);
    // One level is ticked here too, which opened the age list in the scene above. What differs is
    // the meet.
    qualifier.combo("chkcboLevels")->clickItem(0, Qt::NoModifier);
    EXPECT_FALSE(qualifier.combo("chkcboAges")->isEnabled());
    EXPECT_EQ(qualifier.combo("chkcboAges")->text(), QStringLiteral("All"));
}

// Follows chosen age groups into the queued line, which holds them not as names or ages but as the
// latest and the earliest birthday of each group.
TEST_P(ResultsWindowOnDemoMeet, ChosenAgeGroupsBecomeBirthdayBounds)
{
    WindowScene scene(demo());
    CheckedComboBox* levels = scene.combo("chkcboLevels");
    CheckedComboBox* ages = scene.combo("chkcboAges");
    levels->clickItem(levels->count() - 1, Qt::NoModifier);
    // With a single item ticked, the box's text is that item, so it can serve as the level's name
    // in the lookup and the comparison below.
    const QString level = levels->text();
    ASSERT_TRUE(ages->isEnabled());
    // Confirms the order of the list before the groups are clicked by position: item 1 is Junior,
    // and item 2 after it is Senior.
    ASSERT_EQ(ages->itemText(1), QStringLiteral("Junior"));
    ages->clickItem(1, Qt::NoModifier);
    ages->clickItem(2, Qt::ControlModifier);
    scene.chooseEvent("Floor");
    scene.click("btnAdd");
    ASSERT_EQ(scene.lines().size(), 1);
    const QString line = scene.lines().at(0);

    // The test looks up the date itself, from the same database and for the same group, level and
    // meet. The expected birthdays are reckoned from it and do not rest on a fixed date.
    const std::optional<QDate> ageDate =
        ResultChoiceTables(*scene.meet).ageDate(DemoMeetSeeder::WomenGroup, level, DemoMeetSeeder::ClubMeet);
    ASSERT_TRUE(ageDate);
    // Junior 10 to 12, Senior 13 to 18 on the age-determination date.
    const QStringList latest{ageDate->addYears(-10).toString(Qt::ISODate),
                             ageDate->addYears(-13).toString(Qt::ISODate)};
    // The oldest Junior is still 12 on the age date, so the earliest birthday is 13 years back and
    // one day later. With an age date of 2026-08-31, for example, Junior runs from 2013-09-01 to
    // 2016-08-31. For Senior, up to 18, the step back is 19 years.
    const QStringList earliest{ageDate->addYears(-13).addDays(1).toString(Qt::ISODate),
                               ageDate->addYears(-19).addDays(1).toString(Qt::ISODate)};
    EXPECT_EQ(requestField(line, EventRequestField::Levels), QStringLiteral("'%1'").arg(level));
    // Both fields list the groups in the same order, separated by commas, so the first latest
    // birthday belongs with the first earliest one.
    EXPECT_EQ(requestField(line, EventRequestField::LatestBirthdays), latest.join(QLatin1Char(',')));
    EXPECT_EQ(requestField(line, EventRequestField::EarliestBirthdays), earliest.join(QLatin1Char(',')));
    EXPECT_TRUE(scene.answers.messages.isEmpty());
}

// Walks one window through the events and the team options. The checks depend on what has been
// clicked before them, so a step cannot be moved or taken out on its own.
TEST_P(ResultsWindowOnDemoMeet, TheEventDecidesWhichOptionsCanBeUsed)
{
    WindowScene scene(demo());
    const auto enabled = [&](const char* name) { return scene.control<QWidget>(name)->isEnabled(); };

    scene.chooseEvent("Vault"); // the group's event with two attempts
    EXPECT_TRUE(enabled("chk2Attempt"));
    EXPECT_TRUE(enabled("chkcboGyms"));
    EXPECT_TRUE(enabled("chkFACannot"));
    EXPECT_FALSE(enabled("chkIncExhib")) << "only in NCAA mode";
    EXPECT_FALSE(enabled("EditCount"));
    EXPECT_FALSE(enabled("rgrpDesignate"));
    scene.control<QCheckBox>("chkNCAA")->click();
    EXPECT_TRUE(enabled("chkIncExhib"));
    scene.chooseEvent("Bars");
    EXPECT_FALSE(enabled("chk2Attempt"));
    scene.chooseEvent("AA");
    // NCAA mode is still on from the click above, so here it is the choice of AA that disables the
    // box.
    EXPECT_FALSE(enabled("chkIncExhib"));

    scene.chooseEvent("Team");
    for (const char* name : {"EditCount", "rgrpDesignate", "rgrpTeam"})
        EXPECT_TRUE(enabled(name)) << name;
    // Two of these open later although the event stays Team: chkcboTeamID once a team ID column is
    // chosen, and EditAA under "by AA".
    for (const char* name : {"chkcboGyms", "chkFACannot", "chkcboTeamID", "EditAA", "chkIncExhib"})
        EXPECT_FALSE(enabled(name)) << name;

    // A team ID column: its IDs become choosable.
    scene.radio("rgrpTeam", "Team1")->click();
    EXPECT_TRUE(enabled("chkcboTeamID"));
    EXPECT_EQ(scene.combo("chkcboTeamID")->count(), 2) << "T1 and T2";

    // "by AA" chooses no team ID and closes the team ID choice; "by Gym" opens it, still "None".
    scene.radio("rgrpDesignate", "by AA")->click();
    EXPECT_TRUE(scene.radio("rgrpTeam", "None")->isChecked());
    EXPECT_FALSE(enabled("rgrpTeam"));
    EXPECT_FALSE(enabled("chkcboTeamID"));
    EXPECT_TRUE(enabled("EditAA"));
    scene.radio("rgrpDesignate", "by Gym")->click();
    EXPECT_TRUE(enabled("rgrpTeam"));
    // Team1 was chosen before "by AA" set the group to "None". Opening the group again does not
    // bring that choice back.
    EXPECT_TRUE(scene.radio("rgrpTeam", "None")->isChecked());
    EXPECT_FALSE(enabled("EditAA"));

    // The team options are kept for the next window.
    scene.radio("rgrpDesignate", "by ID")->click();
    scene.radio("rgrpTeam", "Team2")->click();
    scene.control<QLineEdit>("EditCount")->setText(QStringLiteral("3"));
    scene.control<QLineEdit>("EditAA")->setText(QString());
    const SettingsKey custom = SettingsKey::kestrova().subKey(QStringLiteral("Custom"));
    // The settings hold numbers written as text and not the captions: "by ID" is 1, Team2 is 1,
    // and the emptied EditAA is stored as 0.
    EXPECT_EQ(custom.readString(QStringLiteral("TeamDesignate")), QStringLiteral("1"));
    EXPECT_EQ(custom.readString(QStringLiteral("TeamID")), QStringLiteral("1"));
    EXPECT_EQ(custom.readString(QStringLiteral("TeamScoresCount")), QStringLiteral("3"));
    EXPECT_EQ(custom.readString(QStringLiteral("TeamScoresAA")), QStringLiteral("0"));
    // The old window is destroyed before the next one is built; the assignment alone would build
    // the new one first. The new window thus has only the stored settings to start from.
    scene.window.reset();
    scene.window =
        std::make_unique<ResultsWindow>(ResultsWindowServices{*scene.meet, scene.answers, scene.commands,
                                                              scene.state.screens.results, SettingsKey::kestrova()},
                                        DemoMeetSeeder::ClubMeet);
    EXPECT_TRUE(scene.radio("rgrpDesignate", "by ID")->isChecked());
    EXPECT_TRUE(scene.radio("rgrpTeam", "Team2")->isChecked());
    EXPECT_EQ(scene.control<QLineEdit>("EditCount")->text(), QStringLiteral("3"));
}

// Each further meet depends on the one before it. Ticking a box opens its own list and weight and
// the next box; unticking one also clears and closes those after it.
TEST_P(ResultsWindowOnDemoMeet, MeetBoxesAreChained)
{
    WindowScene scene(demo());
    // Writes three signs for each of the meets 2 to 4: e when the box can be ticked, x when it is
    // ticked, l when its list can be used, and a dash otherwise. "exl e-- ---" means that meet 2
    // is in use, meet 3 could be ticked and meet 4 could not.
    const auto state = [&] {
        QString text;
        for (int m = 2; m <= 4; ++m) {
            auto* box = scene.control<QCheckBox>(qPrintable(QStringLiteral("chkMeet%1").arg(m)));
            const bool list = scene.control<QWidget>(qPrintable(QStringLiteral("dblcboMeet%1").arg(m)))->isEnabled();
            // The percentage field has no sign of its own in the text, because it must be open
            // exactly when the list is.
            EXPECT_EQ(scene.control<QWidget>(qPrintable(QStringLiteral("EditPct%1").arg(m)))->isEnabled(), list);
            text += QString(box->isEnabled() ? QLatin1Char('e') : QLatin1Char('-'))
                    + (box->isChecked() ? QLatin1Char('x') : QLatin1Char('-'))
                    + (list ? QLatin1Char('l') : QLatin1Char('-')) + QLatin1Char(' ');
        }
        return text.trimmed().toStdString();
    };
    EXPECT_EQ(state(), "e-- --- ---");
    // The fourth step unticks meet 2 while 3 and 4 are ticked as well, and all three are cleared.
    // The fifth ticks meet 2 again and shows that the ticks of 3 and 4 do not return with it.
    const struct {
        const char* box;
        bool tick;
        const char* after;
    } steps[] = {
        {"chkMeet2", true, "exl e-- ---"},  {"chkMeet3", true, "exl exl e--"}, {"chkMeet4", true, "exl exl exl"},
        {"chkMeet2", false, "e-- --- ---"}, {"chkMeet2", true, "exl e-- ---"},
    };
    for (const auto& step : steps) {
        scene.control<QCheckBox>(step.box)->setChecked(step.tick);
        EXPECT_EQ(state(), step.after) << step.box << " " << step.tick;
    }
}

// The number of queued lines runs through the whole test: 1 after the vault, still 1 after the
// refused meets, 2 after the combined ones. From then on it is compared with its value before each
// case.
TEST_P(ResultsWindowOnDemoMeet, AddQueuesRequestLinesAndRefusesWhatTheyCannotHold)
{
    WindowScene scene(demo());
    scene.control<QLineEdit>("EditTitle")->setText(QStringLiteral("Vault Finals"));
    scene.control<QLineEdit>("EditPlaces")->clear();
    scene.chooseEvent("Vault");
    scene.click("btnAdd");
    ASSERT_EQ(scene.lines().size(), 1);
    const QString vault = scene.lines().at(0);
    // The fields stand in brackets, beginning with unit, title, kind and event. Only the start of
    // the line is compared, so what follows these fields is left open.
    EXPECT_TRUE(vault.startsWith(QStringLiteral("[F1][Vault Finals][Events][Vault][1][1][][][][][][0][0][0][1][-1]")))
        << vault.toStdString();
    // EditPlaces was emptied above; adding the line puts a 0 in it.
    EXPECT_EQ(scene.control<QLineEdit>("EditPlaces")->text(), QStringLiteral("0"));

    // Meet 2 the same as meet 1: refused, here and for each event.
    scene.control<QCheckBox>("chkMeet2")->setChecked(true);
    auto* meet2 = scene.control<QComboBox>("dblcboMeet2");
    meet2->setCurrentIndex(meet2->findData(DemoMeetSeeder::ClubMeet));
    scene.click("btnAdd");
    scene.click("btnAddEvent");
    EXPECT_EQ(scene.lines().size(), 1);
    const MessageText differentMeets{QStringLiteral("Validation Error"),
                                     QStringLiteral("Please choose different meets"), MessageIcon::Warning};
    // One message for each click: btnAddEvent, which would queue a line for each event, also
    // refuses just once and not once for each of them.
    EXPECT_EQ(scene.answers.messages, QList<MessageText>({differentMeets, differentMeets}));
    scene.answers.messages.clear();

    // Two meets combined by weight.
    meet2->setCurrentIndex(meet2->findData(DemoMeetSeeder::QualifierMeet));
    scene.control<QSpinBox>("EditPct2")->setValue(50);
    scene.click("btnAdd");
    ASSERT_EQ(scene.lines().size(), 2);
    EXPECT_EQ(requestField(scene.lines().at(1), EventRequestField::Meet2), QStringLiteral("3"));
    // The percentage goes into the line as a fraction with two decimals: 50 becomes 0.50.
    EXPECT_EQ(requestField(scene.lines().at(1), EventRequestField::Weight2), QStringLiteral("0.50"));
    // Unticked again, so that the cases below differ only in unit and title.
    scene.control<QCheckBox>("chkMeet2")->setChecked(false);

    // What a request line cannot hold is refused with a message; nothing is queued.
    const struct {
        const char* unit;
        const char* title;
        bool refused;
    } cases[] = {
        {"", "All units", false}, {"A", "Half an ID", true}, {"F1", "[Brackets]", true},
        {"F1", "Half]", true},    {"0B", "Plain", false},
    };
    // An empty unit ID is accepted, but a single character is not, since an ID has two. Brackets
    // delimit the fields of a line, so a title with either of them is refused. "0B" shows that an
    // ID may begin with a zero.
    for (const auto& c : cases) {
        const qsizetype before = scene.lines().size();
        scene.control<QLineEdit>("txtID")->setText(QString::fromLatin1(c.unit));
        scene.control<QLineEdit>("EditTitle")->setText(QString::fromLatin1(c.title));
        scene.click("btnAdd");
        EXPECT_EQ(scene.lines().size(), before + (c.refused ? 0 : 1)) << c.unit << " " << c.title;
        EXPECT_EQ(scene.answers.messages.size(), c.refused ? 1 : 0) << c.unit << " " << c.title;
        if (!c.refused) {
            EXPECT_EQ(requestField(scene.lines().last(), RequestField::UnitId).toStdString(), c.unit);
        }
        scene.answers.messages.clear();
    }
}

// btnAddEvent goes through the whole event list, whichever event is chosen, and leaves that choice
// as it was: Beam still stands in the box at the end.
TEST_P(ResultsWindowOnDemoMeet, AddEachEventQueuesEveryEventThenTheAllAroundAndTheTeams)
{
    WindowScene scene(demo());
    scene.chooseEvent("Beam");
    scene.click("btnAddEvent");
    QStringList kinds;
    // The all-around is an Events line with AA in the event's place, while the teams are a kind of
    // their own, whose field 4 holds a number here. Kind and field 4 together therefore tell the
    // six lines apart.
    for (const QString& line : scene.lines())
        kinds << requestField(line, RequestField::Kind) + QLatin1Char(' ') + requestField(line, 4);
    EXPECT_EQ(kinds,
              QStringList({"Events Vault", "Events Bars", "Events Beam", "Events Floor", "Events AA", "Team 1"}));
    EXPECT_EQ(scene.control<QComboBox>("cboEvents")->currentText(), QStringLiteral("Beam"));

    // Lines move one at a time; two selected lines cannot move but can be removed.
    auto* queue = scene.control<QListWidget>("lstQueue");
    queue->clearSelection();
    // Row 4 is the all-around. It goes up to row 3, down to 4 and then to 5, where one more click
    // on Down leaves it. It is not selected again between the clicks, so the selection has to
    // travel with the line.
    queue->item(4)->setSelected(true);
    EXPECT_TRUE(scene.control<QToolButton>("sbtnUp")->isEnabled());
    scene.click("sbtnUp");
    EXPECT_EQ(requestField(scene.lines().at(3), 4), QStringLiteral("AA"));
    scene.click("sbtnDown");
    scene.click("sbtnDown");
    EXPECT_EQ(requestField(scene.lines().at(5), 4), QStringLiteral("AA"));
    scene.click("sbtnDown");
    EXPECT_EQ(requestField(scene.lines().at(5), 4), QStringLiteral("AA")) << "the last line stays last";
    // The moved line is still selected, so this makes two selected lines, the first and the last.
    queue->item(0)->setSelected(true);
    EXPECT_FALSE(scene.control<QToolButton>("sbtnUp")->isEnabled());
    EXPECT_FALSE(scene.control<QToolButton>("sbtnDown")->isEnabled());
    scene.click("btnRemove");
    // Both selected lines are gone, Vault from row 0 and AA from row 5. Four of six are left, and
    // Bars comes first.
    EXPECT_EQ(scene.lines().size(), 4);
    EXPECT_EQ(requestField(scene.lines().at(0), 4), QStringLiteral("Bars"));
}

// The event loop is not run in this test, so the timer is active without firing and each
// showNextScreen call stands for one tick. The queue gives three screens: vault rows 1 to 7, vault
// rows 8 to 10, and the teams.
TEST_P(ResultsWindowOnDemoMeet, StartCyclesTheQueueSevenRowsAScreen)
{
    WindowScene scene(demo());
    ResultsWindow& window = *scene.window;
    auto* start = scene.control<QPushButton>("btnStart");

    start->click();
    EXPECT_FALSE(window.isRunning()) << "an empty queue does not start";
    EXPECT_TRUE(start->isEnabled());
    EXPECT_FALSE(window.cycleTimer().isActive());

    // Vault for the ten best, to unit F1; the three best teams to every unit.
    scene.chooseEvent("Vault");
    scene.control<QLineEdit>("EditTitle")->setText(QStringLiteral("Vault"));
    // Ten places need two screens, the second with three rows and four blank ones.
    scene.control<QLineEdit>("EditPlaces")->setText(QStringLiteral("10"));
    scene.click("btnAdd");
    scene.chooseEvent("Team");
    // Emptied after the vault has been queued, so only the teams' line is without a unit ID.
    scene.control<QLineEdit>("txtID")->clear();
    scene.control<QLineEdit>("EditTitle")->setText(QStringLiteral("Teams"));
    scene.control<QLineEdit>("EditPlaces")->setText(QStringLiteral("3"));
    scene.click("btnAdd");
    const QStringList lines = scene.lines();
    ASSERT_EQ(lines.size(), 2);

    // Computes the same request lines beside the window. The rows of the first are copied into
    // vault before the second is computed.
    ResultComputation core(*scene.meet);
    core.computeRows(lines.at(0));
    const QList<ResultsRow> vault = core.rows();
    core.computeRows(lines.at(1));
    const QList<ResultsRow> teams = core.rows();
    // Exact sizes, because the expected screens below are cut from these lists at rows 0 and 7.
    ASSERT_EQ(vault.size(), 10);
    ASSERT_EQ(teams.size(), 3);

    scene.control<QSpinBox>("spinTime")->setValue(6);
    start->click();
    EXPECT_TRUE(window.isRunning());
    EXPECT_TRUE(window.cycleTimer().isActive()) << "the first screen follows one interval later";
    // The 6 seconds of spinTime in milliseconds.
    EXPECT_EQ(window.cycleTimer().interval(), 6000);
    EXPECT_TRUE(scene.takeQueued().isEmpty());
    for (const char* name :
         {"spinTime", "btnStart", "btnAdd", "btnRemove", "btnClear", "btnClose", "lstQueue", "sbtnUp", "sbtnDown"})
        EXPECT_FALSE(scene.control<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(scene.control<QWidget>("btnStop")->isEnabled());

    const auto rowsOf = [](const QList<ResultsRow>& rows, int first, int count, bool team, const QStringList& names) {
        QStringList expected;
        for (int i = 0; i < 7; ++i) {
            const int r = first + i;
            const ResultsRow row = r < first + count && r < rows.size() ? rows.at(r) : ResultsRow();
            expected << QStringList{row.Place, team ? names.value(i) : row.Name, row.Team, row.Score}.join(
                QLatin1Char('|'));
        }
        return expected;
    };
    // A reference to the shared screen and not a copy, so it shows what the latest showNextScreen
    // call has written.
    ResultsScreen& shown = scene.state.screens.results;

    window.showNextScreen();
    EXPECT_EQ(scene.takeQueued(), QStringList({"F1:1022"}));
    EXPECT_EQ(shown.ResType, 0);
    EXPECT_EQ(shown.Title, QStringLiteral("Vault"));
    EXPECT_EQ(shown.EvName, QStringLiteral("VAULT"));
    EXPECT_EQ(screenRows(shown), rowsOf(vault, 0, 7, false, {}));
    EXPECT_TRUE(scene.control<QListWidget>("lstQueue")->item(0)->isSelected());

    window.showNextScreen();
    EXPECT_EQ(scene.takeQueued(), QStringList({"F1:1022"}));
    EXPECT_EQ(screenRows(shown), rowsOf(vault, 7, 3, false, {}));
    // Copied out before the next screen, because shown refers to the live rows. The second vault
    // screen leaves three names and four blanks, and the team screen after it must still have
    // them.
    QStringList namesLeft;
    for (const ResultsRow& row : shown.Rows)
        namesLeft << row.Name;

    window.showNextScreen();
    EXPECT_EQ(scene.takeQueued(), QStringList({"F1:1022", "A2:1022"})) << "no unit ID: every unit";
    // ResType tells the two kinds of screen apart: 0 for an event, 1 for the teams. A team screen
    // has no event name, so EvName is emptied as well.
    EXPECT_EQ(shown.ResType, 1);
    EXPECT_EQ(shown.Title, QStringLiteral("Teams"));
    EXPECT_EQ(shown.EvName, QString());
    EXPECT_EQ(screenRows(shown), rowsOf(teams, 0, 3, true, namesLeft)) << "a team screen leaves the names";
    EXPECT_TRUE(scene.control<QListWidget>("lstQueue")->item(1)->isSelected());
    EXPECT_FALSE(scene.control<QListWidget>("lstQueue")->item(0)->isSelected());

    window.showNextScreen();
    EXPECT_EQ(scene.takeQueued(), QStringList({"F1:1022"}));
    EXPECT_EQ(screenRows(shown), rowsOf(vault, 0, 7, false, {})) << "round again from the first line";
    EXPECT_TRUE(window.cycleTimer().isActive());

    scene.click("btnStop");
    EXPECT_FALSE(window.isRunning());
    EXPECT_FALSE(window.cycleTimer().isActive());
    // The move buttons are missing from this list, unlike the one after Start: they also depend on
    // how many lines are selected.
    for (const char* name : {"spinTime", "btnStart", "btnAdd", "btnRemove", "btnClear", "btnClose", "lstQueue"})
        EXPECT_TRUE(scene.control<QWidget>(name)->isEnabled()) << name;
    EXPECT_FALSE(scene.control<QWidget>("btnStop")->isEnabled());
    EXPECT_TRUE(scene.takeQueued().isEmpty()) << "the last screen stays on the units";

    // Stopped half way through the first line's rows, which is then removed: Start begins
    // again with the line that is first now.
    QStringList namesShown;
    for (const ResultsRow& row : shown.Rows)
        namesShown << row.Name;
    auto* queue = scene.control<QListWidget>("lstQueue");
    queue->clearSelection();
    queue->item(0)->setSelected(true);
    scene.click("btnRemove");
    ASSERT_EQ(scene.lines(), QStringList{lines.at(1)});
    // The cycle was stopped after row 7 of the vault, with three rows still to come. That position
    // must not carry over to the line that is first now, since the teams have only three rows and
    // would begin past their end.
    start->click();
    window.showNextScreen();
    EXPECT_EQ(scene.takeQueued(), QStringList({"F1:1022", "A2:1022"}));
    EXPECT_EQ(shown.ResType, 1);
    EXPECT_EQ(shown.Title, QStringLiteral("Teams"));
    // The names are those of the vault's first seven rows, the last screen shown before Stop.
    EXPECT_EQ(screenRows(shown), rowsOf(teams, 0, 3, true, namesShown));
}

// Command 1007 goes to the unit named in txtID or, with the box empty, to each connected unit.
// Both btnClear and btnClose send it.
TEST_P(ResultsWindowOnDemoMeet, ClearAndCloseClearTheUnitInTheBox)
{
    WindowScene scene(demo());
    scene.click("btnClear");
    EXPECT_EQ(scene.takeQueued(), QStringList({"F1:1007"}));
    scene.control<QLineEdit>("txtID")->clear();
    scene.click("btnClear");
    EXPECT_EQ(scene.takeQueued(), QStringList({"F1:1007", "A2:1007"}));
    scene.control<QLineEdit>("txtID")->setText(QStringLiteral("A2"));
    // Shown first, so that the check after btnClose sees the click hide the window and not a
    // window that had not been opened yet.
    scene.window->show();
    scene.click("btnClose");
    EXPECT_FALSE(scene.window->isVisible());
    EXPECT_EQ(scene.takeQueued(), QStringList({"A2:1007"}));
}

// Checks the names that a screen reader is given for the window itself and for the controls that
// hold a value.
TEST_P(ResultsWindowOnDemoMeet, AssistiveTechnologyMeetsAWindowWithNamedChoices)
{
    WindowScene scene(demo());
    scene.window->show();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(scene.window.get());
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Display Results"));

    // Maps a control's object name to its accessible name. The maps are compared whole, so a
    // control with a wrong name fails, and so does one that is missing or not expected.
    std::map<QString, QString> expected{
        {QStringLiteral("dblcboEvents"), QStringLiteral("Event Group")},
        {QStringLiteral("cboEvents"), QStringLiteral("Event")},
        {QStringLiteral("chkcboSession"), QStringLiteral("Session")},
        {QStringLiteral("chkcboLevels"), QStringLiteral("Level")},
        {QStringLiteral("chkcboAges"), QStringLiteral("Age Group")},
        {QStringLiteral("chkcboGyms"), QStringLiteral("Gym")},
        {QStringLiteral("chkcboTeamID"), QStringLiteral("ID to use")},
        {QStringLiteral("EditCount"), QStringLiteral("# Scores to count")},
        {QStringLiteral("EditAA"), QStringLiteral("All-arounders")},
        {QStringLiteral("EditPlaces"), QStringLiteral("Places to show")},
        {QStringLiteral("txtID"), QStringLiteral("Unit ID")},
        {QStringLiteral("EditTitle"), QStringLiteral("Title")},
        {QStringLiteral("spinTime"), QStringLiteral("Time between result screens")},
    };
    // Adds the list and the percentage field of the four meets, which are told apart by the number
    // in their names.
    for (int meet = 1; meet <= 4; ++meet) {
        expected[QStringLiteral("dblcboMeet%1").arg(meet)] = QStringLiteral("Meet #%1").arg(meet);
        expected[QStringLiteral("EditPct%1").arg(meet)] = QStringLiteral("Meet #%1 percentage").arg(meet);
    }
    EXPECT_EQ(valueControlNames(*scene.window), expected);

    // The level list is named after the event group's word for a level.
    auto* groups = scene.control<QComboBox>("dblcboEvents");
    groups->setCurrentIndex(groups->findText(QStringLiteral("NCAA W")));
    // The name is the word alone, "Div", while the label lblLevel shows it with a colon for the
    // same group.
    EXPECT_EQ(valueControlNames(*scene.window)[QStringLiteral("chkcboLevels")], QStringLiteral("Div"));
}

// Runs these tests once for each engine; those of one engine share its demo database through
// DemoMeets.
INSTANTIATE_TEST_SUITE_P(Engines, ResultsWindowOnDemoMeet, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });

// Its test renames a table, so it creates a database of its own and leaves the shared demo
// databases alone.
class ResultsWindowFailure : public ::testing::TestWithParam<SqlEngine> {};

// When the computation fails, the timer stops but the window stays in its running state: Stop is
// still enabled, Start is not, and only a click on Stop makes a new start possible.
TEST_P(ResultsWindowFailure, AnErrorComputingStopsTheCycleInTheRunningState)
{
    ScratchDatabase database(GetParam());
    SmallClubMeet::build(*database.createMeetSchema(), 2);
    WindowScene scene(database, SmallClubMeet::ClubMeet);
    scene.click("btnAdd");
    scene.click("btnStart");
    // Done after the line has been queued and the cycle started, so that computing the screen is
    // the first thing to miss the table.
    scene.meet->exec(QStringLiteral("alter table Gymnasts rename to GymnastsGone"));

    EXPECT_THROW(scene.window->showNextScreen(), DbError);
    // The error still reaches the caller. With the timer left on, each further tick would run into
    // the same error.
    EXPECT_FALSE(scene.window->cycleTimer().isActive());
    EXPECT_TRUE(scene.window->isRunning());
    EXPECT_TRUE(scene.control<QWidget>("btnStop")->isEnabled());
    EXPECT_FALSE(scene.control<QWidget>("btnStart")->isEnabled());
    EXPECT_TRUE(scene.takeQueued().isEmpty()) << "no screen half filled";
    scene.click("btnStop");
    EXPECT_TRUE(scene.control<QWidget>("btnStart")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Engines, ResultsWindowFailure, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });

// Builds a small meet in which the names of the age groups differ between the levels and, for
// level 6, between the sessions. The list of names alone then shows which groups the window has
// picked.
class ResultsWindowAgeGroups : public ::testing::TestWithParam<SqlEngine> {
protected:
    static constexpr int Meet = 1;
    static constexpr int Group = 1;

    // Levels 5 and 6 in both sessions, each level with age groups of its own; session 2 has
    // its own age group for level 6 only.
    static void build(Database& db)
    {
        MeetBuilder meet(db);
        // The rows go in from the general to the particular: event group and levels, then the meet
        // with its sessions, then the gym. Later rows name earlier ones by number, as the gymnasts
        // below do.
        meet.eventGroup(
                Group, QStringLiteral("Women"),
                {QStringLiteral("Vault"), QStringLiteral("Bars"), QStringLiteral("Beam"), QStringLiteral("Floor")}, 1)
            .level(Group, QStringLiteral("5"), QStringLiteral("05"))
            .level(Group, QStringLiteral("6"), QStringLiteral("06"))
            .meet(Meet, QStringLiteral("Age Meet"), Group, {{QStringLiteral("UseAgeDiv"), true}})
            .session(Meet, QStringLiteral("1"), QStringLiteral("Morning"), Group)
            .session(Meet, QStringLiteral("2"), QStringLiteral("Evening"), Group)
            .gym(1, QStringLiteral("Kestrel Valley"))
            .attend(Meet, 1)
            .host(Meet);
        int num = 0;
        // One gymnast for each pair of session and level, numbered 1 to 4. The window offers a
        // level only where someone competes in it, so both levels appear in both sessions.
        for (const char* session : {"1", "2"})
            for (const char* level : {"5", "6"})
                meet.gymnast(Meet, ++num, 1, Group, QString::fromLatin1(level), QString::fromLatin1(session));
        for (const char* level : {"5", "6"})
            meet.row(QStringLiteral("AgeDate"), {{QStringLiteral("EventID"), Group},
                                                 {QStringLiteral("Level"), QString::fromLatin1(level)},
                                                 {QStringLiteral("MeetID"), Meet},
                                                 {QStringLiteral("Age_Date"), AgeDate}});
        // Without a session the group is a row of AgeGrp and holds for the whole meet; with one it
        // goes into SessAgeGrp and gets a Session column as well.
        const auto ageGroup = [&](const char* level, int ageId, const char* name, int low, int high,
                                  const char* session) {
            MeetBuilder::Columns columns{{QStringLiteral("EventID"), Group},
                                         {QStringLiteral("Level"), QString::fromLatin1(level)},
                                         {QStringLiteral("MeetID"), Meet},
                                         {QStringLiteral("AgeID"), ageId},
                                         {QStringLiteral("Name"), QString::fromLatin1(name)},
                                         {QStringLiteral("Low_Age"), low},
                                         {QStringLiteral("High_Age"), high},
                                         {QStringLiteral("Use_Dates"), false}};
            if (session)
                columns.insert(QStringLiteral("Session"), QString::fromLatin1(session));
            meet.row(session ? QStringLiteral("SessAgeGrp") : QStringLiteral("AgeGrp"), columns);
        };
        ageGroup("5", 1, "Mini", 6, 9, nullptr);
        ageGroup("5", 2, "Maxi", 10, 18, nullptr);
        ageGroup("6", 1, "Junior", 10, 12, nullptr);
        ageGroup("6", 2, "Senior", 13, 18, nullptr);
        // Has the same level and AgeID as Junior and differs only in its table and session. An ID
        // alone does not tell whether Junior's or Late's birthdays are meant.
        ageGroup("6", 1, "Late", 11, 14, "2");
    }

    static QStringList items(const CheckedComboBox& combo)
    {
        QStringList texts;
        for (int i = 0; i < combo.count(); ++i)
            texts << combo.itemText(i);
        return texts;
    }

    // Used both for the AgeDate rows and for the expected birthdays, so the two cannot drift
    // apart.
    static inline const QDate AgeDate{2026, 8, 31};
};

// The age groups are a detail of the one chosen level and, when that session has groups of
// its own for the level, of the one chosen session: each change of either shows the groups
// that belong to the choice as it now stands, and a queued line takes its birthdays from them.
TEST_P(ResultsWindowAgeGroups, FollowTheChosenLevelAndSession)
{
    ScratchDatabase database(GetParam());
    build(*database.createMeetSchema());
    WindowScene scene(database, Meet);
    CheckedComboBox* sessions = scene.combo("chkcboSession");
    CheckedComboBox* levels = scene.combo("chkcboLevels");
    CheckedComboBox* ages = scene.combo("chkcboAges");
    ASSERT_EQ(items(*sessions), QStringList({"1", "2"}));
    ASSERT_EQ(items(*levels), QStringList({"5", "6"}));
    EXPECT_FALSE(ages->isEnabled()) << "two levels";

    // Each step goes on from the one before. Level 5 keeps Mini and Maxi in session 2, which has
    // no groups for it. Level 6 there shows Late in place of Junior and Senior, not beside them.
    // With both sessions ticked there is no single session to go by, and the meet's own groups
    // come back.
    const struct {
        const char* name;
        std::function<void()> act;
        const char* level;
        QStringList ages;
    } steps[] = {
        {"level 6", [&] { levels->clickItem(1, Qt::NoModifier); }, "6", {"Junior", "Senior"}},
        {"level 5", [&] { levels->clickItem(0, Qt::NoModifier); }, "5", {"Mini", "Maxi"}},
        {"session 2, which has no groups of level 5",
         [&] { sessions->clickItem(1, Qt::NoModifier); },
         "5",
         {"Mini", "Maxi"}},
        {"level 6 in session 2", [&] { levels->clickItem(1, Qt::NoModifier); }, "6", {"Late"}},
        {"session 1", [&] { sessions->clickItem(0, Qt::NoModifier); }, "6", {"Junior", "Senior"}},
        {"session 2 again", [&] { sessions->clickItem(1, Qt::NoModifier); }, "6", {"Late"}},
        {"both sessions", [&] { sessions->clickItem(0, Qt::ControlModifier); }, "6", {"Junior", "Senior"}},
    };
    for (const auto& step : steps) {
        step.act();
        // Changing the session rebuilds the levels on offer, and the chosen level must survive
        // that.
        EXPECT_EQ(levels->text(), QString::fromLatin1(step.level)) << step.name;
        EXPECT_TRUE(ages->isEnabled()) << step.name;
        EXPECT_EQ(items(*ages), step.ages) << step.name;
    }

    // A line queued with one age group takes that group's birthdays.
    const auto birthdays = [&](const char* group) {
        // The position is looked up in the list as it stands now, so the named group has to be
        // among those currently shown. The plain click leaves it as the only one ticked.
        ages->clickItem(int(items(*ages).indexOf(QString::fromLatin1(group))), Qt::NoModifier);
        scene.chooseEvent("Floor");
        scene.click("btnAdd");
        const QString line = scene.lines().constLast();
        return requestField(line, EventRequestField::EarliestBirthdays) + QLatin1Char('/')
               + requestField(line, EventRequestField::LatestBirthdays);
    };
    // Gives "earliest/latest" in the order of birthdays above. For ages 13 to 18 on 2026-08-31,
    // the earliest is 19 years back plus a day, 2007-09-01, and the latest is 13 years back,
    // 2013-08-31.
    const auto aged = [](int low, int high) {
        return AgeDate.addYears(-(high + 1)).addDays(1).toString(Qt::ISODate) + QLatin1Char('/')
               + AgeDate.addYears(-low).toString(Qt::ISODate);
    };
    // The last step left level 6 and both sessions ticked, so Senior is on offer without another
    // click.
    EXPECT_EQ(birthdays("Senior"), aged(13, 18));
    sessions->clickItem(1, Qt::NoModifier);
    // Session 2 alone is ticked now. Ages 11 to 14 give 2011-09-01/2015-08-31; Junior, with the
    // same AgeID, would give other dates.
    EXPECT_EQ(birthdays("Late"), aged(11, 14));
    EXPECT_TRUE(scene.answers.messages.isEmpty());
}

// Runs the test for each engine, each time on a database built for it alone.
INSTANTIATE_TEST_SUITE_P(Engines, ResultsWindowAgeGroups, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });
