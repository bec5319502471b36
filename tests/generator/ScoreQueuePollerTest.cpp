// Polling rounds against a real meet database, driven with a fake clock.
#include "PollerFixture.h"

#include "core/DbError.h"
#include "generator/PollingWorker.h"
#include "generator/ScoreQueueStatements.h"

#include <QTest>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// The suite gets a name of its own here; the instantiation at the end of the file runs it once for
// each engine.
class ScoreQueuePolling : public PollerFixture {};

// The texts are compared, not the numbers, so the decimals count too. The waiting number is what
// is left in the queue besides the score shown.
ScoreRowText shows(int num, const char* score, int waiting)
{
    return {QString::number(num), QString::fromLatin1(score), QString::number(waiting)};
}

} // namespace

TEST_P(ScoreQueuePolling, ScoresOfOneEventComeOutOldestFirstAndHoldTheirSlot)
{
    // The fixture stamps these posts one second apart, starting at 09:00:01, which is the DT
    // expected of the slot below.
    const qint64 first = post(2, 101, 9.5);
    const qint64 second = post(2, 102, 105.5);
    const qint64 third = post(2, 103, 10.0);

    round();
    // Three scores are posted and one is taken, which leaves 2 waiting. The mark is written in the
    // round that shows the score, not when its hold ends.
    EXPECT_EQ(row(2), shows(101, "9.500", 2));
    EXPECT_EQ(slot(2).FName, QStringLiteral("First101"));
    EXPECT_EQ(slot(2).Session, QStringLiteral("1"));
    EXPECT_EQ(slot(2).Event, 2);
    EXPECT_EQ(slot(2).EventID, 1);
    EXPECT_EQ(slot(2).DT, QDateTime(QDate(2025, 3, 1), QTime(9, 0, 1)));
    EXPECT_EQ(slot(2).state, DisplaySlot::State::Holding);
    EXPECT_EQ(slot(2).holdUntil, m_clock.now() + HoldSeconds * 1000);
    EXPECT_EQ(slot(1).state, DisplaySlot::State::Empty);
    EXPECT_EQ(marks(), (QList<qint64>{first}));

    // The release pass comes after polling: the slot is freed at the round that sees the
    // hold time over and polled one round later.
    roundAfter(HoldSeconds * 1000 - 1);
    EXPECT_EQ(slot(2).state, DisplaySlot::State::Holding);
    // At 59999 ms the slot still holds. At 60000 ms the clock equals holdUntil, and that is enough
    // to release it.
    roundAfter(1);
    EXPECT_EQ(slot(2).state, DisplaySlot::State::HeldOver);
    EXPECT_EQ(row(2), shows(101, "9.500", 2)) << "held over, still shown";
    EXPECT_EQ(slot(2).Num, 101);
    roundAfter(RoundMs);
    EXPECT_EQ(row(2), shows(102, "105.50", 1));

    // The helper runs fifteen rounds of 4000 ms, the last of them at 60000 ms, which releases the
    // slot, and then a sixteenth, which polls it and finds the next score.
    holdRunsOut();
    EXPECT_EQ(row(2), shows(103, "10.000", 0));
    EXPECT_EQ(marks(), (QList<qint64>{first, second, third}));

    // The queue has run dry, so the sixteenth round polls the released slot in vain and clears it:
    // HeldOver becomes Empty and the row loses its texts.
    holdRunsOut();
    EXPECT_EQ(slot(2).state, DisplaySlot::State::Empty);
    EXPECT_TRUE(row(2).isEmpty());
    EXPECT_EQ(marks().size(), 3) << "each score is marked once";
}

TEST_P(ScoreQueuePolling, AScoreIsTheFloatItsColumnHolds)
{
    // Posted as the double 9.8135, held as the float 9.81350040435791: 9.814 on every engine.
    post(1, 101, 9.8135);
    round();
    // Exact equality is meant: the value has gone through the single precision of the column, and
    // widening a float to a double changes nothing.
    EXPECT_EQ(slot(1).Score, double(9.8135f));
    EXPECT_EQ(row(1), shows(101, "9.814", 0));
}

