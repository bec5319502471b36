// The scoring simulator against a small club meet: what it posts to the queue is what it wrote.
#include "ScoringSimulator.h"

#include "JudgedScore.h"
#include "ScratchDatabase.h"
#include "SmallClubMeet.h"

#include "core/DbError.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Each test runs once per engine in testEngines(), on a freshly built meet of its own, so the
// scores one test posts never reach another.
class ScoringSimulatorOnClubMeet : public ::testing::TestWithParam<SqlEngine> {
protected:
    void SetUp() override
    {
        m_scratch = std::make_unique<ScratchDatabase>(GetParam());
        m_db = m_scratch->createMeetSchema();
        SmallClubMeet::build(*m_db, 3); // 48 turns, more than a test posts before rescoring
    }

    // Declared before m_db, so it is destroyed after it and the connection goes away before the
    // scratch database does.
    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<Database> m_db;
};

} // namespace

TEST_P(ScoringSimulatorOnClubMeet, QueueRowsMatchTheGymnastRowsItWrote)
{
    ScoringSimulator simulator(*m_db, SimulationOptions{});
    EXPECT_EQ(simulator.meet(), SmallClubMeet::ClubMeet);
    EXPECT_EQ(simulator.session(), QStringLiteral("1"));

    // All 40 scores are posted before the first row is read back. That stays below the 48 turns of
    // a pass, so no score is replaced by a later rescoring and every queue row can still be
    // compared with the gymnast's current row.
    QList<PostedScore> posted;
    for (int i = 0; i < 40; ++i)
        posted << simulator.postNext();

    QSet<int> events;
    QDateTime previous;
    for (const PostedScore& score : std::as_const(posted)) {
        events << score.event;
        ResultSet queue = m_db->query(QStringLiteral("select * from ScoreQueue where DataID = ?"), {score.dataId});
        ASSERT_TRUE(queue.next());
        ResultSet gymnast = m_db->query(QStringLiteral("select * from Gymnasts where MeetID = ? and Num = ?"),
                                        {score.meet, queue.int32(QStringLiteral("Num"))});
        ASSERT_TRUE(gymnast.next());
        const QString event = QString::number(queue.int32(QStringLiteral("Event")));
        EXPECT_EQ(queue.int32(QStringLiteral("MeetID")), SmallClubMeet::ClubMeet);
        EXPECT_EQ(queue.int32(QStringLiteral("EventID")), gymnast.int32(QStringLiteral("Events")));
        EXPECT_EQ(queue.text(QStringLiteral("Session")), gymnast.text(QStringLiteral("Session")));
        EXPECT_EQ(queue.text(QStringLiteral("Level")), gymnast.text(QStringLiteral("Level")));
        EXPECT_EQ(queue.text(QStringLiteral("FName")), gymnast.text(QStringLiteral("First_Name")));
        EXPECT_EQ(queue.text(QStringLiteral("LName")), gymnast.text(QStringLiteral("Last_Name")));
        EXPECT_TRUE(gymnast.boolean(QStringLiteral("E") + event + QStringLiteral("Flag")));
        // Both sides go through roundScore() because the two columns may hold the same score with
        // different last digits.
        EXPECT_EQ(roundScore(queue.score(QStringLiteral("Score"))),
                  roundScore(gymnast.score(QStringLiteral("E") + event + QStringLiteral("Final"))));
        EXPECT_EQ(roundScore(queue.score(QStringLiteral("Judge1"))),
                  roundScore(gymnast.score(QStringLiteral("E") + event + QStringLiteral("S1"))));
        EXPECT_EQ(roundScore(score.score), roundScore(queue.score(QStringLiteral("Score"))));
        EXPECT_FALSE(queue.boolean(QStringLiteral("Changed")));

        // AA is compared with the finals as they stand after all 40 posts, not as they stood when
        // this score was posted. A gymnast met several times in the loop is checked against the
        // same total each time.
        double allAround = 0.0;
        for (int e = 1; e <= 4; ++e) // the women's group; vault (1) counts its E7AAFinal
            allAround += gymnast.score(e == 1 ? QStringLiteral("E7AAFinal") : QStringLiteral("E%1Final").arg(e));
        EXPECT_EQ(roundScore(allAround), roundScore(gymnast.score(QStringLiteral("AA"))));

        const QDateTime postedAt = queue.dateTime(QStringLiteral("DT"));
        EXPECT_TRUE(postedAt.isValid());
        // The first score has no predecessor, so its invalid time is skipped. From then on the
        // comparison is strict: two posts with the same DT would fail.
        if (previous.isValid()) {
            EXPECT_LT(previous, postedAt) << "posting order is time order";
        }
        previous = postedAt;
    }
    EXPECT_EQ(events.size(), 4) << "all four events run at once";
}

TEST_P(ScoringSimulatorOnClubMeet, ContinuesWhereTheSessionStandsAndThenRescores)
{
    // The two simulators share only the database, so the second can learn what is already scored
    // from the stored rows alone. With 48 turns, the first posts 10 and the second the remaining
    // 38.
    ScoringSimulator first(*m_db, SimulationOptions{});
    const int turns = first.turnsPerPass();
    // Keyed by gymnast and event together, because the same Num comes up again on the other
    // events.
    QSet<QPair<int, int>> scored;
    for (int i = 0; i < 10; ++i) {
        const PostedScore score = first.postNext();
        scored.insert({score.num, score.event});
    }
    ScoringSimulator second(*m_db, SimulationOptions{});
    for (int i = 10; i < turns; ++i) {
        const PostedScore score = second.postNext();
        EXPECT_FALSE(scored.contains({score.num, score.event})) << "scored twice: " << score.num;
        scored.insert({score.num, score.event});
    }
    EXPECT_EQ(scored.size(), turns);
    // With the pass complete no unscored turn is left, so the next post has to change an existing
    // score.
    EXPECT_TRUE(second.postNext().changed);
}

TEST_P(ScoringSimulatorOnClubMeet, RefusesMeetsAndSessionsThatDoNotExist)
{
    // The existence check belongs to the constructor: no score is requested before the exception
    // is expected.
    SimulationOptions noMeet;
    noMeet.meet = 99;
    EXPECT_THROW(ScoringSimulator(*m_db, noMeet), DbError);
    SimulationOptions noSession;
    // The apostrophe would end a quoted SQL literal early if the session were pasted into a
    // statement as it is.
    noSession.session = QStringLiteral("9'");
    EXPECT_THROW(ScoringSimulator(*m_db, noSession), DbError);
}

// The last argument names each instance after its engine; GoogleTest needs these names to be
// unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(Engines, ScoringSimulatorOnClubMeet, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });
