// Unit health on a fake clock, what of it goes into the venue log, and the screen the store
// keeps for the previews.
#include "units/UnitHealthStore.h"

#include "FakeClock.h"
#include "RecordingEventLog.h"

#include "units/UnitCommand.h"

#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

using State = UnitHealthStore::State;

// The smallest record the store can read: a command code and nothing else.
XmlRpcValue record(int code)
{
    XmlRpcValue value = XmlRpcValue::record();
    value.add(QStringLiteral("command"), code);
    return value;
}

// A countdown record also carries a status; the cases below use 1 for one that is on the screen
// and 0 for its end.
XmlRpcValue countdown(int status)
{
    XmlRpcValue value = record(CommandCode::Countdown);
    value.add(QStringLiteral("status"), status);
    return value;
}

// Wraps the records in an array in the given order, the form in which recordCheck gets what a unit
// was sent. The order matters when two records in one reply compete for the screen.
XmlRpcValue reply(std::initializer_list<XmlRpcValue> records)
{
    XmlRpcValue value = XmlRpcValue::array();
    for (const XmlRpcValue& item : records)
        value.append(item);
    return value;
}

// Reduces an array to its command codes in order, so a screen can be compared with a plain list.
// Each item must have a "command" member, because the result of member() is used unchecked.
std::vector<int> codes(const XmlRpcValue& records)
{
    std::vector<int> result;
    for (const XmlRpcValue& item : records.items())
        result.push_back(item.member(QStringLiteral("command"))->toInt());
    return result;
}

} // namespace

TEST(UnitHealthStore, StateFollowsTheSilenceMeasuredInTheUnitsOwnIntervals)
{
    // Each limit belongs to the worse state: at 3000 ms a unit is late from 6000, not 6001. Late
    // begins at two intervals, lost at five intervals or 15 s, whichever comes first. Lost takes
    // precedence: at 10000 ms two intervals would be 20 s, so such a unit goes from polling
    // straight to lost.
    const struct {
        qint64 silence;
        qint64 interval;
        State state;
    } cases[] = {
        {0, 3000, State::Polling},      {5999, 3000, State::Polling}, {6000, 3000, State::Late},
        {14999, 3000, State::Late},     {15000, 3000, State::Lost},   {1999, 1000, State::Polling},
        {2000, 1000, State::Late},      {5000, 1000, State::Lost},   // five intervals before 15 s
        {14999, 10000, State::Polling}, {15000, 10000, State::Lost}, // 15 s before two intervals
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnitHealthStore::stateAfter(c.silence, c.interval), c.state)
            << c.silence << " ms silent, polling every " << c.interval << " ms";
}

// Moves one clock past two units with different intervals. F1 polls at 0 and 1000 ms, which gives
// a measured 1000; A2 polls once at 1000 and is judged by the assumed interval. No call tells the
// store that time has passed: units() works out the states from the clock each time it is asked.
TEST(UnitHealthStore, MeasuresTheIntervalAndTurnsLateThenLost)
{
    FakeClock clock;
    UnitHealthStore store(clock);
    EXPECT_TRUE(store.units().empty());

    store.recordCheck(QStringLiteral("F1"), QStringLiteral("127.0.0.1"), reply({record(CommandCode::Nothing)}));
    ASSERT_EQ(store.units().size(), 1u);
    EXPECT_EQ(store.units()[0].intervalMs, UnitHealthStore::AssumedIntervalMs) << "one poll tells no interval";

    clock.advance(1000);
    store.recordCheck(QStringLiteral("F1"), QStringLiteral("127.0.0.1"), reply({record(CommandCode::Nothing)}));
    store.recordCheck(QStringLiteral("A2"), QStringLiteral("127.0.0.3"), reply({record(CommandCode::Nothing)}));
    clock.advance(1500);
    const std::vector<UnitHealthStore::Unit> units = store.units();
    ASSERT_EQ(units.size(), 2u);
    // The list is ordered by ID, not by arrival: A2 comes first although F1 was heard before it.
    // The indexes below depend on that.
    EXPECT_EQ(units[0].unitId, QStringLiteral("A2"));
    EXPECT_EQ(units[0].state, State::Polling);
    EXPECT_EQ(units[1].unitId, QStringLiteral("F1"));
    EXPECT_EQ(units[1].address, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(units[1].intervalMs, 1000);
    EXPECT_EQ(units[1].sinceLastPollMs, 1500);
    EXPECT_EQ(units[1].state, State::Polling);

    // The clock is at 3000, F1 silent for 2000 ms: two of its intervals.
    clock.advance(500);
    EXPECT_EQ(store.units()[1].state, State::Late);
    // Now at 6000 both have been silent for 5000 ms. That is five intervals for F1 but less than
    // two of the assumed 3000 for A2, so the same silence gives different states.
    clock.advance(3000);
    EXPECT_EQ(store.units()[1].state, State::Lost);
    EXPECT_EQ(store.units()[0].state, State::Polling) << "A2 polled once: 3 s assumed";
    clock.advance(1000);
    EXPECT_EQ(store.units()[0].state, State::Late);
}

TEST(UnitHealthStore, KeepsTheScreenAUnitShowsWithoutTakingAnything)
{
    const XmlRpcValue nothing = reply({record(CommandCode::Nothing)});
    // The replies are fed in order and `screen` is what remains. Live scores and a held screen are
    // kept side by side and returned with the live scores first, whichever came first in the
    // reply. A new held screen replaces the former one, while a reply of Nothing changes nothing.
    // Countdown status 0 removes a countdown only, so a unit showing 1019 keeps it.
    const struct {
        const char* name;
        std::vector<XmlRpcValue> replies;
        std::vector<int> screen;
    } cases[] = {
        {"never more than 1001", {nothing, nothing}, {}},
        {"live scores", {reply({record(CommandCode::LiveScores)}), nothing}, {1018}},
        {"results held over the live scores",
         {reply({record(CommandCode::Results), record(CommandCode::LiveScores)}),
          reply({record(CommandCode::LiveScores)})},
         {1018, 1022}},
        {"a clear drops both",
         {reply({record(CommandCode::Results), record(CommandCode::LiveScores)}),
          reply({record(CommandCode::ClearGraphics)})},
         {}},
        {"an ad-cycle restart drops both",
         {reply({record(CommandCode::ShowGraphic)}), reply({record(CommandCode::RestartAdCycle)})},
         {}},
        {"a countdown ends with status 0", {reply({countdown(1)}), reply({countdown(0)})}, {}},
        {"status 0 leaves another screen", {reply({record(CommandCode::NCAAEvent)}), reply({countdown(0)})}, {1019}},
        {"the latest held screen wins", {reply({countdown(1), record(CommandCode::Results)})}, {1022}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeClock clock;
        UnitHealthStore store(clock);
        for (const XmlRpcValue& each : c.replies)
            store.recordCheck(QStringLiteral("F1"), QStringLiteral("127.0.0.1"), each);
        EXPECT_EQ(codes(store.screenOf(QStringLiteral("F1"))), c.screen);
        // An ID the store does not know gives an empty array rather than an error.
        EXPECT_TRUE(store.screenOf(QStringLiteral("f1")).items().empty()) << "unit IDs compare exactly";
    }
}

TEST(UnitHealthStore, ForgetsTheUnitSilentLongestBeyondItsCapacity)
{
    FakeClock clock;
    UnitHealthStore store(clock);
    // Fills the store exactly to its capacity. The millisecond between polls gives each unit a
    // different silence, so which one is oldest is never a tie: U0 first, then U1.
    for (std::size_t unit = 0; unit < UnitHealthStore::MaxUnits; ++unit) {
        store.recordCheck(QStringLiteral("U%1").arg(unit), QStringLiteral("127.0.0.1"), reply({record(1001)}));
        clock.advance(1);
    }
    // U0 is already known, so this poll takes no new place and removes nobody; it only makes U1
    // the oldest. The new ID after it is the one that exceeds the capacity.
    store.recordCheck(QStringLiteral("U0"), QStringLiteral("127.0.0.1"), reply({record(1001)}));
    store.recordCheck(QStringLiteral("new"), QStringLiteral("127.0.0.1"), reply({record(1001)}));

    const std::vector<UnitHealthStore::Unit> units = store.units();
    EXPECT_EQ(units.size(), UnitHealthStore::MaxUnits);
    const auto known = [&](const QString& unitId) {
        return std::any_of(units.begin(), units.end(), [&](const auto& unit) { return unit.unitId == unitId; });
    };
    EXPECT_TRUE(known(QStringLiteral("new")));
    EXPECT_TRUE(known(QStringLiteral("U0"))) << "it polled again";
    EXPECT_FALSE(known(QStringLiteral("U1"))) << "silent longest";
}

// Follows one ID over three addresses and compares the whole list after each step. An address that
// has stopped polling on time counts as moved when the same ID has polled elsewhere since, and as
// late or lost when it has not.
TEST(UnitHealthStore, KeepsEachAddressOfAUnitIdApartAndTellsAMoveFromASharedId)
{
    FakeClock clock;
    UnitHealthStore store(clock);
    const auto poll = [&](const char* unitId, const char* address, const XmlRpcValue& records) {
        store.recordCheck(QString::fromLatin1(unitId), QString::fromLatin1(address), records);
    };
    // Writes each unit as "ID address state interval others". The last part is empty when no other
    // address is polling, and trimmed() removes the space that is then left at the end.
    const auto lines = [&] {
        std::vector<std::string> text;
        for (const UnitHealthStore::Unit& unit : store.units())
            text.push_back((unit.unitId + QLatin1Char(' ') + unit.address + QLatin1Char(' ')
                            + UnitHealthStore::stateName(unit.state) + QLatin1Char(' ')
                            + QString::number(unit.intervalMs) + QLatin1Char(' ')
                            + unit.alsoPollingFrom.join(QLatin1Char(',')))
                               .trimmed()
                               .toStdString());
        return text;
    };
    using Lines = std::vector<std::string>;

    poll("F1", "127.0.0.2", reply({record(CommandCode::LiveScores)}));
    clock.advance(3000);
    poll("F1", "127.0.0.2", reply({record(CommandCode::Nothing)}));
    // Someone else calls twice as F1: F1's own line keeps its address and interval.
    clock.advance(1);
    poll("F1", "127.0.0.66", reply({record(CommandCode::Results)}));
    // The second call comes in the same millisecond, yet the expected interval is 1: it does not
    // become 0, with which any silence at all would count as lost.
    poll("F1", "127.0.0.66", reply({record(CommandCode::Nothing)}));
    EXPECT_EQ(lines(), Lines({"F1 127.0.0.2 polling 3000 127.0.0.66", "F1 127.0.0.66 polling 1 127.0.0.2"}));
    EXPECT_EQ(codes(store.screenOf(QStringLiteral("F1"))), std::vector<int>({1022})) << "the address heard last";

    clock.advance(100); // the stranger is silent: lost, until F1 polls after it
    // 100 ms is far more than five intervals of 1 ms, so the second address is lost and also
    // disappears from the others of the first line. It is not "moved" yet, because F1's last poll,
    // at 3000, came before its own at 3001.
    EXPECT_EQ(lines(), Lines({"F1 127.0.0.2 polling 3000", "F1 127.0.0.66 lost 1"}));
    clock.advance(2899);
    // At 6000 F1 polls again, later than the lost address did, and that alone turns lost into
    // moved.
    poll("F1", "127.0.0.2", reply({record(CommandCode::Nothing)}));
    EXPECT_EQ(lines(), Lines({"F1 127.0.0.2 polling 3000", "F1 127.0.0.66 moved 1"}));
    // Each address keeps a screen of its own: the Results sent to the other one have not replaced
    // the live scores of this one, which is again the last heard.
    EXPECT_EQ(codes(store.screenOf(QStringLiteral("F1"))), std::vector<int>({1018}));

    // F1 really moves: its old line is moved, not lost, once it is no longer on time.
    clock.advance(3000);
    poll("F1", "127.0.0.3", reply({record(CommandCode::Nothing)}));
    // At 9000 the old address has been silent for 3000 ms, still within two intervals, so for now
    // both count as polling and name each other. The new one shows the assumed 3000. The moved
    // line names no others, although two are polling.
    EXPECT_EQ(lines(), Lines({"F1 127.0.0.2 polling 3000 127.0.0.3", "F1 127.0.0.3 polling 3000 127.0.0.2",
                              "F1 127.0.0.66 moved 1"}));
    clock.advance(3000);
    poll("F1", "127.0.0.3", reply({record(CommandCode::Nothing)}));
    // At 12000 the old address reaches 6000 ms of silence and would be late, but the new one has
    // polled since: moved takes the place of late as well as of lost.
    EXPECT_EQ(lines(), Lines({"F1 127.0.0.2 moved 3000", "F1 127.0.0.3 polling 3000", "F1 127.0.0.66 moved 1"}));
}

TEST(UnitHealthStore, KeepsOnlyUnitIds)
{
    FakeClock clock;
    UnitHealthStore store(clock);
    // Empty, blank, far too long, and with a control character: recordCheck drops such a call
    // without an error and without a line in the list.
    for (const QString& unitId :
         {QString(), QStringLiteral("  "), QString(60000, QLatin1Char('X')), QStringLiteral("F\x01")})
        store.recordCheck(unitId, QStringLiteral("127.0.0.1"), reply({record(CommandCode::Nothing)}));
    EXPECT_TRUE(store.units().empty());
}

// Polls and looks alternate on a fake clock, and the log must hold the changes only. A unit that
// stays late or lost is looked at many times but recorded once for each state.
TEST(UnitHealthStore, RecordsEachChangeOfAUnitOnceNeverAPoll)
{
    FakeClock clock;
    RecordingEventLog log;
    UnitHealthStore store(clock);
    store.recordTo(log);
    const auto poll = [&] {
        store.recordCheck(QStringLiteral("F1"), QStringLiteral("127.0.0.2"), reply({record(CommandCode::Nothing)}));
        store.recordLateAndLost();
    };
    // Polls every second, looked at every half second as the window does every second.
    const auto pass = [&](qint64 ms) {
        // Steps of 500 ms divide the limits of 2000 and 5000 evenly, so a look falls exactly on
        // each of them and silentMs can be compared as an exact number.
        for (; ms > 0; ms -= 500) {
            clock.advance(500);
            store.recordLateAndLost();
        }
    };
    // Polls at 0, 1000, 2000, 3000 and 4000; the clock ends at 5000 with the unit silent for one
    // second. Five polls and ten more looks leave a single record.
    for (int second = 0; second < 5; ++second) {
        poll();
        pass(1000);
    }
    EXPECT_EQ(log.kinds(), QStringList{"unit.first-seen"});
    // From 5000 to 14000, with the last poll at 4000: late is recorded at 6000 and lost at 9000.
    // The poll at 14000 ends a silence of 10000 ms and is recorded as back; the next one, at
    // 15000, adds nothing.
    pass(9000); // silent for 10 s: late after 2, lost after 5
    poll();
    pass(1000);
    poll();

    // An ASSERT, because the checks below read the records by index.
    ASSERT_EQ(log.kinds(), (QStringList{"unit.first-seen", "unit.late", "unit.lost", "unit.back"}));
    const auto fields = [&](int i) { return log.records[i].fields; };
    // No intervalMs here: the first poll has no earlier one to measure from.
    EXPECT_EQ(fields(0), (QJsonObject{{"unit", "F1"}, {"address", "127.0.0.2"}}));
    EXPECT_EQ(fields(1),
              (QJsonObject{{"unit", "F1"}, {"address", "127.0.0.2"}, {"intervalMs", 1000}, {"silentMs", 2000}}));
    EXPECT_EQ(fields(2),
              (QJsonObject{{"unit", "F1"}, {"address", "127.0.0.2"}, {"intervalMs", 1000}, {"silentMs", 5000}}));
    EXPECT_EQ(fields(3),
              (QJsonObject{{"unit", "F1"}, {"address", "127.0.0.2"}, {"intervalMs", 1000}, {"silentMs", 10000}}))
        << "back: the interval before the silence, and how long that lasted";

    // Another address under the same ID is a unit of its own; one that polled once is
    // measured on the assumed interval and says no interval of its own.
    store.recordCheck(QStringLiteral("F1"), QStringLiteral("127.0.0.3"), reply({record(CommandCode::Nothing)}));
    // Two assumed intervals, so the last look of this pass falls exactly on the moment the new
    // address becomes late.
    pass(UnitHealthStore::AssumedIntervalMs * 2);
    // Picks out the new address, because the first one falls silent during the same pass and what
    // is recorded of it does not matter here.
    QList<RecordingEventLog::Record> other;
    for (const RecordingEventLog::Record& each : std::as_const(log.records))
        if (each.fields.value("address") == QStringLiteral("127.0.0.3"))
            other << each;
    ASSERT_EQ(other.size(), 2);
    EXPECT_EQ(other[0].kind, QStringLiteral("unit.first-seen"));
    EXPECT_EQ(other[1].kind, QStringLiteral("unit.late"));
    EXPECT_EQ(other[1].fields, (QJsonObject{{"unit", "F1"}, {"address", "127.0.0.3"}, {"silentMs", 6000}}));
}
