// Start, Stop and the pause box in the main window on a small club meet, driven headless.
#include "ProgramScene.h"
#include "ScoringSimulator.h"
#include "SmallClubMeet.h"

#include "generator/GeneratorStart.h"
#include "ui/main/LiveScoreGenerator.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Every control that Start locks and Stop opens again.
const QStringList Choices{"dblcboMeets",  "dblcboEvent1", "cboSession1",     "cboSession1x",   "cboSession1y",
                          "cboSession1z", "dblcboEvent2", "cboSession2",     "cboSession2x",   "cboSession2y",
                          "cboSession2z", "chkDual",      "dxbtnSetupUnits", "dxbtnCountdown", "dxbtnLocateServer"};

class GeneratorWindow : public ::testing::TestWithParam<SqlEngine> {
protected:
    // The meet has to be built and registered before the window starts, because the tests expect
    // its groups and sessions in the drop-downs straight away. A fatal failure here keeps the test
    // body from running against a window that never came up.
    void SetUp() override
    {
        m_database = std::make_unique<ScratchDatabase>(GetParam());
        SmallClubMeet::build(*m_database->createMeetSchema(), 1);
        m_scene.registerServer(*m_database, QStringLiteral("Club Meet"));
        ASSERT_TRUE(m_scene.startAndShow());
    }

    MainWindow& window() const { return *m_scene.window; }
    template <typename T>
    T* control(const QString& name) const
    {
        return m_scene.control<T>(name);
    }
    QCheckBox* box(const char* name) const { return control<QCheckBox>(QLatin1String(name)); }
    // Looks the control up as QAbstractButton, so push buttons, tool buttons and check boxes all
    // work. Qt's click() does nothing on a disabled button, so a locked control stays without
    // effect here as it would for a user.
    void click(const char* button) const { control<QAbstractButton>(QLatin1String(button))->click(); }
    void chooseSession(int generator, const QString& session) const
    {
        // A text that is not in the list gives index -1, which clears the selection instead of
        // failing the test.
        auto* dropDown = control<QComboBox>(QStringLiteral("cboSession%1").arg(generator));
        dropDown->setCurrentIndex(dropDown->findText(session));
    }
    void chooseGroup(int generator, int eventId) const
    {
        // Groups are found by the event ID stored as item data, not by the text shown.
        QComboBox* dropDown = m_scene.eventGroups(generator);
        dropDown->setCurrentIndex(dropDown->findData(eventId));
    }

    // The status panel, the buttons, the timers and the locks as the state table has them.
    void expectState(const char* caption, bool polling, bool ncaaCycle) const
    {
        SCOPED_TRACE(caption);
        // Locks and button visibility follow from the caption alone: Running and Paused both count
        // as not stopped. Only the two timers have to be given by the caller.
        const bool stopped = QLatin1String(caption) == QLatin1String("Stopped");
        EXPECT_EQ(control<QLabel>(QStringLiteral("grpStatus"))->text(), QLatin1String(caption));
        // isHidden() asks for the button's own flag, so the answer does not depend on whether its
        // parents are on screen.
        EXPECT_EQ(control<QPushButton>(QStringLiteral("btnScoreStart"))->isHidden(), !stopped);
        EXPECT_EQ(control<QPushButton>(QStringLiteral("btnScoreStop"))->isHidden(), stopped);
        EXPECT_EQ(window().pollingTimer().isActive(), polling);
        EXPECT_EQ(window().ncaaTimer().isActive(), ncaaCycle);
        // Generator 2's box as a whole follows the dual box.
        const bool dual = box("chkDual")->isChecked();
        for (const QString& name : Choices) {
            // Picks generator 2's five controls out of Choices: dblcboEvent2 by its last
            // character, and cboSession2 with its x, y and z variants by the part they share.
            const bool secondGenerator = name.endsWith(QLatin1Char('2')) || name.contains(QLatin1String("Session2"));
            // isEnabled() is also false when a parent is disabled. While stopped, generator 2's
            // controls are therefore open only with the dual box ticked, and the others are open
            // either way.
            EXPECT_EQ(control<QWidget>(name)->isEnabled(), stopped && (dual || !secondGenerator)) << qPrintable(name);
        }
    }
    QColor statusColour() const
    {
        auto* status = control<QLabel>(QStringLiteral("grpStatus"));
        return status->palette().color(status->backgroundRole());
    }
    // Puts the control name together from base, event and generator: row("EditNum", 3) reads
    // EditNum31, which is event 3 of generator 1.
    QString row(const char* base, int event, int generator = 1) const
    {
        return control<QLineEdit>(QStringLiteral("%1%2%3").arg(QLatin1String(base)).arg(event).arg(generator))->text();
    }

    ProgramScene m_scene;
    std::unique_ptr<ScratchDatabase> m_database;
};

} // namespace

