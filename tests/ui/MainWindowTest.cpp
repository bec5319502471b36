/*
 * Tests the main window through a ProgramScene, which starts the program against a scratch
 * database and stands in for the server chooser, the message boxes and the restart. A test first
 * writes its rows, then registers the database under a server name, then starts the window; the
 * start reads both, so that order matters. After that the tests work real controls, found by
 * object name, and compare labels, timers, queued commands and stored settings. The demo meet test
 * runs once per database engine, while the others share a SQLite fixture whose open connection
 * lets them change rows behind the running window.
 */
#include "ui/main/MainWindow.h"

#include "DemoMeetSeeder.h"
#include "MeetBuilder.h"
#include "NextModal.h"
#include "ProgramScene.h"

#include "core/DbError.h"
#include "ui/countdown/CountdownWindow.h"
#include "ui/main/GeneratorStatusBox.h"
#include "ui/main/NcaaScreenCycle.h"
#include "ui/settings/SettingsWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <map>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// The caption up to the server name. Tests append the name they registered, so a connected window
// reads this text plus "Gym"; after an aborted start the caption is exactly this text, with
// nothing behind the colon.
const QString CaptionStart =
    QStringLiteral("Lumivane v%1 - Remote Scoreboard Generator, Server: ").arg(QStringLiteral(LUMIVANE_VERSION_TEXT));

// Returns the entries at the given positions, in the order of `pick`. With the six event names
// below, {0, 1, 2, 3} gives FX, PH, SR, VT. The positions must lie within `names`, since at() does
// no clamping.
QStringList textsOf(const QStringList& names, std::initializer_list<int> pick)
{
    QStringList texts;
    for (int i : pick)
        texts << names.at(i);
    return texts;
}

} // namespace

// Carries the database engine as its parameter, so the test body builds its ScratchDatabase from
// GetParam() and the same expectations must hold on each engine.
class MainWindowOnDemoMeet : public ::testing::TestWithParam<SqlEngine> {};

