// The command queue's bounds: what an ID that is gone, or was never a unit, may hold, and
// that the units that are there still get every command, in order; what the venue log
// learns of them.
#include "units/UnitCommandQueue.h"

#include "FakeClock.h"
#include "RecordingEventLog.h"

#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

constexpr qint64 Minute = 60 * 1000;

std::string codes(const std::vector<UnitCommand>& commands)
{
    std::string text;
    for (const UnitCommand& command : commands)
        text += (text.empty() ? "" : " ") + std::to_string(command.Command);
    return text;
}

} // namespace

TEST(UnitCommandQueue, ForgetsOnlyIdsThatAreGoneForFiveMinutes)
{
    const struct {
        const char* name;
        qint64 away;           // ms between the commands for B2 and the next queueing
        bool b2StillConnected; // B2 is on a connection line at the next queueing
        const char* b2Gets;    // what B2 then receives when it calls
    } cases[] = {
        {"connected, however long", 60 * Minute, true, "1007 1022"},
        {"gone, back within the time", 4 * Minute, false, "1007 1022"},
        {"gone for five minutes", 5 * Minute, false, ""},
    };
    for (const auto& c : cases) {
        FakeClock clock;
        UnitCommandQueue queue(clock);
        queue.queue(1007, {}, {}, {QStringLiteral("F1"), QStringLiteral("B2")});
        queue.queue(1022, QStringLiteral("B2"), {}, {QStringLiteral("F1")});
        clock.advance(c.away);
        QStringList lines = {QStringLiteral("F1")};
        if (c.b2StillConnected)
            lines.append(QStringLiteral("B2"));
        queue.queue(1021, QStringLiteral("F1"), {}, lines);
        EXPECT_EQ(codes(queue.takeFor(QStringLiteral("B2"))), c.b2Gets) << c.name;
        EXPECT_EQ(codes(queue.takeFor(QStringLiteral("F1"))), "1007 1021") << c.name;
    }
}

TEST(UnitCommandQueue, AClientInventingIdsCannotMakeItGrow)
{
    FakeClock clock;
    UnitCommandQueue queue(clock);
    // Two real units poll now and then; a third connection calls under a new ID before
    // every countdown tick, and 200 more connections that never called sit on the list.
    QStringList idle;
    for (int i = 0; i < 200; ++i)
        idle.append(QString());
    std::string f1Received;
    for (int tick = 0; tick < 2000; ++tick) {
        const QStringList lines =
            QStringList{QStringLiteral("F1"), QStringLiteral("A2"), QStringLiteral("X%1").arg(tick)} + idle;
        queue.queue(1021, {}, {}, lines);
        queue.queue(tick % 2 ? 1007 : 1004, {}, {}, lines);
        if (tick % 50 == 49) {
            f1Received += codes(queue.takeFor(QStringLiteral("F1"))) + ";";
            queue.takeFor(QStringLiteral("A2"));
        }
        EXPECT_LE(queue.unitCount(), 5 * 60 + 3) << "tick " << tick;
        clock.advance(1000);
    }
    std::string everyFiftyTicks;
    for (int poll = 0; poll < 40; ++poll)
        everyFiftyTicks += "1021 1004 1007;";
    EXPECT_EQ(f1Received, everyFiftyTicks);

    // Without the clock moving, the number of IDs is capped; the connected units keep theirs.
    for (int i = 0; i < 3 * UnitCommandQueue::MaxUnitIds; ++i)
        queue.queue(1007, {}, {}, {QStringLiteral("F1"), QStringLiteral("Y%1").arg(i)});
    EXPECT_LE(queue.unitCount(), UnitCommandQueue::MaxUnitIds);
    EXPECT_EQ(codes(queue.takeFor(QStringLiteral("F1"))), "1007");
}

TEST(UnitCommandQueue, KeepsEachUnitsOrderAndTheOverallOrder)
{
    UnitCommandQueue queue;
    const QStringList lines = {QStringLiteral("F1"), QStringLiteral("A2")};
    queue.queue(1021, {}, {}, lines);
    queue.queue(1003, QStringLiteral("A2"), QStringLiteral("a.BMP"), lines);
    queue.queue(1007, {}, {}, lines);
    queue.queue(1021, {}, {}, lines); // waits for both already
    std::string overall;
    for (const UnitCommand& command : queue.pending())
        overall += command.UnitID.toStdString() + ":" + std::to_string(command.Command) + " ";
    EXPECT_EQ(overall, "F1:1021 A2:1021 A2:1003 F1:1007 A2:1007 ");
    EXPECT_EQ(codes(queue.takeFor(QStringLiteral("A2"))), "1021 1003 1007");
    EXPECT_EQ(codes(queue.takeFor(QStringLiteral("a2"))), "") << "IDs are compared exactly";
    EXPECT_EQ(codes(queue.takeFor(QStringLiteral("F1"))), "1021 1007");
    EXPECT_EQ(queue.unitCount(), 0);
}

TEST(UnitCommandQueue, RecordsWhatItQueuesAndHowLongEachWaitedUntilTaken)
{
    FakeClock clock;
    RecordingEventLog log;
    UnitCommandQueue queue(clock);
    queue.recordTo(log);
    const QStringList lines = {QStringLiteral("F1"), QStringLiteral("A2")};
    queue.queue(1021, {}, {}, lines);
    clock.advance(1500);
    queue.queue(1003, QStringLiteral("A2"), QStringLiteral("a.BMP"), lines);
    queue.queue(1021, {}, {}, lines); // waits for both already: nothing queued
    clock.advance(2000);
    queue.takeFor(QStringLiteral("A2"), QStringLiteral("127.0.0.3"));
    clock.advance(250);
    queue.takeFor(QStringLiteral("F1"), QStringLiteral("127.0.0.2"));
    queue.takeFor(QStringLiteral("F1"), QStringLiteral("127.0.0.2")); // nothing left: nothing delivered

    QList<QJsonObject> records;
    for (const RecordingEventLog::Record& record : std::as_const(log.records)) {
        QJsonObject fields = record.fields;
        fields.insert(QStringLiteral("kind"), record.kind);
        records << fields;
    }
    const QList<QJsonObject> expected = {
        {{"kind", "command.queued"}, {"unit", "F1"}, {"command", 1021}},
        {{"kind", "command.queued"}, {"unit", "A2"}, {"command", 1021}},
        {{"kind", "command.queued"}, {"unit", "A2"}, {"command", 1003}, {"file", "a.BMP"}},
        {{"kind", "command.delivered"},
         {"unit", "A2"},
         {"address", "127.0.0.3"},
         {"command", 1021},
         {"waitedMs", 3500}},
        {{"kind", "command.delivered"},
         {"unit", "A2"},
         {"address", "127.0.0.3"},
         {"command", 1003},
         {"waitedMs", 2000}},
        {{"kind", "command.delivered"},
         {"unit", "F1"},
         {"address", "127.0.0.2"},
         {"command", 1021},
         {"waitedMs", 3750}},
    };
    EXPECT_EQ(records, expected);
}
