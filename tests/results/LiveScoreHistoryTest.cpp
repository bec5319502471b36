// The scores each event has put on the boards since Start, as the spectators' page lists
// them: in the order shown, each once, the newest on the board while its slot holds it.
#include "results/LiveScoreHistory.h"

#include "core/LiveScoreState.h"

#include <gtest/gtest.h>

using namespace lumivane;

namespace {

void show(LiveScoreState& state, int event, int num, const QString& last, double score, int minute)
{
    DisplaySlot& slot = state.displaySlots.at(event, 1);
    slot.Num = num;
    slot.FName = QStringLiteral("Kim");
    slot.LName = last;
    slot.Score = score;
    slot.DT = QDateTime(QDate(2026, 3, 7), QTime(10, minute));
    slot.state = DisplaySlot::State::Holding;
    slot.holdUntil = 5000;
}

QStringList namesOf(const QList<LiveScore>& scores)
{
    QStringList names;
    for (const LiveScore& score : scores)
        names << QStringLiteral("%1 %2").arg(score.num).arg(score.name);
    return names;
}

} // namespace

TEST(LiveScoreHistory, ListsEachScoreShownOnceInTheOrderShown)
{
    LiveScoreState state;
    state.headings[0].NumEvents = 2;
    state.headings[0].EventNames = {QStringLiteral("VT"), QStringLiteral("UB")};
    LiveScoreHistory history;

    history.observe(state, 1);
    QList<LiveEvent> events = history.events(state, 1);
    ASSERT_EQ(events.size(), 2);
    EXPECT_EQ(events[0].name, QStringLiteral("VT"));
    EXPECT_FALSE(events[0].now.has_value());
    EXPECT_TRUE(events[0].shown.isEmpty());

    show(state, 1, 101, QStringLiteral("Abel"), 9.5, 0);
    history.observe(state, 1);
    history.observe(state, 1); // a round that changed nothing
    state.displaySlots.at(1, 1).state = DisplaySlot::State::HeldOver;
    history.observe(state, 1); // the hold time is over; the score is still on the board
    events = history.events(state, 1);
    ASSERT_TRUE(events[0].now.has_value());
    EXPECT_EQ(events[0].now->name, QStringLiteral("K Abel"));
    EXPECT_EQ(events[0].now->score, 9.5);
    EXPECT_TRUE(events[0].shown.isEmpty());

    show(state, 1, 102, QStringLiteral("Berg"), 9.25, 1);
    history.observe(state, 1);
    show(state, 1, 101, QStringLiteral("Abel"), 9.5, 2); // the same again, queued anew: news
    history.observe(state, 1);
    events = history.events(state, 1);
    EXPECT_EQ(namesOf(events[0].shown), (QStringList{"101 K Abel", "102 K Berg"}));
    EXPECT_EQ(events[0].now->num, 101);
    EXPECT_FALSE(events[1].now.has_value()) << "bars showed nothing";

    for (int minute = 10; minute < 10 + LiveScoreHistory::Kept; ++minute) {
        show(state, 1, 200 + minute, QStringLiteral("Late"), 8.0, minute);
        history.observe(state, 1);
    }
    state.displaySlots.at(1, 1).state = DisplaySlot::State::Empty;
    events = history.events(state, 1);
    EXPECT_FALSE(events[0].now.has_value()) << "an empty slot shows nothing now";
    ASSERT_EQ(events[0].shown.size(), LiveScoreHistory::Kept);
    EXPECT_EQ(events[0].shown.first().num, 210) << "the oldest make way";
    EXPECT_EQ(events[0].shown.last().num, 210 + LiveScoreHistory::Kept - 1);

    history.clear();
    EXPECT_TRUE(history.events(state, 1)[0].shown.isEmpty());
}