TEST_P(MainWindowOnDemoMeet, OpensOnTheMeetTheScoringProgramUsedLast)
{
    ProgramScene scene;
    ScratchDatabase database(GetParam());
    DemoMeetSeeder(*database.createMeetSchema()).seed();
    scene.registerServer(database, QStringLiteral("Demo Meet"));

    // An ASSERT leaves the test at once, which is wanted here because the lines below use the
    // window and its combo boxes and mean nothing if the start failed.
    ASSERT_TRUE(scene.startAndShow());
    EXPECT_TRUE(scene.answers.taskDialogs.isEmpty());
    EXPECT_EQ(scene.window->windowTitle(), CaptionStart + QStringLiteral("Demo Meet"));

    // Host.LastMeet is the club meet; both generators start from its default group.
    EXPECT_EQ(scene.meets()->currentData().toInt(), DemoMeetSeeder::ClubMeet);
    EXPECT_EQ(scene.meets()->currentText(), QStringLiteral("Kestrel Valley Winter Classic"));
    EXPECT_EQ(scene.meets()->count(), 3);
    for (int generator : {1, 2}) {
        EXPECT_EQ(scene.eventGroups(generator)->currentData().toInt(), DemoMeetSeeder::WomenGroup);
        EXPECT_EQ(scene.shownEvents(generator).size(), 4);
    }
    // This pointer is read again after the meet changes below, so the window has to refill the
    // same model rather than put a new one in its place.
    const auto* sessions = namedControl<QStandardItemModel>(*scene.window, "dxmemSessions");
    EXPECT_EQ(sessions->rowCount(), 4) << "a blank row and the club meet's three sessions";
    EXPECT_EQ(sessions->item(1, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(sessions->item(1, 1)->text(), QStringLiteral("Saturday Morning"));
    // Four empty strings per generator mean that none of its four session boxes has a choice.
    // QString compares null and empty as equal, so either form passes.
    EXPECT_EQ(scene.window->sessionTexts(1), QStringList(4, QString()));
    EXPECT_EQ(scene.window->sessionTexts(2), QStringList(4, QString()));

    // Stopped, single-session, nothing connected.
    EXPECT_EQ(scene.control<QLabel>(QStringLiteral("grpStatus"))->text(), QStringLiteral("Stopped"));
    // isHidden() looks at the button's own hidden flag, not at whether it can be seen on screen,
    // so it tells which of Start and Stop the window has put away.
    EXPECT_FALSE(scene.control<QPushButton>(QStringLiteral("btnScoreStart"))->isHidden());
    EXPECT_TRUE(scene.control<QPushButton>(QStringLiteral("btnScoreStop"))->isHidden());
    EXPECT_FALSE(scene.control<QGroupBox>(QStringLiteral("grpGenerator2"))->isEnabled());
    EXPECT_EQ(scene.control<QListWidget>(QStringLiteral("lstIP"))->count(), 0);
    EXPECT_FALSE(scene.window->pollingTimer().isActive());
    // The interval is in milliseconds and is already set while the timer stands still.
    EXPECT_EQ(scene.window->pollingTimer().interval(), 4000);

    // A stray turn of the mouse wheel does not change the meet.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // An angle delta of -120 is one notch of the wheel, which an ordinary QComboBox would take as
    // a step to the next entry. sendEvent() delivers it before returning, so the next line already
    // sees the outcome.
    QApplication::sendEvent(scene.meets(), &wheel);
    EXPECT_EQ(scene.meets()->currentData().toInt(), DemoMeetSeeder::ClubMeet);

    // The college meet brings its own group and sessions, and no session stays chosen.
    scene.control<QComboBox>(QStringLiteral("cboSession1"))->setCurrentIndex(2);
    // Index 2 is session "2" because index 0 is the blank row. Choosing a session first gives the
    // change of meet something to clear; otherwise the empty texts checked below would prove
    // nothing.
    EXPECT_EQ(scene.window->sessionTexts(1).first(), QStringLiteral("2"));
    scene.chooseMeet(DemoMeetSeeder::CollegeMeet);
    EXPECT_EQ(scene.window->currentMeet()->MeetID, DemoMeetSeeder::CollegeMeet);
    EXPECT_EQ(scene.window->eventGroup(1)->EventID, DemoMeetSeeder::CollegeGroup);
    EXPECT_EQ(scene.window->eventGroup(2)->EventID, DemoMeetSeeder::CollegeGroup);
    // The blank row and the college meet's single session, where the club meet had four rows.
    EXPECT_EQ(sessions->rowCount(), 2);
    EXPECT_EQ(scene.window->sessionTexts(1), QStringList(4, QString()));
    scene.window->close();
}

// The lambda turns the engine into the suffix of the test's name. GoogleTest wants these suffixes
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Engines, MainWindowOnDemoMeet, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });

class MainWindowTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, not as listed here, so `database` must
    // stay declared before `db`, which comes from it. Destruction runs the other way: the
    // connection goes first, then the scratch database, then the scene.
    MainWindowTest() : database(SqlEngine::Sqlite), db(database.createMeetSchema()) {}

    ProgramScene scene;
    ScratchDatabase database;
    std::unique_ptr<Database> db;
};

TEST_F(MainWindowTest, ConnectingShowsWhichServerWithTheWaitCursor)
{
    MeetBuilder(*db)
        .eventGroup(1, QStringLiteral("Women"), {QStringLiteral("Vault")})
        .meet(1, QStringLiteral("M"), 1)
        .host(1);
    scene.registerServer(database, QStringLiteral("Gym"));

    // What the notice looked like whenever it came up or went.
    struct Watcher : QObject {
        QStringList seen;
        // Installed on the application, this filter sees the events of its objects, so it picks
        // out the notice by object name and keeps only Show and Hide. It returns false on every
        // path, because true would swallow the event and change the start being watched.
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (watched->objectName() != QLatin1String("frmConnecting")
                || (event->type() != QEvent::Show && event->type() != QEvent::Hide))
                return false;
            if (event->type() == QEvent::Hide) {
                seen << QStringLiteral("hidden");
                return false;
            }
            // Text and cursor are read at the moment of the Show event. A start that set the wait
            // cursor after showing the notice would be recorded as ", no wait cursor" and fail the
            // comparison.
            const auto* label = watched->findChild<QLabel*>(QStringLiteral("lblConnecting"));
            const QCursor* cursor = QApplication::overrideCursor();
            seen << (label ? label->text() : QStringLiteral("(no label)"))
                        + (cursor && cursor->shape() == Qt::WaitCursor ? QStringLiteral(", waiting")
                                                                       : QStringLiteral(", no wait cursor"));
            return false;
        }
    } watcher;
    qApp->installEventFilter(&watcher);
    // The result is kept rather than asserted here, so that the filter is removed even after a
    // failed start. The filter must be in place before this call because the notice comes and goes
    // within it.
    const bool started = scene.startAndShow();
    qApp->removeEventFilter(&watcher);

    ASSERT_TRUE(started);
    EXPECT_EQ(watcher.seen,
              QStringList({QStringLiteral("Connecting to Gym\u2026, waiting"), QStringLiteral("hidden")}));
    // overrideCursor() is null only when each setOverrideCursor() has been matched by a restore,
    // so this catches a wait cursor left behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MainWindowTest, AFirstStartAsksForAServerAndEndsWhenNoneIsChosen)
{
    // No server has been registered and the chooser has no choice prepared, so the start asks
    // once, gets nothing and returns false. start() is used without showing, so that show()
    // further down can be tested on an aborted window.
    EXPECT_FALSE(scene.start());
    EXPECT_TRUE(scene.window->aborted());
    EXPECT_EQ(scene.chooser.calls, 1);
    EXPECT_TRUE(scene.answers.messages.isEmpty()) << "the program ends silently";
    EXPECT_TRUE(scene.answers.taskDialogs.isEmpty());
    EXPECT_EQ(scene.window->windowTitle(), CaptionStart);
    scene.window->show();
    EXPECT_EQ(scene.window->database(), nullptr);
    EXPECT_EQ(scene.meets()->count(), 0) << "an aborted start opens no table";
}

TEST_F(MainWindowTest, ReadsTheOptionsIntoTheWindowAndWritesOnlyTheNcaaChoicesOnClose)
{
    MeetBuilder(*db)
        .eventGroup(1, QStringLiteral("Women"), {QStringLiteral("Vault")})
        .meet(1, QStringLiteral("M"), 1)
        .host(1);
    scene.registerServer(database, QStringLiteral("Gym"));
    SettingsKey options = SettingsKey::lumivane().subKey(QStringLiteral("Options"));
    // Text that is no number reads as 60 in the state. It also serves as a marker: if closing
    // wrote this option back, "abc" would be gone from the store.
    options.writeString(QStringLiteral("RefreshInterval"), QStringLiteral("abc"));
    options.writeString(QStringLiteral("CycleRate"), QStringLiteral("7"));
    options.writeString(QStringLiteral("NCAAMode"), QStringLiteral("2"));
    options.writeString(QStringLiteral("UnitID"), QStringLiteral("A3"));

    ASSERT_TRUE(scene.startAndShow());
    EXPECT_EQ(scene.window->state().settings.RefreshInterval, 60);
    EXPECT_EQ(scene.window->state().settings.CycleRate, 7);
    EXPECT_EQ(scene.window->state().settings.UnitID, QStringLiteral("A3"));
    auto* ncaa = scene.control<QCheckBox>(QStringLiteral("chkNCAA"));
    // The stored mode was 2, not 1, and the box is still checked; once unchecked, it is written as
    // 0 on close.
    EXPECT_TRUE(ncaa->isChecked());
    EXPECT_TRUE(scene.control<QAction>(QStringLiteral("mnuNCAABoth"))->isChecked());
    EXPECT_FALSE(scene.control<QAction>(QStringLiteral("mnuSynchronizeTeamResults"))->isChecked());

    ncaa->setChecked(false);
    scene.control<QAction>(QStringLiteral("mnuNCAATeamResultsOnly"))->setChecked(true);
    scene.window->close();

    // Reads the store through QSettings directly instead of SettingsKey, so the keys are checked
    // by their real place and names.
    QSettings written(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Ondrevik Systems"),
                      QStringLiteral("Lumivane"));
    written.beginGroup(QStringLiteral("Options"));
    QStringList keys = written.childKeys();
    keys.sort();
    // Eight keys: the four written above, of which closing rewrites only NCAAMode, and the four
    // NCAA menu keys that closing adds. The list is sorted first so that the order in which the
    // backend returns the keys does not matter.
    EXPECT_EQ(keys,
              QStringList({QStringLiteral("CycleRate"), QStringLiteral("NCAABoth"), QStringLiteral("NCAAEventsOnly"),
                           QStringLiteral("NCAAMode"), QStringLiteral("NCAASync"), QStringLiteral("NCAATeamOnly"),
                           QStringLiteral("RefreshInterval"), QStringLiteral("UnitID")}));
    EXPECT_EQ(written.value(QStringLiteral("NCAAMode")).toString(), QStringLiteral("0"));
    EXPECT_EQ(written.value(QStringLiteral("NCAABoth")).toString(), QStringLiteral("0")) << "one show mode at a time";
    EXPECT_EQ(written.value(QStringLiteral("NCAATeamOnly")).toString(), QStringLiteral("1"));
    EXPECT_EQ(written.value(QStringLiteral("RefreshInterval")).toString(), QStringLiteral("abc")) << "not rewritten";
}