TEST_P(ScoreQueuePolling, TheOldestByTimeStampComesFirstWhateverThePostingOrder)
{
    using Post = std::pair<int, int>; // competitor, minutes after 10:00
    // Each case has an event to itself, the first case event 1 and so on, so all four run in the
    // same rounds. In the third case 31 is on show while 32 (10:10) and 33 (10:05) are posted, so
    // 33 comes out before 32.
    const struct {
        const char* what;
        QList<Post> posted;
        QList<Post> postedWhileShown; // after the first round
        QList<int> shown;
    } cases[] = {
        {"a later post with an earlier time", {{11, 5}, {12, 1}}, {}, {12, 11}},
        {"three posts in reverse time order", {{21, 3}, {22, 2}, {23, 1}}, {}, {23, 22, 21}},
        {"posted while another score is shown", {{31, 0}}, {{32, 10}, {33, 5}}, {31, 33, 32}},
        {"the same time: posting order", {{41, 7}, {42, 7}}, {}, {41, 42}},
    };
    const QDateTime ten(QDate(2025, 3, 1), QTime(10, 0));
    const auto postAll = [&](int event, const QList<Post>& posts) {
        for (const auto& [num, minutes] : posts)
            postAt(ten.addSecs(60 * minutes), event, num, 9.0);
    };
    for (int event = 1; event <= 4; ++event)
        postAll(event, cases[event - 1].posted);
    round();
    for (int event = 1; event <= 4; ++event)
        postAll(event, cases[event - 1].postedWhileShown);
    // The longest case has three scores. The first round showed one, two holds bring out the
    // others, and the third takes the last one off.
    for (int i = 0; i < 3; ++i)
        holdRunsOut();

    for (int event = 1; event <= 4; ++event) {
        SCOPED_TRACE(cases[event - 1].what);
        QList<int> shown;
        // The order is read from the record of what was written to the window, as the final rows
        // would show only the end. Empty rows are the clearing of a slot and are left out.
        for (const FakePollingView::Written& written : m_view.written) {
            if (written.event == event && !written.row.isEmpty())
                shown << written.row.comp.toInt();
        }
        EXPECT_EQ(shown, cases[event - 1].shown);
    }
}

TEST_P(ScoreQueuePolling, HeldBackEventsKeepTheirScoresQueuedInOrder)
{
    // Both passes share one database and one poller, so each has to leave event 3 empty with its
    // scores marked. The last assertion of the loop stops the test if the first pass did not.
    for (const bool byPauseBox : {false, true}) {
        SCOPED_TRACE(byPauseBox ? "Pause ticked" : "Display cleared");
        const qint64 shown = post(3, 201, 9.1);
        round();
        ASSERT_EQ(row(3).comp, QStringLiteral("201"));

        (byPauseBox ? m_view.paused : m_view.hidden).at(3, 1) = true;
        // These two are posted while the event is held back. The score already on show runs out
        // its hold, and the slot then stays empty although two scores are queued.
        const qint64 next = post(3, 202, 9.2);
        const qint64 last = post(3, 203, 9.3);
        holdRunsOut();
        EXPECT_EQ(slot(3).state, DisplaySlot::State::Empty);
        EXPECT_TRUE(row(3).isEmpty());
        // Another sixteen rounds give the poller ample chance to take 202 by mistake; its mark
        // would give that away even if the row were cleared again.
        holdRunsOut();
        EXPECT_FALSE(marks().contains(next));

        (byPauseBox ? m_view.paused : m_view.hidden).at(3, 1) = false;
        // One round after the event is let go the older score is out and 203 is the one waiting,
        // so being held back cost neither score its place.
        roundAfter(RoundMs);
        EXPECT_EQ(row(3), shows(202, "9.200", 1));
        holdRunsOut();
        EXPECT_EQ(row(3), shows(203, "9.300", 0));
        EXPECT_TRUE(marks().contains(shown) && marks().contains(last));
        holdRunsOut();
        ASSERT_TRUE(row(3).isEmpty());
    }
}

TEST_P(ScoreQueuePolling, SessionsNarrowThePollOnlyWithAPrimarySession)
{
    post(1, 301, 9.0, QStringLiteral("1"));
    post(1, 302, 9.0, QStringLiteral("2"));
    post(1, 303, 9.0, QStringLiteral("O'B"));
    post(1, 304, 9.0, QStringLiteral("3"));
    post(1, 305, 9.0, QStringLiteral("b"));
    // The first text of a set is the primary session. While it is empty the other three are
    // ignored and all five rows qualify: 301 is shown and 4 wait. With "2" first and "3" last,
    // rows 302 and 304 qualify: 302 is shown and 1 waits.
    const struct {
        SessionTexts sessions;
        int num; // 0: nothing taken
        int waiting;
    } cases[] = {
        {{}, 301, 4},
        {{"", "2", "3", ""}, 301, 4},
        {{"2", "", "", ""}, 302, 0},
        {{"2", "", "", "3"}, 302, 1},
        {{"O'B", "", "", ""}, 303, 0},
        {{"x' or '1'='1", "", "", ""}, 0, 0},
        {{"9", "", "", ""}, 0, 0},
        {{"B", "", "", ""}, 0, 0}, // the exact text, whatever the index ignores
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sessions[0].toStdString());
        m_db->exec(QStringLiteral("delete from QueueDone"));
        m_poller.restart(); // as Start does: marks deleted while running count until then
        // The clock stands still between the cases, so a slot still holding the score of the case
        // before would not be polled. HeldOver makes it due in this very round, which then either
        // refills or clears it.
        slot(1).state = DisplaySlot::State::HeldOver;
        m_view.sessionTexts[0] = c.sessions;
        round();
        // No row has such a session. The round must clear what the case before left in the row,
        // and it must not mark anything.
        if (c.num == 0) {
            EXPECT_TRUE(row(1).isEmpty());
            EXPECT_TRUE(marks().isEmpty());
        } else {
            EXPECT_EQ(row(1), shows(c.num, "9.000", c.waiting));
        }

        // An event with a backlog is polled with a statement of its own, its sessions bound:
        // it selects the same rows, oldest first.
        m_db->exec(QStringLiteral("delete from QueueDone"));
        QList<int> polled;
        ResultSet rows =
            m_db->query(ScoreQueueStatements::poll(m_db->dialect(), QueueFilter::chosen(1, 1, c.sessions), 1));
        while (rows.next())
            polled << rows.int32(QStringLiteral("Num"));
        EXPECT_EQ(polled.isEmpty() ? 0 : polled.first(), c.num);
        // The marks were deleted again just above, so the statement also returns the row the round
        // had taken: one more than the waiting count. For sessions "2" and "3" that is 1 + 1 = 2
        // rows.
        EXPECT_EQ(polled.size(), c.num == 0 ? 0 : c.waiting + 1);
    }
}

TEST_P(ScoreQueuePolling, RowsAlreadyMarkedAreNeverShownAgainAfterARestart)
{
    // The first row gets a mark of program 3 and the second one of program 1. Only marks of
    // program 3 take a row out of this poller's queue, so 402 must be shown with nothing waiting.
    const qint64 takenBefore = post(4, 401, 8.0);
    post(4, 402, 8.5);
    m_db->exec(QStringLiteral("insert into QueueDone (AppID, DataID) values (3, ?)"), {takenBefore});
    // A mark needs its program in ScoreApps, as the next test shows by deleting one, so program 1
    // is registered before its mark is inserted.
    MeetBuilder(*m_db).scoreApp(1, QStringLiteral("Kestrova"));
    m_db->exec(
        QStringLiteral("insert into QueueDone (AppID, DataID) values (1, (select max(DataID) from ScoreQueue))"));

    // A new instance: fresh slots, its own connection.
    LiveScoreState restartedScores;
    OperatorSettings restartedSettings;
    FakePollingView view;
    view.selected = m_view.selected;
    auto db = m_scratch->open();
    ScoreQueuePoller(restartedScores, restartedSettings, m_clock, view).runRound(*db);
    EXPECT_EQ(view.rows.at(4, 1), shows(402, "8.500", 0)) << "another program's mark does not count";
}

TEST_P(ScoreQueuePolling, AFailedMarkEndsTheRoundAndTheScoreIsTakenAgainLater)
{
    const qint64 score = post(1, 501, 9.7);
    post(2, 502, 9.8);
    m_db->exec(QStringLiteral("delete from ScoreApps where AppID = 3")); // the database refuses the mark

    // The slot is filled first and the mark then fails, so 501 is on show with no mark behind it.
    // The exception leaves the round before event 2 is polled.
    EXPECT_THROW(round(), DbError);
    EXPECT_EQ(slot(1).Num, 501) << "the slot shows the score it took";
    EXPECT_EQ(slot(1).state, DisplaySlot::State::Holding);
    EXPECT_EQ(slot(2).state, DisplaySlot::State::Empty) << "the round ended at the failure";
    EXPECT_TRUE(marks().isEmpty());

    MeetBuilder(*m_db).scoreApp(3, QStringLiteral("Lumivane"));
    // Event 1 is still holding, so this round only brings the score of event 2, which the failed
    // round never reached.
    roundAfter(RoundMs);
    EXPECT_EQ(row(2).comp, QStringLiteral("502"));
    // Once the hold of event 1 is over it is polled again. Its row has no mark yet, so the same
    // score comes out, and this time the mark is accepted.
    holdRunsOut();
    EXPECT_EQ(row(1), shows(501, "9.700", 0)) << "taken again, not lost";
    EXPECT_TRUE(marks().contains(score));
}

TEST_P(ScoreQueuePolling, AMarkTheDatabaseRefusesGivesBackOnlyItsOwnScore)
{
    // Event n has competitor 530 + n and its score at index n - 1 of both arrays, which the checks
    // below count on.
    const qint64 scores[] = {post(1, 531, 9.1), post(2, 532, 9.2), post(3, 533, 9.3)};
    const char* const shown[] = {"9.100", "9.200", "9.300"};
    // Each pass refuses the mark of another event. With refused = 2, the mark of 531 stands, 532
    // is shown without a mark and 533 is not reached.
    for (int refused = 1; refused <= 3; ++refused) {
        SCOPED_TRACE(refused);
        m_db->exec(QStringLiteral("delete from QueueDone"));
        // Deleting the marks is not enough: the running poller goes on counting those it knows
        // until restart, and would not take the three scores a second time.
        m_poller.restart();
        // Slots and rows of the pass before are wiped, so that the checks for empty ones below
        // speak of this pass alone.
        for (int event = 1; event <= 4; ++event) {
            slot(event) = DisplaySlot{};
            m_view.rows.at(event, 1) = {};
        }
        refuseMark(scores[refused - 1]);

        EXPECT_THROW(round(), DbError);
        // The range ends just before the refused score: none for 1, the first score for 2, the
        // first two for 3.
        EXPECT_EQ(marks(), QList<qint64>(scores, scores + refused - 1)) << "the marks before it stand";
        EXPECT_EQ(slot(refused).Num, 530 + refused) << "shown, to be taken again";
        EXPECT_EQ(slot(refused).state, DisplaySlot::State::Holding);
        for (int later = refused + 1; later <= 3; ++later) {
            EXPECT_EQ(slot(later).state, DisplaySlot::State::Empty) << "the round ended at the failure";
            EXPECT_TRUE(row(later).isEmpty());
        }

        acceptMarks();
        // The events after the refused one are taken now, while the refused one is still holding.
        // So all three are on show, although one of them has no mark yet.
        roundAfter(RoundMs);
        for (int event = 1; event <= 3; ++event)
            EXPECT_EQ(row(event).comp, QString::number(530 + event));
        // Counted from the failed round, this runs from 4 s to 68 s. The refused slot is released
        // at 60 s and takes its score again at 64 s. Slots filled at 4 s are released at 64 s and
        // cleared at 68 s, so only the refused score is left on show.
        holdRunsOut();
        EXPECT_EQ(row(refused), shows(530 + refused, shown[refused - 1], 0)) << "taken again";
        for (int other = 1; other <= 3; ++other) {
            if (other != refused) {
                EXPECT_TRUE(row(other).isEmpty()) << other << " was not taken twice";
            }
        }
        EXPECT_EQ(marks(), QList<qint64>(std::begin(scores), std::end(scores)));
    }
}

TEST_P(ScoreQueuePolling, AFailureAfterAMarkKeepsTheMark)
{
    const qint64 score = post(1, 511, 9.1);
    m_view.ncaa = true;
    m_db->exec(QStringLiteral("drop table Gymnasts")); // fails the team lookup after the score is taken

    // The mark is written before the team is looked up. When the lookup throws, the score is
    // therefore already taken for good, unlike a score whose own mark failed.
    EXPECT_THROW(round(), DbError);
    EXPECT_EQ(slot(1).Num, 511);
    EXPECT_EQ(marks(), (QList<qint64>{score}));

    // Without NCAA mode the missing table is not needed, so the rounds run to their end. The slot
    // is released and polled again, and the mark keeps 511 from coming back.
    m_view.ncaa = false;
    holdRunsOut();
    EXPECT_TRUE(row(1).isEmpty()) << "not taken a second time";
    EXPECT_EQ(marks(), (QList<qint64>{score}));
}

TEST_P(ScoreQueuePolling, ScoresPostedDuringARoundAreTakenInIt)
{
    post(1, 521, 9.1);
    post(2, 522, 9.2);
    const auto scoring = m_scratch->open(); // the scoring program's own connection
    // The extra score is inserted through a second connection after the round has begun, while the
    // view is being asked about event 1. Event 3 had nothing queued when the round started.
    m_view.whileAsked = [&](int event, int) {
        if (event != 1)
            return;
        m_view.whileAsked = nullptr;
        RowInserter(*scoring).insert(
            QStringLiteral("ScoreQueue"),
            {QStringLiteral("MeetID"), QStringLiteral("EventID"), QStringLiteral("Event"), QStringLiteral("Session"),
             QStringLiteral("DT"), QStringLiteral("Num")},
            {1, 1, 3, QStringLiteral("1"), SqlDialect::timestampText(QDateTime(QDate(2025, 3, 2), QTime(9, 0))), 523});
    };
    round();
    EXPECT_EQ(row(1).comp, QStringLiteral("521"));
    EXPECT_EQ(row(2).comp, QStringLiteral("522"));
    EXPECT_EQ(row(3).comp, QStringLiteral("523"));
    EXPECT_EQ(marks().size(), 3);
}

TEST_P(ScoreQueuePolling, ABacklogOfHundredsOfScoresComesOutOldestFirst)
{
    // More unmarked rows than an event lists by key: it is polled with its filter.
    constexpr int Backlog = 600;
    const QDateTime noon(QDate(2025, 3, 1), QTime(12, 0));
    for (int i = 0; i < Backlog; ++i)
        postAt(noon.addSecs(-i), 1, 1000 + i, 9.0); // each posted earlier than the one before
    const qint64 other = post(2, 999, 9.5);
    round();
    // Competitor 1000 + i is stamped i seconds before noon, so the last one posted, 1599, is the
    // oldest. With it on show, 599 of the 600 are waiting.
    EXPECT_EQ(row(1), shows(1000 + Backlog - 1, "9.000", Backlog - 1));
    EXPECT_EQ(row(2), shows(999, "9.500", 0));
    // This deletes 1598, which is next in line. The poller must go on to 1597, and 600 less two
    // taken and one deleted leaves 597 waiting.
    m_db->exec(QStringLiteral("delete from ScoreQueue where Num = ?"), {1000 + Backlog - 2});
    holdRunsOut();
    EXPECT_EQ(row(1), shows(1000 + Backlog - 3, "9.000", Backlog - 3)) << "the deleted row is skipped";
    EXPECT_TRUE(marks().contains(other));
}