TEST_P(GeneratorWindow, StartPauseAndStopFollowTheStateTable)
{
    expectState("Stopped", false, false);
    const QColor stoppedColour = statusColour();

    chooseSession(1, QStringLiteral("1"));
    click("btnScoreStart");
    expectState("Running", true, false);
    EXPECT_EQ(window().pollingTimer().interval(), 4000);
    EXPECT_TRUE(m_scene.answers.messages.isEmpty());
    // The heading is read right after the click with no event loop in between, so Start has to
    // fill it before it returns. Index 0 is generator 1.
    EXPECT_EQ(window().state().liveScores.headings[0].Title, QStringLiteral("1 - Saturday Morning"));
    EXPECT_EQ(window().state().liveScores.headings[0].NumEvents, 4);
    const QColor runningColour = statusColour();

    // "Manage Servers" would reselect the meet, its groups and sessions under the rounds.
    click("dxbtnLocateServer");
    // Start has disabled the button, so the click must not reach the chooser, and the chosen
    // session must still be there.
    EXPECT_EQ(m_scene.chooser.calls, 0);
    EXPECT_EQ(window().sessionTexts(1).first(), QStringLiteral("1"));

    click("chkPause");
    expectState("Paused", false, false);
    const QColor pausedColour = statusColour();
    click("chkPause");
    expectState("Running", true, false);

    click("btnScoreStop");
    expectState("Stopped", false, false);
    EXPECT_EQ(statusColour(), stoppedColour);
    // Together with the equality above, these three comparisons show that each state has its own
    // colour and that Stop brings the first one back.
    EXPECT_NE(runningColour, stoppedColour);
    EXPECT_NE(pausedColour, runningColour);
    EXPECT_NE(pausedColour, stoppedColour);

    click("chkDual"); // generator 2's choices open again with its box
    EXPECT_TRUE(control<QWidget>(QStringLiteral("dblcboEvent2"))->isEnabled());
    EXPECT_TRUE(control<QWidget>(QStringLiteral("cboSession2z"))->isEnabled());
}

TEST_P(GeneratorWindow, StartWithPauseTickedWaitsForThePauseToClear)
{
    click("chkPause"); // while stopped only the box changes
    expectState("Stopped", false, false);
    box("chkNCAA")->setChecked(true);
    // The rate is in seconds and the timer in milliseconds, so 7 becomes the 7000 expected below.
    // It is set before Start, which is when the timer begins to run.
    window().state().settings.CycleRate = 7;

    click("btnScoreStart");
    // Pause holds back the polling only. The NCAA cycle starts with Start, runs on through each
    // pause and ends with Stop.
    expectState("Paused", false, true);
    EXPECT_EQ(window().ncaaTimer().interval(), 7000);
    click("chkPause");
    expectState("Running", true, true);
    click("chkPause");
    expectState("Paused", false, true);
    click("btnScoreStop");
    expectState("Stopped", false, false);
}

TEST_P(GeneratorWindow, DualSessionChoicesAreCheckedAtStart)
{
    // The expected texts come from GeneratorStart itself, so the cases test which rule applies and
    // not its wording.
    const QString needed = GeneratorStart::sessionRequiredMessage();
    const QString differ = GeneratorStart::sessionsMustDifferMessage();
    // Session 1 for both generators is refused with the women's group and accepted with the men's,
    // while generator 1's group is never touched. So the same session is allowed as long as the
    // groups differ. An empty session is refused for either generator, with the focus on the box
    // that lacks it.
    const struct {
        const char* session1;
        const char* session2;
        int group2;
        QString message; // empty: accepted
        const char* focus;
    } cases[] = {
        {"", "2", SmallClubMeet::WomenGroup, needed, "cboSession1"},
        {"1", "", SmallClubMeet::WomenGroup, needed, "cboSession2"},
        {"1", "1", SmallClubMeet::WomenGroup, differ, "cboSession1"},
        {"1", "1", SmallClubMeet::MenGroup, {}, nullptr},
        {"1", "2", SmallClubMeet::WomenGroup, {}, nullptr},
    };
    click("chkDual");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.session1) + " / " + c.session2);
        // Messages pile up in the scripted answers, so each case starts with an empty list.
        m_scene.answers.messages.clear();
        chooseSession(1, QLatin1String(c.session1));
        // The group is set before the session, so that the session is looked up in the list as it
        // stands for that group.
        chooseGroup(2, c.group2);
        chooseSession(2, QLatin1String(c.session2));
        click("btnScoreStart");
        if (c.message.isEmpty()) {
            EXPECT_TRUE(m_scene.answers.messages.isEmpty());
            expectState("Running", true, false);
            // Back to Stopped, so that the next case also presses Start with the choices open.
            click("btnScoreStop");
            continue;
        }
        // Compares the whole list, so a second message would fail the case as well as a wrong one.
        EXPECT_EQ(m_scene.answers.messages,
                  (QList<MessageText>{{QStringLiteral("Data Validation Error"), c.message, MessageIcon::Error}}));
        // focusWidget() gives the child that last took the focus within this window, so it works
        // even if the window is not the active one.
        EXPECT_EQ(window().focusWidget(), control<QWidget>(QLatin1String(c.focus)));
        expectState("Stopped", false, false);
    }
}

TEST_P(GeneratorWindow, RoundsFillTheRowsAndStartEmptiesThem)
{
    chooseSession(1, QStringLiteral("1"));
    click("btnScoreStart");
    const auto scoringProgram = m_database->open();
    ScoringSimulator scoring(*scoringProgram, SimulationOptions{SmallClubMeet::ClubMeet, QStringLiteral("1"), 3});
    // Both scores are looked for in the rows after a single round, so they have to fall in
    // different events.
    const PostedScore first = scoring.postNext();
    const PostedScore second = scoring.postNext();
    // The spy has to be in place before the round is asked for. The statements run on another
    // thread, and wait() spins this thread's event loop until the result has been applied.
    QSignalSpy applied(&window().liveScores(), &LiveScoreGenerator::roundApplied);
    window().liveScores().runPollingRound();
    ASSERT_TRUE(applied.wait()) << "the round's statements run on the polling thread";

    for (const PostedScore& score : {first, second}) {
        const ScoreRowText shown = ScoreRowText::forScore(score.num, score.score, 0);
        EXPECT_EQ(row("EditNum", score.event), shown.comp);
        EXPECT_EQ(row("EditScore", score.event), shown.score);
        EXPECT_EQ(row("EditWait", score.event), QStringLiteral("0"));
    }

    // Stop, then Start again: the boxes are emptied, the slots keep holding.
    click("btnScoreStop");
    click("btnScoreStart");
    EXPECT_TRUE(row("EditNum", first.event).isEmpty());
    // Start clears what the boxes show but not the slot behind them, so the score taken before
    // Stop still counts as held.
    EXPECT_EQ(window().state().liveScores.displaySlots.at(first.event, 1).state, DisplaySlot::State::Holding);
}

TEST_P(GeneratorWindow, ALostConnectionOnThePollingThreadRestartsTheProgram)
{
    if (GetParam() == SqlEngine::Sqlite)
        GTEST_SKIP() << "a SQLite file has no connection to lose";
    click("btnScoreStart");
    QSignalSpy applied(&window().liveScores(), &LiveScoreGenerator::roundApplied);
    // One round has to succeed first, so that the polling thread has worked with the database
    // before its connection is dropped.
    window().liveScores().runPollingRound();
    ASSERT_TRUE(applied.wait());

    // The server drops every connection of the meet database, the polling thread's among them.
    m_database->open()->query(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                                             "where application_name = ? and pid <> pg_backend_pid()"),
                              {m_database->connectionName()});
    // The statement above leaves out its own backend, so it can finish while the others are ended.
    // This round is then the one that meets the dead connection.
    window().liveScores().runPollingRound();
    // The scene counts restarts instead of ending the process, so the test can see that the
    // program was asked to terminate. One start and one message must go with it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_scene.restart.terminated > 0; }, 10000));
    EXPECT_EQ(m_scene.restart.started, 1);
    ASSERT_EQ(m_scene.answers.messages.size(), 1);
    EXPECT_EQ(m_scene.answers.messages.first(),
              ApplicationErrorHandler::connectionLostMessage(QStringLiteral("Club Meet")));
}

TEST_P(GeneratorWindow, UnattendedStartPressesStartOnceTheLoopRuns)
{
    // Only arranges the start: the state is still Stopped when the call returns, and the press
    // comes with the next pass of the event loop.
    window().liveScores().startWhenShown();
    expectState("Stopped", false, false);
    QCoreApplication::processEvents();
    expectState("Running", true, false);
}

TEST_P(GeneratorWindow, AnUnattendedStartOnAChosenSessionSendsItsTitle)
{
    // An unknown code and a null one are both refused, and neither may change the selection.
    EXPECT_FALSE(window().choosePrimarySession(QStringLiteral("9")));
    EXPECT_FALSE(window().choosePrimarySession(QString()));
    EXPECT_EQ(window().sessionTexts(1).first(), QString()) << "an unknown code chooses nothing";

    ASSERT_TRUE(window().choosePrimarySession(QStringLiteral("1")));
    window().liveScores().startWhenShown();
    QCoreApplication::processEvents();
    expectState("Running", true, false);
    EXPECT_EQ(window().state().liveScores.headings[0].Title, QStringLiteral("1 - Saturday Morning"));
}

// Runs each test above once for each engine of testEngines() and puts the engine's name into the
// test name, so a failure shows which database it came from.
INSTANTIATE_TEST_SUITE_P(Engines, GeneratorWindow, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });
