// When each live score went on the board and came off it, as the venue log tells it: both
// times from the wall clock, the time shown from the monotonic clock, driven by hand.
#include "generator/ShownScoresLog.h"

#include "FakeClock.h"
#include "FakeWallClock.h"
#include "RecordingEventLog.h"

#include "core/LiveScoreState.h"
#include "generator/RoundPlan.h"

#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Stands in for the poller: it fills the slots and hands finished rounds to the log under test,
// while the tests move both clocks by hand.
class ShownScores : public ::testing::Test {
protected:
    ShownScores()
    {
        m_liveScores.headings[0].EventNames = {QStringLiteral("Vault"), QStringLiteral("Bars"), QStringLiteral("Beam"),
                                               QStringLiteral("Floor")};
        // The log is started before any round, because it records nothing while the generator is
        // stopped.
        m_scores.generatorStarted();
    }

    // A round of generator 1 on meet 1 in which `event` took the score of `num` (0: took
    // nothing).
    void round(int event, int num, double score = 9.325)
    {
        RoundResult result;
        result.plan.filters[0] = QueueFilter{1, 1, {QStringLiteral("1")}};
        EventOutcome outcome{{event, 1, false}, std::nullopt};
        if (num != 0) {
            TakenScore taken;
            // The key is derived from the competitor, so 214 has DataID 1214 in the record.
            taken.dataId = 1000 + num;
            taken.slot.Num = num;
            taken.slot.FName = QStringLiteral("Åsa");
            taken.slot.LName = QStringLiteral("Berg");
            taken.slot.Session = QStringLiteral("1");
            taken.slot.Score = score;
            taken.slot.ReleaseTick = m_clock.now() + 60000;
            // The score goes into the slot as well as into the outcome, because at Start the log
            // goes by the slots to tell which scores are still there.
            m_liveScores.displaySlots.at(event, 1) = taken.slot;
            outcome.taken = taken;
        } else {
            m_liveScores.displaySlots.at(event, 1).ReleaseTick = DisplaySlot::Empty;
        }
        result.outcomes << outcome;
        m_scores.roundFinished(result);
    }
    // Both clocks move together here. A test that wants them to disagree moves the wall clock on
    // its own.
    void advance(qint64 ms)
    {
        m_clock.advance(ms);
        m_wallClock.advance(ms);
    }
    // Searches from the newest record back. If there is none of that kind the test fails, and the
    // empty object returned lets the remaining checks run on.
    QJsonObject last(const char* kind) const
    {
        for (auto record = m_log.records.crbegin(); record != m_log.records.crend(); ++record) {
            if (record->kind == QLatin1String(kind))
                return record->fields;
        }
        ADD_FAILURE() << "no " << kind;
        return {};
    }

    RecordingEventLog m_log;
    LiveScoreState m_liveScores;
    FakeClock m_clock;
    FakeWallClock m_wallClock{QDateTime(QDate(2024, 5, 4), QTime(14, 0), Qt::OffsetFromUTC, 7200), 7200};
    // Declared last because it is built from the members above, which have to exist before it and
    // outlive it.
    ShownScoresLog m_scores{m_log, m_liveScores, m_clock, m_wallClock};
};

} // namespace

TEST_F(ShownScores, AScoreComesOffWhenTheNextReplacesItOrItsHoldEnds)
{
    round(2, 214);
    EXPECT_EQ(m_log.kinds(), QStringList{"score.on"});
    EXPECT_EQ(last("score.on"), (QJsonObject{{QStringLiteral("generator"), 1},
                                             {QStringLiteral("dataId"), 1214},
                                             {QStringLiteral("meet"), 1},
                                             {QStringLiteral("session"), QStringLiteral("1")},
                                             {QStringLiteral("event"), QStringLiteral("Bars")},
                                             {QStringLiteral("num"), 214},
                                             {QStringLiteral("name"), QStringLiteral("Åsa Berg")},
                                             {QStringLiteral("score"), 9.325}}));

    // 64005 ms is 64.005 s, so a score put on at 14:00:00.000 comes off at 14:01:04.005.
    advance(64005);
    // A replacement gives two records in one round, the old score going off before the new one
    // comes on.
    round(2, 77, 8.9);
    EXPECT_EQ(m_log.kinds(), (QStringList{"score.on", "score.off", "score.on"}));
    QJsonObject off = m_log.records[1].fields;
    EXPECT_EQ(off.value(QStringLiteral("num")).toInt(), 214);
    EXPECT_EQ(off.value(QStringLiteral("on")).toString(), QStringLiteral("2024-05-04T14:00:00.000+02:00"));
    EXPECT_EQ(off.value(QStringLiteral("off")).toString(), QStringLiteral("2024-05-04T14:01:04.005+02:00"));
    EXPECT_EQ(off.value(QStringLiteral("shownSeconds")).toDouble(), 64.005);
    EXPECT_EQ(off.value(QStringLiteral("reason")).toString(), QStringLiteral("replaced"));

    // The PC's clock is put back an hour: the time shown still comes from the monotonic clock.
    m_wallClock.advance(-3600 * 1000);
    // The wall clock has now moved by -3600 + 4 = -3596 s since 77 went on, while the monotonic
    // clock has moved by 4 s, and that is the time shown that is expected.
    advance(4000);
    round(2, 0);
    off = last("score.off");
    EXPECT_EQ(off.value(QStringLiteral("num")).toInt(), 77);
    EXPECT_EQ(off.value(QStringLiteral("shownSeconds")).toDouble(), 4.0);
    EXPECT_EQ(off.value(QStringLiteral("reason")).toString(), QStringLiteral("hold ended"));

    round(2, 0);
    EXPECT_EQ(m_log.records.size(), 4) << "an empty slot that stays empty is no record";
}

TEST_F(ShownScores, StopTakesTheScoresOffAndStartPutsThoseStillThereBack)
{
    round(1, 5);
    round(3, 6);
    advance(1000);
    // Stop writes one record for each score on the board, although neither hold has ended.
    m_scores.generatorStopped();
    EXPECT_EQ(m_log.kinds(), (QStringList{"score.on", "score.on", "score.off", "score.off"}));
    EXPECT_EQ(last("score.off").value(QStringLiteral("reason")).toString(), QStringLiteral("generator stopped"));

    // A round under way at Stop still fills its slot; the board shows it only after Start.
    round(2, 7);
    EXPECT_EQ(m_log.records.size(), 4);

    m_liveScores.displaySlots.at(1, 1).ReleaseTick = DisplaySlot::Empty; // emptied meanwhile
    advance(30000);
    m_scores.generatorStarted();
    QList<int> backOn;
    // The first four records date from before the second Start, so the loop looks only at what
    // that Start added.
    for (qsizetype i = 4; i < m_log.records.size(); ++i) {
        EXPECT_EQ(m_log.records[i].kind, QStringLiteral("score.on"));
        backOn << m_log.records[i].fields.value(QStringLiteral("num")).toInt();
    }
    // Event 2 holds 7, which arrived during the stop, and event 3 still holds 6. Competitor 5 is
    // missing because its slot was emptied in the meantime.
    EXPECT_EQ(backOn, (QList<int>{7, 6})) << "events in order of the slots, generator by generator";

    advance(2500);
    // 6 first went on 33.5 s ago, 1 s before Stop, 30 s stopped and 2.5 s since. Only the last
    // part counts, as Stop has already closed the first.
    round(3, 8);
    const QJsonObject off = last("score.off");
    EXPECT_EQ(off.value(QStringLiteral("num")).toInt(), 6);
    EXPECT_EQ(off.value(QStringLiteral("shownSeconds")).toDouble(), 2.5) << "counted from the new start";
}