TEST_F(MainWindowTest, AnEventGroupShowsItsEventsAndNeverMoreThanSixRows)
{
    const QStringList six{QStringLiteral("FX"), QStringLiteral("PH"), QStringLiteral("SR"),
                          QStringLiteral("VT"), QStringLiteral("PB"), QStringLiteral("HB")};
    MeetBuilder builder(*db);
    builder.eventGroup(1, QStringLiteral("Four"), textsOf(six, {0, 1, 2, 3}))
        .eventGroup(2, QStringLiteral("Many"), six)
        .eventGroup(3, QStringLiteral("Broken"), six)
        .eventGroup(4, QStringLiteral("Empty"), {})
        .meet(1, QStringLiteral("Meet"), 1)
        .host(1);
    // The builder fills the row and this then overwrites the count, giving values outside 0 to 6.
    // A count of 12 must stop at the six event columns, and -3 must count as no events.
    db->exec(QStringLiteral("update Events set NumEvents = 12 where EventID = 2"));
    db->exec(QStringLiteral("update Events set NumEvents = -3 where EventID = 3"));
    scene.registerServer(database, QStringLiteral("Gym"));
    ASSERT_TRUE(scene.startAndShow());

    EXPECT_EQ(scene.shownEvents(1), textsOf(six, {0, 1, 2, 3}));
    QComboBox* groups = scene.eventGroups(1);
    EXPECT_EQ(groups->count(), 4);
    // Group 1 comes last on purpose: the step before it shows nothing, so its four rows have to
    // come back after having been hidden.
    const struct {
        int group;
        QStringList shown;
    } cases[] = {{2, six}, {3, {}}, {4, {}}, {1, textsOf(six, {0, 1, 2, 3})}};
    for (const auto& c : cases) {
        // Looks the group up by its ID, because the position in the list need not match it.
        groups->setCurrentIndex(groups->findData(c.group));
        EXPECT_EQ(scene.shownEvents(1), c.shown) << c.group;
        EXPECT_EQ(scene.control<QWidget>(QStringLiteral("linPause1"))->isHidden(), c.shown.isEmpty()) << c.group;
    }
    EXPECT_EQ(scene.shownEvents(2), textsOf(six, {0, 1, 2, 3})) << "generator 2 keeps its own group";

    // Read again (after the settings window): new names, the same choice.
    db->exec(QStringLiteral("update Events set Event2 = 'Pommel', NumEvents = 2 where EventID = 1"));
    // The row was changed behind the window's back, so the new name appears only through this
    // call. NumEvents fell from 4 to 2, so SR and VT must go as well; both generators are on group
    // 1 and both must follow.
    scene.window->refreshEventGroups();
    EXPECT_EQ(groups->currentData().toInt(), 1);
    EXPECT_EQ(scene.shownEvents(1), QStringList({QStringLiteral("FX"), QStringLiteral("Pommel")}));
    EXPECT_EQ(scene.shownEvents(2), QStringList({QStringLiteral("FX"), QStringLiteral("Pommel")}));
}

TEST_F(MainWindowTest, WithoutAHostRowNoMeetIsSelected)
{
    MeetBuilder(*db).eventGroup(1, QStringLiteral("Women"), {QStringLiteral("Vault")}).meet(1, QStringLiteral("M"), 1);
    scene.registerServer(database, QStringLiteral("Gym"));
    ASSERT_TRUE(scene.startAndShow());
    EXPECT_EQ(scene.meets()->count(), 1);
    // The list has one meet, yet nothing is selected: the window does not fall back to the first
    // entry. currentMeet() and eventGroup() then return null, which callers have to check for.
    EXPECT_EQ(scene.meets()->currentIndex(), -1);
    EXPECT_EQ(scene.window->currentMeet(), nullptr);
    EXPECT_EQ(scene.window->eventGroup(1), nullptr);
    EXPECT_TRUE(scene.shownEvents(1).isEmpty());
}

TEST_F(MainWindowTest, DualSessionDisplayEnablesTheSecondGenerator)
{
    MeetBuilder(*db)
        .eventGroup(1, QStringLiteral("Women"), {QStringLiteral("Vault")})
        .meet(1, QStringLiteral("M"), 1)
        .host(1);
    scene.registerServer(database, QStringLiteral("Gym"));
    ASSERT_TRUE(scene.startAndShow());
    auto* dual = scene.control<QCheckBox>(QStringLiteral("chkDual"));
    auto* second = scene.control<QGroupBox>(QStringLiteral("grpGenerator2"));
    auto* note1 = scene.control<QLabel>(QStringLiteral("lblPrimaryNote1"));
    auto* note2 = scene.control<QLabel>(QStringLiteral("lblPrimaryNote2"));
    EXPECT_EQ(note1->text(), QStringLiteral("(Optional)"));
    EXPECT_EQ(note2->text(), QStringLiteral("(Required)"));

    // click() acts as the user would and emits the signals. The second click checks the way back,
    // since enabling alone would pass with a handler that never disables.
    dual->click();
    EXPECT_TRUE(second->isEnabled());
    EXPECT_TRUE(scene.control<QComboBox>(QStringLiteral("cboSession2z"))->isEnabled());
    EXPECT_EQ(note1->text(), QStringLiteral("(Required)"));
    dual->click();
    EXPECT_FALSE(scene.control<QComboBox>(QStringLiteral("dblcboEvent2"))->isEnabled());
    EXPECT_EQ(note1->text(), QStringLiteral("(Optional)"));
}

TEST_F(MainWindowTest, ManageServersReconnectsAndSelectsTheLastMeetAgain)
{
    MeetBuilder(*db)
        .eventGroup(1, QStringLiteral("Women"), {QStringLiteral("Vault")})
        .meet(1, QStringLiteral("First"), 1)
        .meet(2, QStringLiteral("Second"), 1)
        .host(1);
    ScratchDatabase other(SqlEngine::Sqlite);
    MeetBuilder(*other.createMeetSchema())
        .eventGroup(5, QStringLiteral("Men"), {QStringLiteral("FX"), QStringLiteral("PH")})
        .meet(8, QStringLiteral("Elsewhere"), 5)
        .host(8);
    scene.registerServer(other, QStringLiteral("Other"), false);
    scene.registerServer(database, QStringLiteral("Gym"));
    ASSERT_TRUE(scene.startAndShow());
    auto* manage = scene.control<QToolButton>(QStringLiteral("dxbtnLocateServer"));

    // Cancel: the same server again, and the meet named by Host.
    scene.chooseMeet(2);
    // Meet 2 was chosen beforehand so that the return to meet 1 shows the tables were read afresh;
    // had the window kept them, 2 would still be selected.
    manage->click();
    EXPECT_EQ(scene.chooser.calls, 1);
    EXPECT_EQ(scene.meets()->currentData().toInt(), 1);
    EXPECT_EQ(scene.window->windowTitle(), CaptionStart + QStringLiteral("Gym"));

    // Another server: its meets, and its name in the caption.
    scene.chooser.choices = {QStringLiteral("Other")};
    manage->click();
    EXPECT_EQ(scene.window->windowTitle(), CaptionStart + QStringLiteral("Other"));
    EXPECT_EQ(scene.meets()->count(), 1);
    EXPECT_EQ(scene.meets()->currentText(), QStringLiteral("Elsewhere"));
    EXPECT_EQ(scene.shownEvents(1), QStringList({QStringLiteral("FX"), QStringLiteral("PH")}));
    // The new choice is also in the stored server list, not just in the window, and the next line
    // shows that the change went through without ending the program.
    EXPECT_EQ(ServerList(SettingsKey::kestrova()).selectedServer(), QStringLiteral("Other"));
    EXPECT_EQ(scene.restart.terminated, 0);

    // A server that cannot be used, and No: the program ends.
    scene.chooser.choices = {QStringLiteral("Not Registered")};
    // The chooser returns a name that was never registered. The window reports it in one task
    // dialog, and the program is terminated once.
    manage->click();
    ASSERT_EQ(scene.answers.taskDialogs.size(), 1);
    EXPECT_EQ(scene.restart.terminated, 1);
}

TEST_F(MainWindowTest, TheServerStaysWhileAWindowRefusesToClose)
{
    // A window with unsaved changes that will not close.
    class Stubborn : public QWidget {
    protected:
        // An ignored close event makes QWidget::close() return false and leaves the widget
        // visible, which is how a window refuses.
        void closeEvent(QCloseEvent* event) override { event->ignore(); }
    };
    MeetBuilder(*db)
        .eventGroup(1, QStringLiteral("Women"), {QStringLiteral("Vault")})
        .meet(1, QStringLiteral("M"), 1)
        .host(1);
    scene.registerServer(database, QStringLiteral("Gym"));
    ASSERT_TRUE(scene.startAndShow());
    QWidget closes;
    Stubborn stays;
    closes.show();
    stays.show();
    scene.window->closeBeforeServerChange(&closes);
    scene.window->closeBeforeServerChange(&stays);

    scene.control<QToolButton>(QStringLiteral("dxbtnLocateServer"))->click();
    // The first window is gone although the change was then given up, so windows already closed
    // are not brought back. The chooser was not called, because closing comes before asking for a
    // server.
    EXPECT_FALSE(closes.isVisible());
    EXPECT_EQ(scene.chooser.calls, 0);
    ASSERT_EQ(scene.answers.messages.size(), 1);
    EXPECT_EQ(scene.answers.messages.first(),
              (MessageText{QStringLiteral("Open Window Warning"),
                           QStringLiteral("All windows must be closed before the server can be changed.\n\n"
                                          "Please save any changes and close any open windows and then try again."),
                           MessageIcon::Warning}));
    EXPECT_EQ(scene.meets()->currentData().toInt(), 1) << "the tables stay open";
}

TEST_F(MainWindowTest, ALostConnectionInATimerRestartsTheProgram)
{
    MeetBuilder(*db)
        .eventGroup(1, QStringLiteral("Women"), {QStringLiteral("Vault")})
        .meet(1, QStringLiteral("M"), 1)
        .host(1);
    scene.registerServer(database, QStringLiteral("Gym"));
    ASSERT_TRUE(scene.startAndShow());

    int rounds = 0;
    // Rounds 1 and 2 throw StatementFailed and round 3 throws ConnectionLost. The exception leaves
    // the slot on purpose, to reach the program's own error handling.
    QObject::connect(&scene.window->pollingTimer(), &QTimer::timeout, [&] {
        ++rounds;
        throw DbError(rounds < 3 ? DbError::Code::StatementFailed : DbError::Code::ConnectionLost,
                      QStringLiteral("round failed"));
    });
    // An interval of 0 fires as often as the event loop comes round. The NCAA timer's minute is
    // longer than the five seconds waited below, so it does not fire and runs just to be found
    // stopped.
    scene.window->pollingTimer().start(0);
    scene.window->ncaaTimer().start(60000);

    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.restart.terminated > 0; }, 5000));
    EXPECT_EQ(rounds, 3) << "other errors are shown and the timer keeps firing";
    EXPECT_FALSE(scene.window->pollingTimer().isActive());
    EXPECT_FALSE(scene.window->ncaaTimer().isActive());
    EXPECT_EQ(scene.restart.started, 1);
    // Two messages for the failed rounds and one for the lost connection, which names the server
    // "Gym" and comes last.
    ASSERT_EQ(scene.answers.messages.size(), 3);
    EXPECT_EQ(scene.answers.messages.first(),
              (MessageText{scene.window->windowTitle(), QStringLiteral("round failed"), MessageIcon::Error}));
    EXPECT_EQ(scene.answers.messages.last(), ApplicationErrorHandler::connectionLostMessage(QStringLiteral("Gym")));
}

TEST_F(MainWindowTest, TimerAndSetupOpenTheirWindowsAndTheSettingsApplyAfterwards)
{
    MeetBuilder(*db)
        .eventGroup(1, QStringLiteral("Women"), {QStringLiteral("Vault"), QStringLiteral("Bars")})
        .meet(1, QStringLiteral("M"), 1)
        .host(1);
    scene.registerServer(database, QStringLiteral("Gym"));
    ASSERT_TRUE(scene.startAndShow());
    MainWindow& window = *scene.window;
    for (const char* unit : {"F1", "A2"}) {
        const QString address = QStringLiteral("127.0.0.%1").arg(window.state().connectedUnits.count() + 1);
        window.state().connectedUnits.addConnection(address);
        window.state().connectedUnits.setConnectionUnit(address, QLatin1String(unit));
    }

    // "Timer": a countdown started and stopped there reaches the main unit.
    bool countdownShown = false;
    // The handler is set up before the click, because the click does not return until the modal
    // window is closed; the handler therefore has to close it. The flag is checked afterwards,
    // since expectations inside a handler that never ran could not fail.
    onNextModal<CountdownWindow>(window, [&](CountdownWindow& countdown) {
        countdownShown = true;
        namedControl<QPushButton>(countdown, "btnStart")->click();
        EXPECT_EQ(window.state().screens.countdown.Status, 1);
        namedControl<QPushButton>(countdown, "btnStop")->click();
        namedControl<QToolButton>(countdown, "sbtnClose")->click();
    });
    scene.control<QToolButton>(QStringLiteral("dxbtnCountdown"))->click();
    EXPECT_TRUE(countdownShown);
    std::vector<UnitCommand> queued = window.state().commandQueue.takeFor(QStringLiteral("F1"));
    // Start and stop together leave a single Countdown command, and by now the shared record holds
    // the stopped status 0. Taking the commands also empties the unit's queue, on which the F1
    // check at the end relies.
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued.front().Command, CommandCode::Countdown);
    EXPECT_EQ(window.state().screens.countdown.Status, 0);

    // "Setup": the new unit ID, intervals and event names apply once the window is closed.
    bool settingsShown = false;
    // The ID is typed as "a2" and must read back as "A2". The event is renamed while the window is
    // open, so the new name shows up only if the main window reads the groups again once it
    // closes.
    onNextModal<SettingsWindow>(window, [&](SettingsWindow& settings) {
        settingsShown = true;
        namedControl<QSpinBox>(settings, "EditRefresh")->setValue(30);
        namedControl<QSpinBox>(settings, "EditDualCycleRate")->setValue(5);
        namedControl<QLineEdit>(settings, "txtID")->setText(QStringLiteral("a2"));
        db->exec(QStringLiteral("update Events set Event2 = 'Uneven Bars' where EventID = 1"));
        namedControl<QPushButton>(settings, "btnClose")->click();
    });
    scene.control<QToolButton>(QStringLiteral("dxbtnSetupUnits"))->click();
    EXPECT_TRUE(settingsShown);
    EXPECT_EQ(window.state().settings.RefreshInterval, 30);
    EXPECT_EQ(window.state().settings.CycleRate, 5);
    EXPECT_EQ(window.state().settings.UnitID, QStringLiteral("A2"));
    EXPECT_EQ(scene.shownEvents(1), QStringList({QStringLiteral("Vault"), QStringLiteral("Uneven Bars")}));

    scene.control<QAction>(QStringLiteral("mnuClearGraphics"))->trigger();
    // Both units are still connected, so an empty queue for F1 and one command for A2 show that
    // the command follows the new unit ID.
    EXPECT_TRUE(window.state().commandQueue.takeFor(QStringLiteral("F1")).empty());
    queued = window.state().commandQueue.takeFor(QStringLiteral("A2"));
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued.front().Command, CommandCode::ClearGraphics);
}

TEST_F(MainWindowTest, NcaaShowModesAreCheckedOneAtATimeAndKeptOnClose)
{
    MeetBuilder(*db).eventGroup(1, QStringLiteral("Women"), {QStringLiteral("Vault")}).meet(1, QStringLiteral("M"), 1);
    scene.registerServer(database, QStringLiteral("Gym"));
    ASSERT_TRUE(scene.startAndShow());
    const auto item = [&](const char* name) { return scene.control<QAction>(QLatin1String(name)); };
    // Lists the names in the fixed order below, not in the order they were checked, so the
    // expected lists must use that order too.
    const auto checkedItems = [&] {
        QStringList checked;
        for (const char* name :
             {"mnuSynchronizeTeamResults", "mnuNCAABoth", "mnuNCAAEventsOnly", "mnuNCAATeamResultsOnly"}) {
            if (item(name)->isChecked())
                checked << QLatin1String(name);
        }
        return checked;
    };

    // Nothing was stored beforehand, so this is the default: both screens, without
    // synchronisation.
    EXPECT_EQ(checkedItems(), QStringList{QStringLiteral("mnuNCAABoth")});
    item("mnuNCAAEventsOnly")->trigger();
    EXPECT_EQ(checkedItems(), QStringList{QStringLiteral("mnuNCAAEventsOnly")});
    // A checkable action on its own would uncheck at the second trigger; a show mode must stay, or
    // none would be chosen.
    item("mnuNCAAEventsOnly")->trigger();
    EXPECT_EQ(checkedItems(), QStringList{QStringLiteral("mnuNCAAEventsOnly")}) << "choosing it again keeps it";
    item("mnuSynchronizeTeamResults")->trigger();
    item("mnuNCAATeamResultsOnly")->trigger();
    EXPECT_EQ(checkedItems(),
              (QStringList{QStringLiteral("mnuSynchronizeTeamResults"), QStringLiteral("mnuNCAATeamResultsOnly")}));
    EXPECT_EQ(scene.window->ncaaCycle().showMode(), NcaaShowMode::TeamsOnly);
    // Off and on again, so it ends checked and NCAASync is expected as "1" below.
    item("mnuSynchronizeTeamResults")->trigger();
    item("mnuSynchronizeTeamResults")->trigger();
    EXPECT_TRUE(item("mnuSynchronizeTeamResults")->isChecked()) << "the toggle goes both ways";

    scene.window->close();
    const SettingsKey options = SettingsKey::lumivane().subKey(QStringLiteral("Options"));
    const std::map<QString, QString> expected{{QStringLiteral("NCAASync"), QStringLiteral("1")},
                                              {QStringLiteral("NCAABoth"), QStringLiteral("0")},
                                              {QStringLiteral("NCAAEventsOnly"), QStringLiteral("0")},
                                              {QStringLiteral("NCAATeamOnly"), QStringLiteral("1")}};
    // Here `value` is the option's name and `text` its expected content; the name is printed on
    // failure to tell which of the four went wrong.
    for (const auto& [value, text] : expected)
        EXPECT_EQ(options.readString(value), text) << qPrintable(value);
}
