// The NCAA cycle in the main window on the demo's collegiate meet: the event and team screens
// that Timer4's ticks queue for the main scoreboard unit, as the "NCAA Results" menu says.
#include "DemoMeetSeeder.h"
#include "ProgramScene.h"
#include "ScoringSimulator.h"

#include "ui/main/LiveScoreGenerator.h"
#include "ui/main/NcaaScreenCycle.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <map>

using namespace lumivane;
using namespace lumivane::test;

namespace {

class NcaaWindow : public ::testing::TestWithParam<SqlEngine> {
protected:
    void SetUp() override
    {
        m_database = std::make_unique<ScratchDatabase>(GetParam());
        DemoMeetSeeder(*m_database->createMeetSchema()).seed();
        m_scene.registerServer(*m_database, QStringLiteral("Demo Meet"));
        ASSERT_TRUE(m_scene.startAndShow());
        // The main scoreboard unit is connected.
        window().state().connectedUnits.addConnection(QStringLiteral("127.0.0.1"));
        window().state().connectedUnits.setConnectionUnit(QStringLiteral("127.0.0.1"), QStringLiteral("F1"));
    }

    MainWindow& window() const { return *m_scene.window; }
    QAction* item(const char* name) const { return m_scene.control<QAction>(QLatin1String(name)); }
    void startOnTheCollegeMeet()
    {
        m_scene.chooseMeet(DemoMeetSeeder::CollegeMeet);
        auto* session = m_scene.control<QComboBox>(QStringLiteral("cboSession1"));
        session->setCurrentIndex(session->findText(QStringLiteral("1")));
        m_scene.control<QCheckBox>(QStringLiteral("chkNCAA"))->setChecked(true);
        m_scene.control<QPushButton>(QStringLiteral("btnScoreStart"))->click();
        ASSERT_TRUE(window().ncaaTimer().isActive());
        EXPECT_EQ(window().ncaaTimer().interval(), 20000);
        // The test drives the rounds and the ticks itself.
        window().pollingTimer().stop();
        window().ncaaTimer().stop();
    }
    // One tick of Timer4, and what it queued for the main unit: "<event> <team>" for an
    // event screen, "teams" for the team screen, "-" for nothing.
    QString tick()
    {
        window().ncaaCycle().showNextScreen();
        const std::vector<UnitCommand> queued = window().state().commandQueue.takeFor(QStringLiteral("F1"));
        if (queued.empty())
            return QStringLiteral("-");
        EXPECT_EQ(queued.size(), 1u);
        const ScreenRecords& screens = window().state().screens;
        if (queued.front().Command == CommandCode::NCAAEvent)
            return screens.ncaaEvent.EvName + QLatin1Char(' ') + screens.ncaaEvent.Team;
        EXPECT_EQ(queued.front().Command, CommandCode::Results);
        return QStringLiteral("teams");
    }
    // Gives the team of `gym` these judged scores on `event`, one to each gymnast flagged for
    // it in turn.
    void judge(Database& db, int gym, int event, const QList<double>& scores) const
    {
        QVariantList flagged;
        ResultSet gymnasts = db.query(
            QStringLiteral("select Num, E%1Flag from Gymnasts where MeetID = ? and Gym = ? order by Num").arg(event),
            {DemoMeetSeeder::CollegeMeet, gym});
        while (gymnasts.next())
            if (gymnasts.boolean(1))
                flagged << gymnasts.value(0);
        ASSERT_GE(flagged.size(), scores.size()) << "gymnasts flagged for event " << event;
        for (qsizetype i = 0; i < scores.size(); ++i)
            db.exec(
                QStringLiteral("update Gymnasts set E%1Final = ?, E%1S1 = ? where MeetID = ? and Num = ?").arg(event),
                {scores.at(i), scores.at(i), DemoMeetSeeder::CollegeMeet, flagged.at(i)});
    }
    // The team screen's rows as "place team score", up to the first empty one.
    QStringList teamRows() const
    {
        QStringList rows;
        for (const ResultsRow& row : window().state().screens.results.Rows)
            if (!row.Team.isEmpty())
                rows << QStringList{row.Place, row.Team, row.Score}.join(QLatin1Char(' '));
        return rows;
    }
    QString gymOf(int num) const
    {
        ResultSet row = window().database()->query(
            QStringLiteral(
                "select g.%1 from Gymnasts n join Gyms g on g.GymID = n.Gym where n.MeetID = ? and n.Num = ?")
                .arg(SqlDialect::name(QStringLiteral("Short Name"))),
            {DemoMeetSeeder::CollegeMeet, num});
        return row.next() ? row.text(0) : QString();
    }

    ProgramScene m_scene;
    std::unique_ptr<ScratchDatabase> m_database;
};

} // namespace