TEST_P(ScoreQueuePolling, RoundsFollowWhatOtherConnectionsDoToTheQueueBetweenRounds)
{
    const qint64 first = post(1, 801, 9.1);
    post(1, 802, 9.2);
    const qint64 deleted = post(1, 803, 9.3);
    post(2, 811, 9.4);
    const qint64 markedElsewhere = post(2, 812, 9.5);
    const qint64 unmarked = post(3, 821, 9.6);
    round();
    ASSERT_EQ(row(1), shows(801, "9.100", 2));
    ASSERT_EQ(row(2), shows(811, "9.400", 1));
    ASSERT_EQ(row(3), shows(821, "9.600", 0));

    // Three changes behind the poller's back: waiting row 803 is deleted, waiting row 812 gets
    // this program's mark, and the marks of 801 and 821, both taken already, are removed.
    const auto other = m_scratch->open();
    other->exec(QStringLiteral("delete from ScoreQueue where DataID = ?"), {deleted});
    other->exec(QStringLiteral("insert into QueueDone (AppID, DataID) values (3, ?)"), {markedElsewhere});
    other->exec(QStringLiteral("delete from QueueDone where DataID in (?, ?)"), {first, unmarked});
    holdRunsOut();
    EXPECT_EQ(row(1), shows(802, "9.200", 0)) << "the deleted row is not waiting";
    EXPECT_TRUE(row(2).isEmpty()) << "the row marked by another connection is not taken";
    EXPECT_TRUE(row(3).isEmpty()) << "a mark deleted while the generator runs still counts";
    // 801 is older than 802 and has no mark in the database any more, yet it does not come back,
    // because the running poller still counts it as taken.
    holdRunsOut();
    EXPECT_TRUE(row(1).isEmpty());

    // After restart the marks are judged by the database alone. Of the five rows 802 and 812 are
    // marked and 803 is gone, which leaves 801 and 821 to come out again.
    m_poller.restart();
    roundAfter(RoundMs);
    EXPECT_EQ(row(1), shows(801, "9.100", 0)) << "after Start, rows whose marks were deleted come out again";
    EXPECT_EQ(row(3), shows(821, "9.600", 0));
    EXPECT_TRUE(row(2).isEmpty());
}

TEST_P(ScoreQueuePolling, ARowCommittedAfterRowsWithHigherKeysIsStillTaken)
{
    if (GetParam() == SqlEngine::Sqlite)
        GTEST_SKIP() << "SQLite writers take turns: rows become visible in the order of their keys";
    const auto slowScoringPc = m_scratch->open();
    // The insert below draws its key at once, but other connections cannot see the row before the
    // commit. To the poller it is a missing key below that of 902.
    slowScoringPc->beginTransaction();
    RowInserter(*slowScoringPc)
        .insert(
            QStringLiteral("ScoreQueue"),
            {QStringLiteral("MeetID"), QStringLiteral("EventID"), QStringLiteral("Event"), QStringLiteral("Session"),
             QStringLiteral("DT"), QStringLiteral("Num")},
            {1, 1, 1, QStringLiteral("1"), SqlDialect::timestampText(QDateTime(QDate(2025, 3, 1), QTime(8, 0))), 901});
    post(1, 902, 9.2); // a higher key, committed first
    round();
    EXPECT_EQ(row(1).comp, QStringLiteral("902"));
    // Two hold times pass with the transaction still open: 902 comes off and more than thirty
    // rounds find nothing. The missing key has to stay on the list of keys to read all that time,
    // or 901 would be lost.
    holdRunsOut();
    holdRunsOut();
    EXPECT_TRUE(row(1).isEmpty());

    slowScoringPc->commit();
    roundAfter(RoundMs);
    // The slow insert names no score, which is why the text is 0.000.
    EXPECT_EQ(row(1), shows(901, "0.000", 0)) << "read although a row with a higher key was read before it";
}

TEST_P(ScoreQueuePolling, ARoundOnThePollingThreadIsAppliedInOneStep)
{
    post(1, 951, 9.1);
    post(2, 952, 9.2);
    PollingWorker worker;
    std::optional<RoundResult> finished;
    QObject::connect(&worker, &PollingWorker::roundFinished, [&](const RoundResult& result) { finished = result; });
    // The plan is made on this thread, and the worker gets nothing but the plan and a target to
    // connect to. It has no access to the slots or the window, so its result has to be applied
    // here.
    const RoundPlan plan = m_poller.nextPlan();
    ASSERT_TRUE(worker.runRound(m_scratch->target(), plan));
    EXPECT_FALSE(worker.runRound(m_scratch->target(), plan)) << "one round at a time";
    // The wait runs the event loop, so the finished signal can arrive; it gives up after ten
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.has_value(); }, 10000));
    EXPECT_TRUE(row(1).isEmpty()) << "nothing is shown before the result is applied";
    EXPECT_EQ(marks().size(), 2) << "the marks are written on the polling thread";

    // Applying the result is the step that fills the slots and the rows. The marks are in the
    // database before it.
    m_poller.apply(*finished);
    EXPECT_EQ(row(1), shows(951, "9.100", 0));
    EXPECT_EQ(row(2), shows(952, "9.200", 0));

    finished.reset();
    const DatabaseTarget missing = DatabaseTarget::sqliteFile(m_scratch->target().filePath + QStringLiteral(".gone"));
    // The worker accepts the round, since opening the database is tried on its own thread. The
    // failure travels in the result and is thrown when that is applied.
    ASSERT_TRUE(worker.runRound(missing, m_poller.nextPlan()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.has_value(); }, 10000));
    EXPECT_THROW(m_poller.apply(*finished), DbError) << "a connection the thread cannot open is the round's failure";
}

TEST_P(ScoreQueuePolling, RowsWithNullsAreShownAsFarAsTheyGo)
{
    // Num, Score, the names and the level are left null. The row must still be taken and marked,
    // with 0 for the numbers and empty texts, or it would stay at the head of the queue.
    m_db->exec(QStringLiteral("insert into ScoreQueue (MeetID, EventID, Event, Session, DT) values (1, 1, 1, '1', ?)"),
               {SqlDialect::timestampText(QDateTime(QDate(2025, 3, 1), QTime(8, 0)))});
    post(2, 602, 9.25);
    round();
    EXPECT_EQ(row(1), shows(0, "0.000", 0));
    EXPECT_TRUE(slot(1).FName.isEmpty());
    EXPECT_TRUE(slot(1).Level.isEmpty());
    EXPECT_EQ(row(2), shows(602, "9.250", 0));
    EXPECT_EQ(marks().size(), 2);
}

TEST_P(ScoreQueuePolling, SecondGeneratorIsLeftAloneWhileDualIsOff)
{
    const qint64 men = post(1, 701, 13.5, QStringLiteral("3"), 2);
    m_view.sessionTexts[1] = {QStringLiteral("3")};
    // The slot of generator 2 is given a hold that ended long ago. If rounds touched that
    // generator at all, the first one would release it.
    slot(2, 2).state = DisplaySlot::State::Holding;
    slot(2, 2).holdUntil = 5; // long over, but nobody releases it
    slot(2, 2).Num = 77;

    round();
    holdRunsOut();
    EXPECT_EQ(slot(2, 2).state, DisplaySlot::State::Holding);
    EXPECT_EQ(slot(2, 2).Num, 77);
    EXPECT_EQ(slot(1, 2).state, DisplaySlot::State::Empty);
    EXPECT_FALSE(marks().contains(men));
    for (const auto& written : m_view.written)
        EXPECT_EQ(written.generator, 1);

    m_view.dual = true;
    // One round with the second generator on does both things: it takes the score waiting at event
    // 1 and, in the release pass, frees the stale hold. That slot is not polled until the round
    // after.
    roundAfter(RoundMs);
    EXPECT_EQ(row(1, 2), shows(701, "13.500", 0));
    EXPECT_EQ(slot(2, 2).state, DisplaySlot::State::HeldOver);
    EXPECT_EQ(slot(6, 2).state, DisplaySlot::State::Empty) << "six events polled";
}

TEST_P(ScoreQueuePolling, GeneratorsSharingASessionNeverTakeTheSameScore)
{
    const qint64 shared = post(2, 721, 9.1, QStringLiteral("2"));
    const qint64 first = post(2, 722, 9.2, QStringLiteral("1"));
    const qint64 second = post(2, 723, 9.3, QStringLiteral("3"));
    m_view.dual = true;
    // Both generators now poll the same events, and session "2" belongs to both, so 721 is a
    // candidate for either one.
    m_view.selected.generators[1] = GeneratorChoice{1, 4};
    m_view.sessionTexts[0] = {QStringLiteral("1"), QStringLiteral("2")};
    m_view.sessionTexts[1] = {QStringLiteral("3"), QStringLiteral("2")};

    // Generator 1 comes first and takes 721, the oldest of its sessions. Generator 2 finds that
    // row gone and takes 723, while 722 is left waiting for generator 1 alone.
    round();
    EXPECT_EQ(row(2, 1), shows(721, "9.100", 1));
    EXPECT_EQ(row(2, 2), shows(723, "9.300", 0)) << "the shared score went to generator 1";
    EXPECT_EQ(marks(), (QList<qint64>{shared, second}));
    holdRunsOut();
    EXPECT_EQ(row(2, 1), shows(722, "9.200", 0));
    EXPECT_TRUE(row(2, 2).isEmpty());
    // The marks are listed by key and not by when they were written, so the one for 722 comes
    // between the other two.
    EXPECT_EQ(marks(), (QList<qint64>{shared, first, second}));
}

TEST_P(ScoreQueuePolling, GroupsClaimingMoreThanSixEventsArePolledAsSix)
{
    post(6, 801, 9.0, QStringLiteral("3"), 2);
    const qint64 beyond = post(7, 802, 9.0, QStringLiteral("3"), 2);
    // The group claims nine events but a generator has six. Event 6 is the last one polled, and
    // the score of event 7 stays in the queue without a mark.
    m_view.selected.generators[0] = GeneratorChoice{2, 9};
    round();
    EXPECT_EQ(row(6).comp, QStringLiteral("801"));
    EXPECT_FALSE(marks().contains(beyond));

    // A negative count means no events at all. Event 6 is then neither polled nor released, and
    // still holds long after its time is up.
    m_view.selected.generators[0] = GeneratorChoice{2, -4};
    holdRunsOut();
    EXPECT_EQ(slot(6).state, DisplaySlot::State::Holding) << "no events, nothing polled or released";
}

TEST_P(ScoreQueuePolling, NcaaModeMarksTheTeamOfTheGymnastShown)
{
    MeetBuilder(*m_db)
        .level(1, QStringLiteral("4"))
        .gym(7, QStringLiteral("North"))
        .gym(8, QStringLiteral("South"))
        .gymnast(1, 11, 7, 1, QStringLiteral("4"), QStringLiteral("1"),
                 {{QStringLiteral("Team1"), QStringLiteral("A")}})
        .gymnast(1, 12, 8, 1, QStringLiteral("4"), QStringLiteral("1"));
    m_liveScores.eventTeamCounts = {4, 0};
    m_view.ncaa = true;

    post(1, 11, 9.1);
    post(2, 12, 9.2); // no team: shown, no mark
    post(3, 13, 9.3); // no gymnast row
    round();
    EXPECT_EQ(m_liveScores.eventTeams.at(1, 1).GymID, 7);
    EXPECT_EQ(m_liveScores.eventTeams.at(2, 1).GymID, -1);
    EXPECT_EQ(row(2).comp, QStringLiteral("12"));
    EXPECT_EQ(m_liveScores.eventTeams.at(3, 1).GymID, -1);

    post(4, 11, 9.4);
    roundAfter(RoundMs);
    EXPECT_EQ(m_liveScores.eventTeams.at(1, 1).GymID, -1);
    EXPECT_EQ(m_liveScores.eventTeams.at(4, 1).GymID, 7);

    m_view.ncaa = false;
    post(1, 11, 9.5);
    holdRunsOut();
    EXPECT_EQ(row(1).score, QStringLiteral("9.500"));
    EXPECT_EQ(m_liveScores.eventTeams.at(1, 1).GymID, -1) << "no marking outside NCAA mode";
}

// Each test runs on every engine that testEngines() returns, with the name of the engine as the
// last part of the test name.
INSTANTIATE_TEST_SUITE_P(Engines, ScoreQueuePolling, ::testing::ValuesIn(testEngines()), engineTestName);
