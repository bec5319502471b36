// "check" on the main thread: what each unit receives in each generator state, the records
// of every command code, the duplicate rule and the connected-units lines.
#include "UnitTestSupport.h"

#include "units/DisplayCommands.h"
#include "units/XmlRpcReader.h"
#include "units/XmlRpcWriter.h"

#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Drives the desk directly, without sockets. connectUnit plays a connection and its first call,
// commands fills the queue, and check or codes makes one further call and turns the reply into
// text that can be compared.
class CheckReply : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The four events of the first group, in the order in which its scores must appear in a
        // live-scores record.
        setUpGenerators(
            state, {QStringLiteral("Vault"), QStringLiteral("Bars"), QStringLiteral("Beam"), QStringLiteral("Floor")});
    }

    // The reply as a unit reads it: written, read back, described. Calls go out on the
    // connection opened last from the address.
    std::string check(const QString& address, const QString& unitId)
    {
        // The reply goes through the writer and the reader, so escaping and number formats are
        // tested along with the content. An address that was never connected would give connection
        // 0, a number connectUnit does not hand out.
        const XmlRpcValue reply = desk.check(m_connectionOf[address], address, unitId);
        return describe(XmlRpcReader::readResponse(XmlRpcWriter::response(reply)).result);
    }

    // The command codes of a reply; a 1018 shows its number of club records: "1007 1018x2".
    std::string codes(const QString& address, const QString& unitId)
    {
        // This is a real call and not a look at the queue: commands it reports are delivered, and
        // a second call no longer finds them.
        std::string text;
        const XmlRpcValue reply = desk.check(m_connectionOf[address], address, unitId);
        for (const XmlRpcValue& record : reply.items()) {
            text += (text.empty() ? "" : " ") + std::to_string(record.member(QStringLiteral("command"))->toInt());
            // Only live scores carry clubdata, one entry per club. A dual meet therefore shows as
            // 1018x2 and a single one as 1018x1.
            if (const XmlRpcValue* clubs = record.member(QStringLiteral("clubdata")))
                text += "x" + std::to_string(clubs->items().size());
        }
        return text;
    }

    // Opens the connection before the first call, as a real unit does. With an empty ID no call is
    // made, which leaves a line without an ID. The first call would also take commands already
    // waiting for this ID, so tests queue after connecting.
    void connectUnit(const QString& address, const QString& unitId)
    {
        // Numbers start at 1 and are not reused. A second connection from the same address
        // replaces the first in this map, though the first stays open at the desk.
        m_connectionOf[address] = ++m_lastConnection;
        desk.connectionOpened(m_lastConnection, address);
        if (!unitId.isEmpty())
            desk.check(m_lastConnection, address, unitId);
    }

    void disconnect(const QString& address) { desk.connectionClosed(m_connectionOf[address], address); }

    SharedState state;
    FakeGenerator generator;
    // The desk and the commands work on the state and generator above, so those must be declared,
    // and thus built, first.
    DisplayUnitDesk desk{deskSources(state), generator};
    DisplayCommands commands{state.commandQueue, state.connectedUnits, state.settings};

private:
    std::map<QString, quint64> m_connectionOf;
    quint64 m_lastConnection = 0;
};

} // namespace

// Covers the choice of reply: waiting commands come first, then live scores if the generator runs,
// is not in NCAA mode, and the caller is the main unit. If neither applies, the reply is a single
// 1001.
TEST_F(CheckReply, FollowsTheGeneratorStateAndTheUnit)
{
    // mainUnit is the configured ID, where empty means that every unit counts as the main one, and
    // caller is the ID that polls. The comparison is exact, so f1 is not F1. In the last row a
    // command is queued for an empty ID, yet the caller gets 1001.
    const struct {
        const char* name;
        bool running;
        bool dual;
        bool ncaa;
        const char* mainUnit;
        const char* caller;
        bool clearQueued;
        const char* reply;
    } cases[] = {
        {"stopped, nothing queued", false, false, false, "F1", "F1", false, "1001"},
        {"stopped, queued command", false, false, false, "F1", "F1", true, "1007"},
        {"running single, main unit", true, false, false, "F1", "F1", false, "1018x1"},
        {"running single, main unit with a command", true, false, false, "F1", "F1", true, "1007 1018x1"},
        {"running dual, main unit", true, true, false, "F1", "F1", false, "1018x2"},
        {"running, other unit", true, false, false, "F1", "A2", false, "1001"},
        {"running, other unit with a command", true, false, false, "F1", "A2", true, "1007"},
        {"running, main unit ID compared exactly", true, false, false, "F1", "f1", false, "1001"},
        {"running, every unit is the main unit", true, false, false, "", "A2", false, "1018x1"},
        {"running, NCAA mode", true, false, true, "F1", "F1", false, "1001"},
        {"running, NCAA mode with a command", true, true, true, "", "F1", true, "1007"},
        {"empty ID", true, false, false, "", "", true, "1001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so a command left over from the case before would change
        // the next reply.
        state.commandQueue.clear();
        generator.running = c.running;
        generator.dual = c.dual;
        generator.ncaa = c.ncaa;
        const QString caller = QString::fromLatin1(c.caller);
        // Connected before the clear is queued, as queueing reaches connected units only. The
        // reply to this first call is not looked at.
        connectUnit(QStringLiteral("10.0.0.9"), caller);
        state.settings.UnitID = QString::fromLatin1(c.mainUnit);
        if (c.clearQueued)
            commands.queueClear(caller);
        EXPECT_EQ(codes(QStringLiteral("10.0.0.9"), caller), c.reply);
        // Removes the line again, so the next case starts with no unit connected although it uses
        // the same address.
        disconnect(QStringLiteral("10.0.0.9"));
    }
}

// An empty ID is answered, but it neither takes the command waiting under it nor changes the line
// of its connection.
TEST_F(CheckReply, AnEmptyIdChangesNothing)
{
    connectUnit(QStringLiteral("10.0.0.1"), QString());
    commands.queueClear(QString()); // one 1007 waits for the empty ID
    EXPECT_EQ(codes(QStringLiteral("10.0.0.1"), QString()), "1001");
    // The line still ends at the colon: the call added no ID.
    EXPECT_EQ(state.connectedUnits.line(0).toStdString(), "10.0.0.1:");
    EXPECT_EQ(state.commandQueue.pending().size(), 1u);
}

// Checks the whole live-scores record, including slots without a score, name shortening and a
// second club.
TEST_F(CheckReply, LiveScoresCarryEveryEventOfTheCapturedSettings)
{
    generator.running = true;
    // In each call the first number is the event and the second the group, so 3, 1 is Beam in the
    // first group and 1, 2 the first event of the second.
    holdScore(state, 1, 1, 101, QStringLiteral("John"), QStringLiteral("Smith"), 9.35);
    // A released score is still shown. The initial is taken as it stands, so ann Lee becomes a Lee
    // with a small letter.
    holdScore(state, 3, 1, 7, QStringLiteral("ann"), QStringLiteral("Lee"), 8.9, DisplaySlot::Released);
    // Without a first name there is no initial, but the space remains: the result is " Solo".
    holdScore(state, 1, 2, 55, QString(), QStringLiteral("Solo"), 12.5);
    // This first letter takes two QChars. The initial has to keep both, as half a pair would not
    // be a valid character.
    holdScore(state, 2, 2, 56, QStringLiteral("\U0001D4D0lba"), QStringLiteral("Wide"), 9.0);
    holdScore(state, 5, 1, 9, QStringLiteral("Not"), QStringLiteral("Shown"), 1.0); // beyond the group's events
    connectUnit(QStringLiteral("10.0.0.1"), QStringLiteral("F1"));

    // What an event without a score looks like: not flagged, number -1, no name and a score of 0.
    // The opening brace and the event name are added where it is used.
    const std::string empty = "flg:false,num:-1,name:\"\",score:d:0}";
    const std::string club1 = "{title:\"1 - Session 1\",scores:["
                              "{event:\"Vault\",flg:true,num:101,name:\"J Smith\",score:d:9.35},"
                              "{event:\"Bars\","
                              + empty
                              + ","
                                "{event:\"Beam\",flg:true,num:7,name:\"a Lee\",score:d:8.9},"
                                "{event:\"Floor\","
                              + empty + "]}";
    EXPECT_EQ(check(QStringLiteral("10.0.0.1"), QStringLiteral("F1")),
              "[{command:1018,cyclerate:20,dual:false,clubdata:[" + club1 + "]}]");

    // Both values change between two calls on the same connection. The second reply must show
    // them, so neither may be kept from the first.
    generator.dual = true;
    state.settings.CycleRate = 7;
    EXPECT_EQ(check(QStringLiteral("10.0.0.1"), QStringLiteral("F1")),
              "[{command:1018,cyclerate:7,dual:true,clubdata:[" + club1
                  + ",{title:\"2 - Session 2\",scores:["
                    "{event:\"Floor\",flg:true,num:55,name:\" Solo\",score:d:12.5},"
                    "{event:\"Pommel\",flg:true,num:56,name:\"\U0001D4D0 Wide\",score:d:9}]}]}]");
}

// A heading may claim more events than there are score slots. The count is cut to MaxEvents, so
// that building the record does not read past the last slot.
TEST_F(CheckReply, AnEventCountBeyondTheSlotsIsCutToTheSlots)
{
    generator.running = true;
    state.liveScores.headings[0].NumEvents = 40;
    connectUnit(QStringLiteral("10.0.0.1"), QStringLiteral("F1"));
    // Calls the desk directly to look at the reply as a value. Connection 1 is the one that
    // connectUnit opened just before.
    const XmlRpcValue reply = desk.check(1, QStringLiteral("10.0.0.1"), QStringLiteral("F1"));
    const XmlRpcValue* clubs = reply.items().at(0).member(QStringLiteral("clubdata"));
    ASSERT_NE(clubs, nullptr);
    EXPECT_EQ(clubs->items().at(0).member(QStringLiteral("scores"))->items().size(), std::size_t(MaxEvents));
}

// Each case fills its record, queues the command and polls once. That poll empties the queue, so
// the next reply holds the next record and nothing else.
TEST_F(CheckReply, EveryCommandCarriesItsRecordAsItIsWhenTheUnitCalls)
{
    connectUnit(QStringLiteral("10.0.0.1"), QStringLiteral("F1"));
    // Five empty rows, each with a leading comma, to follow the two filled ones: a results record
    // has seven rows however few are in use.
    const char* const emptyRows =
        ",{place:\"\",name:\"\",team:\"\",score:\"\"},{place:\"\",name:\"\",team:\"\",score:\"\"}"
        ",{place:\"\",name:\"\",team:\"\",score:\"\"},{place:\"\",name:\"\",team:\"\",score:\"\"}"
        ",{place:\"\",name:\"\",team:\"\",score:\"\"}";
    // code serves only to name the case in a failure. In the graphic case the name has no ending,
    // so .BMP is added, and the dot in the folder <v2.0> must not be taken for one.
    const struct {
        int code;
        std::function<void()> fill;
        std::string record;
    } cases[] = {
        {CommandCode::ShowGraphic, [&] { commands.queueGraphic(QStringLiteral("C:\\Ads\\<v2.0>\\logo")); },
         "{command:1003,file:\"C:\\Ads\\<v2.0>\\logo.BMP\"}"},
        {CommandCode::RestartAdCycle, [&] { commands.queueRestartAdCycle(); }, "{command:1004}"},
        {CommandCode::ClearGraphics, [&] { commands.queueClear(QStringLiteral("F1")); }, "{command:1007}"},
        {CommandCode::NCAAEvent,
         [&] {
             state.screens.ncaaEvent.Team = QStringLiteral("State U");
             state.screens.ncaaEvent.EvName = QStringLiteral("Beam");
             state.screens.ncaaEvent.EvScore = QStringLiteral("49.125");
             state.screens.ncaaEvent.TmScore = QStringLiteral("147.300");
             // Fills all six places, from G1 with 9.0 to G6 with 9.5, so a lost or swapped entry
             // shows up.
             for (int i = 0; i < 6; ++i)
                 state.screens.ncaaEvent.Scores.at(std::size_t(i)) = {QStringLiteral("G%1").arg(i + 1),
                                                                      QStringLiteral("9.%1").arg(i)};
             commands.queueNcaaEvent();
         },
         "{command:1019,team:\"State U\",evname:\"Beam\",evscore:\"49.125\",tmscore:\"147.300\",scores:["
         "{name:\"G1\",score:\"9.0\"},{name:\"G2\",score:\"9.1\"},{name:\"G3\",score:\"9.2\"},"
         "{name:\"G4\",score:\"9.3\"},{name:\"G5\",score:\"9.4\"},{name:\"G6\",score:\"9.5\"}]}"},
        {CommandCode::Countdown,
         [&] {
             state.screens.countdown = {
                 1, {QStringLiteral("Warm-up"), QStringLiteral("ends in")}, QStringLiteral("04:59")};
             commands.queueCountdown();
         },
         "{command:1021,status:1,text:[\"Warm-up\",\"ends in\"],time:\"04:59\"}"},
        {CommandCode::Countdown,
         [&] {
             // A countdown without lines or time still sends both members, as an empty array and
             // an empty string.
             state.screens.countdown = {2, {}, QString()};
             commands.queueCountdown();
         },
         "{command:1021,status:2,text:[],time:\"\"}"},
        {CommandCode::Results,
         [&] {
             state.screens.results.ResType = 1;
             state.screens.results.Title = QStringLiteral("Team Results");
             state.screens.results.EvName = QStringLiteral("All Around");
             // Clears all the rows first, so only the two set below hold text.
             state.screens.results.Rows = {};
             state.screens.results.Rows[0] = {QStringLiteral("1"), QStringLiteral("Ann Lee"), QStringLiteral("Gym A"),
                                              QStringLiteral("38.100")};
             // The place is text, which allows a tie such as 2T. The missing team stays as an
             // empty string, and the ampersand has to survive the XML.
             state.screens.results.Rows[1] = {QStringLiteral("2T"), QStringLiteral("Bo & Co"), QString(),
                                              QStringLiteral("37.9")};
             commands.queueResults(QStringLiteral("F1"));
         },
         "{command:1022,restype:1,title:\"Team Results\",evname:\"All Around\",scores:["
         "{place:\"1\",name:\"Ann Lee\",team:\"Gym A\",score:\"38.100\"},"
         "{place:\"2T\",name:\"Bo & Co\",team:\"\",score:\"37.9\"}"
             + std::string(emptyRows) + "]}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        c.fill();
        EXPECT_EQ(check(QStringLiteral("10.0.0.1"), QStringLiteral("F1")), "[" + c.record + "]");
    }
}

// Shows what the duplicate rule means for the content. A countdown is read when the unit calls, so
// the later text wins, whereas a graphic keeps its file name in the command, so the earlier one
// wins.
TEST_F(CheckReply, ACommandWaitingForAUnitBlocksAnotherOfTheSameCode)
{
    connectUnit(QStringLiteral("10.0.0.1"), QStringLiteral("F1"));
    connectUnit(QStringLiteral("10.0.0.2"), QStringLiteral("A2"));
    // With no main unit set, the countdown and the graphic are queued for every connected unit,
    // which is why both units receive them below.
    state.settings.UnitID = QString();

    state.screens.countdown = {1, {QStringLiteral("first")}, QStringLiteral("05:00")};
    commands.queueCountdown();
    state.screens.countdown = {1, {QStringLiteral("second")}, QStringLiteral("04:00")};
    // Adds no command, because 1021 is already waiting for both units. The changed record is still
    // what they will get.
    commands.queueCountdown();
    commands.queueGraphic(QStringLiteral("one.jpg"));
    commands.queueGraphic(QStringLiteral("two.jpg"));
    // Four calls for two units could have given eight commands. Two codes for two units remain.
    EXPECT_EQ(state.commandQueue.pending().size(), 4u);

    for (const QString& unit : {QStringLiteral("F1"), QStringLiteral("A2")}) {
        SCOPED_TRACE(unit.toStdString());
        const QString address = unit == QLatin1String("F1") ? QStringLiteral("10.0.0.1") : QStringLiteral("10.0.0.2");
        // The commands arrive in the order in which they were queued. F1 fetching its own leaves
        // those of A2 in place.
        EXPECT_EQ(check(address, unit), "[{command:1021,status:1,text:[\"second\"],time:\"04:00\"},"
                                        "{command:1003,file:\"one.jpg\"}]");
        EXPECT_EQ(codes(address, unit), "1001");
    }
}

// The connected units decide who gets a command: with none there, even one for a named unit is
// dropped and does not wait for that unit to appear.
TEST_F(CheckReply, QueueingNeedsAConnectedUnitEvenForANamedOne)
{
    commands.queueResults(QStringLiteral("F1"));
    commands.queueClear(QString());
    commands.queueGraphic(QStringLiteral("logo"));
    EXPECT_TRUE(state.commandQueue.pending().empty());

    // With units connected, a named unit gets one command however many lines there are,
    // and every distinct ID (the empty one of a unit that has not called yet included) one.
    connectUnit(QStringLiteral("10.0.0.1"), QStringLiteral("F1"));
    // Two connections share the ID A2, to show that IDs and not lines are counted.
    connectUnit(QStringLiteral("10.0.0.2"), QStringLiteral("A2"));
    connectUnit(QStringLiteral("10.0.0.3"), QStringLiteral("A2"));
    connectUnit(QStringLiteral("10.0.0.4"), QString());
    commands.queueRestartAdCycle();
    // Here the empty ID means every unit. The clear goes to F1, A2 and the empty ID, three
    // commands for four lines.
    commands.queueClear(QString());
    std::string queued;
    for (const UnitCommand& command : state.commandQueue.pending())
        queued += command.UnitID.toStdString() + ":" + std::to_string(command.Command) + " ";
    EXPECT_EQ(queued, "F1:1004 F1:1007 A2:1007 :1007 ");
}

// Passes connection numbers itself, as the fixture's own helpers remember only the last connection
// of an address.
TEST_F(CheckReply, ConnectionsFromOneAddressKeepALineEach)
{
    for (quint64 connection = 1; connection <= 3; ++connection)
        desk.connectionOpened(connection, QStringLiteral("10.0.0.5"));
    // This address begins with the text of the other one. Matching by prefix would mix up their
    // lines.
    desk.connectionOpened(4, QStringLiteral("10.0.0.50"));
    desk.check(1, QStringLiteral("10.0.0.5"), QStringLiteral("F1"));
    // Lines are found by address, so this call replaces F1 in the first line although it comes
    // over another connection. The other two lines of the address stay empty.
    desk.check(2, QStringLiteral("10.0.0.5"), QStringLiteral("B7"));
    desk.connectionClosed(99, QStringLiteral("10.0.0.99")); // no line: nothing happens
    const ConnectedUnitList& lines = state.connectedUnits;
    ASSERT_EQ(lines.count(), 4);
    EXPECT_EQ(lines.line(0).toStdString(), "10.0.0.5:  B7");
    EXPECT_EQ(lines.line(1).toStdString(), "10.0.0.5:");
    EXPECT_EQ(lines.line(3).toStdString(), "10.0.0.50:");
    EXPECT_EQ(lines.unitIds(), QStringList({QStringLiteral("B7"), QString(), QString(), QString()}));
    // The lines show B7 only, but F1 calls too: a command for every unit reaches both.
    EXPECT_EQ(lines.everyUnitIds(), QStringList({QStringLiteral("B7"), QString(), QString(), QString(), "F1"}));

    // Closing connection 1 removes the first line of its address, the one that showed B7, and ends
    // F1, which called over that connection. B7 still calls over connection 2, so it moves to the
    // end of the list as an ID that no line shows.
    desk.connectionClosed(1, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(lines.count(), 3);
    EXPECT_EQ(lines.line(0).toStdString(), "10.0.0.5:");
    EXPECT_EQ(lines.everyUnitIds(), QStringList({QString(), QString(), QString(), "B7"}));
}

// Separates the ID used for matching, which is compared untouched, from the ID in the line, which
// is trimmed and shortened, and from the line as displayed, which also loses its control
// characters.
TEST_F(CheckReply, UnusualUnitIdsAreComparedAsTextAndShownSafely)
{
    // Spaces at both ends, a line break, a terminal escape sequence and a mark that reverses the
    // reading direction: each could distort a list on screen.
    const QString odd = QStringLiteral(" x\n\x1b[31m\u202Eevil ");
    connectUnit(QStringLiteral("10.0.0.1"), odd);
    EXPECT_EQ(state.connectedUnits.unitIdOf(0), odd.trimmed());
    const QString shown = state.connectedUnits.displayLine(0);
    EXPECT_FALSE(shown.contains(QLatin1Char('\n')));
    EXPECT_FALSE(shown.contains(QChar(0x1b)));
    EXPECT_FALSE(shown.contains(QChar(0x202E)));

    const QString longId(5000, QLatin1Char('Z'));
    connectUnit(QStringLiteral("10.0.0.2"), longId);
    // The line is cut and not refused. Of the 5000 characters, 97 remain.
    EXPECT_EQ(state.connectedUnits.unitIdOf(1).size(), 97); // 99 characters after the colon, two of them spaces
    EXPECT_LE(state.connectedUnits.displayLine(1).size(), 100);

    // A queued command for the odd unit reaches it only under its exact ID.
    commands.queueClear(odd);
    // The trimmed form, as the line shows it, is a different ID and gets nothing. The command is
    // still there for the exact one.
    EXPECT_EQ(codes(QStringLiteral("10.0.0.1"), odd.trimmed()), "1001");
    EXPECT_EQ(codes(QStringLiteral("10.0.0.1"), odd), "1007");
}