TEST_P(NcaaWindow, EachTickQueuesTheNextEventScreenOrTheTeamResultsForTheMainUnit)
{
    startOnTheCollegeMeet();

    // No team on any event yet: only the team results are shown, and with events only
    // nothing at all.
    EXPECT_EQ(tick(), QStringLiteral("teams"));
    const ResultsScreen& results = window().state().screens.results;
    EXPECT_EQ(results.ResType, 1);
    int teams = 0;
    for (const ResultsRow& row : results.Rows)
        teams += row.Team.isEmpty() ? 0 : 1;
    EXPECT_EQ(teams, 4) << "the four colleges";
    EXPECT_EQ(results.Rows[0].Place, QStringLiteral("1"));
    item("mnuNCAAEventsOnly")->trigger();
    EXPECT_EQ(tick(), QStringLiteral("-"));
    EXPECT_EQ(window().state().liveScores.ncaaIndex, 1);

    // The scoring program posts the next rotation's first score on each event; a polling
    // round puts each gymnast's team on the event.
    const auto scoringProgram = m_database->open();
    ScoringSimulator scoring(*scoringProgram, SimulationOptions{DemoMeetSeeder::CollegeMeet, QStringLiteral("1"), 3});
    std::map<int, QString> teamOnEvent;
    for (int post = 0; post < 4; ++post) {
        const PostedScore score = scoring.postNext();
        teamOnEvent[score.event] = gymOf(score.num);
    }
    ASSERT_EQ(teamOnEvent.size(), 4u);
    QSignalSpy applied(&window().liveScores(), &LiveScoreGenerator::roundApplied);
    window().liveScores().runPollingRound();
    ASSERT_TRUE(applied.wait(10000));

    item("mnuNCAABoth")->trigger();
    const QStringList events{QStringLiteral("Vault"), QStringLiteral("Bars"), QStringLiteral("Beam"),
                             QStringLiteral("Floor")};
    QStringList expected;
    for (int event = 1; event <= 4; ++event)
        expected << events[event - 1] + QLatin1Char(' ') + teamOnEvent[event];
    expected << QStringLiteral("teams") << expected.first();
    QStringList shown;
    for (int i = 0; i < 6; ++i)
        shown << tick();
    EXPECT_EQ(shown, expected);
    const NcaaEventScreen& vault = window().state().screens.ncaaEvent;
    EXPECT_EQ(vault.EvScore.size(), 6);
    EXPECT_EQ(vault.TmScore.size(), 7);
    EXPECT_NE(vault.Scores[0].Name, QStringLiteral(" "));

    // Team results only: the cycle starts with the first event again afterwards.
    item("mnuNCAATeamResultsOnly")->trigger();
    EXPECT_EQ(tick(), QStringLiteral("teams"));
    EXPECT_EQ(window().state().liveScores.ncaaIndex, 1);
    item("mnuNCAABoth")->trigger();
    EXPECT_EQ(tick(), expected.first());
}

TEST_P(NcaaWindow, TheTeamResultsFollowTheSynchronisationToggle)
{
    startOnTheCollegeMeet();
    // Each squad has finished its first event and begun its second, some further on than
    // others (five scores count): synchronised, every team counts its first event and the
    // best score of its second; plainly, every score it has.
    const auto db = m_database->open();
    QStringList resets;
    for (int event = 1; event <= 4; ++event)
        resets << QStringLiteral("E%1Final = null, E%1S1 = null").arg(event);
    db->exec(QStringLiteral("update Gymnasts set %1 where MeetID = ?").arg(resets.join(QStringLiteral(", "))),
             {DemoMeetSeeder::CollegeMeet});
    // Northern State (squad A) began on Vault, Southern Tech (B) on Bars, Eastern College (C)
    // on Beam, Western A&M (D) on Floor.
    judge(*db, 17, 1, {9.75, 9.75, 9.75, 9.75, 9.75});
    judge(*db, 17, 2, {9.5, 9.25});
    judge(*db, 18, 2, {9.5, 9.5, 9.5, 9.5, 9.5});
    judge(*db, 18, 3, {9.25});
    judge(*db, 19, 3, {9.0, 9.0, 9.0, 9.0, 9.0});
    judge(*db, 19, 4, {9.75, 9.5, 9.25});
    judge(*db, 20, 4, {9.25, 9.25, 9.25, 9.25, 9.25});
    judge(*db, 20, 1, {9.0, 8.75});
    item("mnuNCAATeamResultsOnly")->trigger();

    ASSERT_FALSE(item("mnuSynchronizeTeamResults")->isChecked());
    EXPECT_EQ(tick(), QStringLiteral("teams"));
    EXPECT_EQ(teamRows(), QStringList({"1 Eastern College 73.500", "2 Northern State 67.500", "3 Western A&M 64.000",
                                       "4 Southern Tech 56.750"}));

    item("mnuSynchronizeTeamResults")->trigger();
    EXPECT_EQ(tick(), QStringLiteral("teams"));
    EXPECT_EQ(teamRows(), QStringList({"1 Northern State 58.250", "2 Southern Tech 56.750", "3 Western A&M 55.250",
                                       "4 Eastern College 54.750"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, NcaaWindow, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });
