// The service on real loopback sockets: discovery, "check" from an independent XML-RPC
// client, HTTP errors, hostile and idle clients, the connection cap, taken ports.
#include "BrowserHarness.h"
#include "FakeClock.h"
#include "RecordingEventLog.h"
#include "UnitTestSupport.h"

#include "units/ConnectionCapRecords.h"
#include "units/DisplayCommands.h"
#include "units/UnitEventHandler.h"
#include "units/UnitIdRule.h"
#include "units/XmlRpcReader.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QUdpSocket>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <gtest/gtest.h>
#include <map>
#include <thread>

using namespace lumivane;
using namespace lumivane::test;
namespace http = boost::beast::http;

namespace {

// The discovery words as every display unit sends and expects them, byte for byte: written
// out here rather than taken from the service, so that changing them fails this test.
constexpr std::string_view DiscoveryRequest = "KESTROVA:";
constexpr std::string_view DiscoveryReply = "KESTROVA OK";

QByteArray discoveryRequest(const char* text)
{
    return QByteArray(text);
}

// Sends the datagrams in order and returns every answer that arrived by the time the
// last one (which must be answered) was.
QList<QByteArray> discover(quint16 port, const QList<QByteArray>& datagrams)
{
    QUdpSocket socket;
    // Port 0 lets the system choose a free port. The socket has to be bound before sending, since
    // the answers come back to the port the datagrams left from.
    EXPECT_TRUE(socket.bind(QHostAddress::LocalHost, 0));
    for (const QByteArray& datagram : datagrams)
        socket.writeDatagram(datagram, QHostAddress::LocalHost, port);
    QList<QByteArray> answers;
    // The condition both collects the answers and ends the wait. Without an answer the list comes
    // back empty after ten seconds, and the caller's size check fails rather than hangs.
    serveUntil(
        [&] {
            while (socket.hasPendingDatagrams())
                answers.append(socket.receiveDatagram().data());
            return !answers.isEmpty();
        },
        std::chrono::seconds(10));
    return answers;
}

// Stops the service when the next report of its I/O thread reaches this thread, before
// the service handles it (reports arrive as queued calls on the service object).
class StopOnNextReport : public QObject {
public:
    // Qt hands events to a filter before the object they are meant for, which gives the chance to
    // stop the service first. The filter must live in the service's thread, and it is removed when
    // this object is destroyed.
    explicit StopOnNextReport(DisplayUnitService& service) : m_service(service) { service.installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall && m_armed) {
            // Disarmed before stop() is called, so that a queued call delivered to the service
            // while it is stopping cannot enter stop() a second time.
            m_armed = false;
            m_service.stop();
        }
        // Returning false passes the report on, so the service still has to handle a call that
        // reaches it after it has stopped.
        return false;
    }

private:
    DisplayUnitService& m_service;
    bool m_armed = true;
};

// Cuts the header off a complete request: the body starts four bytes after the position where the
// blank line "\r\n\r\n" is found. Tests use it to send the same valid call under another path,
// protocol version or set of header fields.
std::string checkBody(const QString& unitId)
{
    const std::string request = checkRequest(unitId);
    return request.substr(request.find("\r\n\r\n") + 4);
}

} // namespace

TEST(DisplayUnitService, AnswersOnlyTheDiscoveryWord)
{
    ServiceHarness harness;
    ASSERT_NE(harness.udpPort(), 0);
    // Near misses of the word: wrong case, missing colon, cut short, empty, preceded by a space,
    // and a long datagram of other bytes. They go out ahead of the valid one, and the single
    // answer expected is the valid one's.
    const QList<QByteArray> ignored = {discoveryRequest("kestrova:"),  discoveryRequest("KESTROVA"),
                                       discoveryRequest("KESTROV"),    QByteArray(),
                                       discoveryRequest(" KESTROVA:"), QByteArray(4000, '\xff')};
    // The word is matched as a prefix, so text after the colon doesn't prevent an answer. The
    // lower-case and indented variants above show that the match is exact and starts at the first
    // byte.
    for (const QByteArray& answered : {discoveryRequest("KESTROVA:"), discoveryRequest("KESTROVA:F1 and more")}) {
        QList<QByteArray> datagrams = ignored;
        datagrams.append(answered);
        const QList<QByteArray> answers = discover(harness.udpPort(), datagrams);
        ASSERT_EQ(answers.size(), 1) << answered.toStdString();
        EXPECT_EQ(answers.first().toStdString(), DiscoveryReply);
    }
}

TEST(DisplayUnitService, PythonsXmlRpcClientGetsTheRecordsInBothConventions)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    ASSERT_FALSE(python.isEmpty()) << "python3 is needed as an independent XML-RPC peer (scripts/install-deps.sh test)";
    ServiceHarness harness;
    setUpGenerators(harness.state, {QStringLiteral("Vault"), QStringLiteral("Bars")});
    // Only the first event gets a score. The second stays without one, so that the record shows
    // both a filled and an empty entry.
    holdScore(harness.state, 1, 1, 101, QStringLiteral("John"), QStringLiteral("Smith"), 9.35);
    harness.generator.running = true;
    // The unit id is passed once as a plain string and once as a struct with the member ID; the
    // service must take both. The key order is recorded as separate lists because QJsonObject
    // sorts its keys and would lose it. The result is printed as one JSON document for this test
    // to parse.
    const char* script = R"(
import json, sys, xmlrpc.client
proxy = xmlrpc.client.ServerProxy("http://127.0.0.1:%s/kestrova" % sys.argv[1])
out = {"other": proxy.check("A2"), "named": proxy.check({"ID": "F1"})}
out["keys"] = [list(record.keys()) for record in out["named"]]
out["eventKeys"] = list(out["named"][0]["clubdata"][0]["scores"][0].keys())
try:
    proxy.frobnicate("F1")
    out["fault"] = None
except xmlrpc.client.Fault as fault:
    out["fault"] = [fault.faultCode, fault.faultString]
out["odd"] = proxy.check("<&\u00e9>")
print(json.dumps(out))
)";
    // The calls are answered on this thread, so the process has to run while events are served;
    // simply waiting for it to finish would block both sides. With "-c" the port arrives in the
    // script as sys.argv[1].
    const ProcessResult result =
        runServing(python, {QStringLiteral("-c"), QString::fromUtf8(script), QString::number(harness.httpPort())});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject out = QJsonDocument::fromJson(result.out.toUtf8()).object();

    EXPECT_EQ(out[QStringLiteral("other")].toArray(), QJsonArray({QJsonObject{{QStringLiteral("command"), 1001}}}));
    const QJsonArray named = out[QStringLiteral("named")].toArray();
    ASSERT_EQ(named.size(), 1);
    const QJsonObject live = named.at(0).toObject();
    EXPECT_EQ(live[QStringLiteral("command")].toInt(), 1018);
    // Compared as a JSON value and not through toBool(), since a missing member would also convert
    // to false.
    EXPECT_EQ(live[QStringLiteral("dual")], QJsonValue(false));
    const QJsonObject club = live[QStringLiteral("clubdata")].toArray().at(0).toObject();
    EXPECT_EQ(club[QStringLiteral("title")].toString().toStdString(), "1 - Session 1");
    const QJsonArray scores = club[QStringLiteral("scores")].toArray();
    ASSERT_EQ(scores.size(), 2);
    EXPECT_EQ(scores.at(0).toObject(), (QJsonObject{{QStringLiteral("event"), QStringLiteral("Vault")},
                                                    {QStringLiteral("flg"), true},
                                                    {QStringLiteral("num"), 101},
                                                    {QStringLiteral("name"), QStringLiteral("J Smith")},
                                                    {QStringLiteral("score"), 9.35}}));
    // Bars has no held score, yet its entry is present, with -1 in place of a competitor number.
    EXPECT_EQ(scores.at(1).toObject()[QStringLiteral("num")].toInt(), -1);
    EXPECT_EQ(QJsonDocument(out[QStringLiteral("keys")].toArray()).toJson(QJsonDocument::Compact).toStdString(),
              R"([["command","cyclerate","dual","clubdata"]])");
    EXPECT_EQ(QJsonDocument(out[QStringLiteral("eventKeys")].toArray()).toJson(QJsonDocument::Compact).toStdString(),
              R"(["event","flg","num","name","score"])");
    const QJsonArray fault = out[QStringLiteral("fault")].toArray();
    ASSERT_EQ(fault.size(), 2);
    // The code conventionally used by XML-RPC servers for a method that doesn't exist. Python
    // raises it as a Fault, which shows that the answer was well-formed XML-RPC and not an HTTP
    // error.
    EXPECT_EQ(fault.at(0).toInt(), -32601);
    EXPECT_TRUE(fault.at(1).toString().contains(QStringLiteral("frobnicate")));
    // The id "<&é>" needs escaping in XML and is not ASCII. Getting 1001 and not a fault shows
    // that it arrived as an ordinary unit id.
    EXPECT_EQ(out[QStringLiteral("odd")].toArray(), QJsonArray({QJsonObject{{QStringLiteral("command"), 1001}}}));
    // Python's client has closed its connection by now.
    EXPECT_TRUE(serveUntil([&] { return harness.state.connectedUnits.count() == 0; }));
}

TEST(DisplayUnitService, AnswersBadRequestsWithHttpErrorsAndChangesNothing)
{
    ServiceHarness harness;
    // 2000 levels of 20 characters make about 40,000 bytes. That is under the 64 KiB body limit,
    // so the refusal comes from reading the XML and not from the size check.
    std::string deep;
    for (int i = 0; i < 2000; ++i)
        deep += "<value><array><data>";
    // Each entity repeats the one before it several times, so a request of a few hundred bytes
    // would expand to tens of thousands of characters. The request itself passes the body limit
    // and must be refused by the XML reader.
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE m [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]><methodCall>"
        "<methodName>check</methodName><params><param><value><string>&d;&d;&d;&d;&d;&d;&d;&d;</string></value>"
        "</param></params></methodCall>";
    // staysOpen tells whether the connection must serve another call after the answer. It is false
    // where the rest of the input can't be told apart from a next request (an oversized body,
    // bytes that aren't HTTP) and for HTTP/1.0, which closes by default. An unknown method gets
    // status 200 because XML-RPC reports its faults in the body. The non-HTTP bytes carry an
    // explicit length of 15, since the zero bytes among them would otherwise end the string.
    const struct {
        const char* name;
        std::string request;
        http::status status;
        bool staysOpen;
    } cases[] = {
        {"another verb", "GET /kestrova HTTP/1.1\r\nHost: x\r\n\r\n", http::status::method_not_allowed, true},
        {"another path", httpPost("/other", checkBody(QStringLiteral("F1"))), http::status::not_found, true},
        {"path differing in case", httpPost("/KESTROVA", checkBody(QStringLiteral("F1"))), http::status::not_found,
         true},
        {"malformed XML", httpPost("/kestrova", "<methodCall><methodName>check</methodName"), http::status::bad_request,
         true},
        {"entity expansion", httpPost("/kestrova", laughs), http::status::bad_request, true},
        {"deep nesting", httpPost("/kestrova", "<methodCall><methodName>check</methodName><params><param>" + deep),
         http::status::bad_request, true},
        {"unknown method",
         httpPost("/kestrova", "<methodCall><methodName>system.listMethods</methodName></methodCall>"),
         http::status::ok, true},
        {"body over 64 KiB", httpPost("/kestrova", std::string(64 * 1024 + 1, 'x')), http::status::payload_too_large,
         false},
        {"declared body over 64 KiB", "POST /kestrova HTTP/1.1\r\nHost: x\r\nContent-Length: 99999999\r\n\r\n",
         http::status::payload_too_large, false},
        {"not HTTP", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 15), http::status::bad_request,
         false},
        {"HTTP/1.0 without keep-alive",
         "POST /kestrova HTTP/1.0\r\nContent-Type: text/xml\r\nContent-Length: "
             + std::to_string(checkBody(QString()).size()) + "\r\n\r\n" + checkBody(QString()),
         http::status::ok, false},
    };
    // The clients block while they wait, so they run while this thread's events are served. A
    // failing ASSERT leaves just the lambda: the remaining cases are skipped, but the checks after
    // it still run.
    serveWhile([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            RawHttpClient client(harness.httpPort());
            ASSERT_TRUE(client.connected());
            client.send(c.request);
            const auto response = client.receive();
            ASSERT_TRUE(response.has_value());
            EXPECT_EQ(response->result(), c.status);
            // HTTP requires a 405 answer to name the methods that are allowed.
            if (c.status == http::status::method_not_allowed) {
                EXPECT_EQ((*response)[http::field::allow], "POST");
            }
            // A browser must neither take an answer for another type nor keep it.
            EXPECT_EQ((*response)["X-Content-Type-Options"], "nosniff");
            EXPECT_EQ((*response)[http::field::cache_control], "no-store");
            // A second call on the same connection is the real test of "open": leftover bytes of
            // the refused request would be read as the start of this one and spoil its answer.
            if (c.staysOpen)
                EXPECT_EQ(client.check(QString()).items().size(), 1u) << "the connection should stay usable";
            else
                EXPECT_TRUE(client.closedByServer());
        }
    });
    EXPECT_TRUE(serveUntil([&] { return harness.state.connectedUnits.count() == 0; }));
    EXPECT_TRUE(harness.state.commandQueue.pending().empty());
}

TEST(DisplayUnitService, TakesCallsOnlyAsXmlRpcAndNotFromPagesOfAnotherSite)
{
    ServiceHarness harness;
    const std::string self = "http://127.0.0.1:" + std::to_string(harness.httpPort());
    // The type is compared without regard to case and up to its parameters, so
    // "Text/XML;charset=UTF-8" passes while "text/xmlish" does not. In the last row both type and
    // origin are wrong, and 403 rather than 415 shows that the origin decides first.
    const struct {
        const char* contentType; // nullptr: none sent
        std::string origin;      // empty: none sent
        http::status status;
    } cases[] = {
        // What units send: unit-sim, Python's client and wrk "text/xml", browsers may add a charset.
        {"text/xml", "", http::status::ok},
        {"text/xml; charset=utf-8", "", http::status::ok},
        {"Text/XML;charset=UTF-8", "", http::status::ok},
        {"text/xml", self, http::status::ok}, // the browser display unit's own page
        // What a page of another site can send without the browser asking first.
        {"text/plain", "", http::status::unsupported_media_type},
        {"text/plain;charset=UTF-8", "", http::status::unsupported_media_type},
        {"application/x-www-form-urlencoded", "", http::status::unsupported_media_type},
        {"multipart/form-data; boundary=x", "", http::status::unsupported_media_type},
        {nullptr, "", http::status::unsupported_media_type},
        {"text/xmlish", "", http::status::unsupported_media_type},
        {"text/xml", "http://scores.example", http::status::forbidden},
        {"text/xml", "null", http::status::forbidden},
        {"text/xml", "http://127.0.0.1:1", http::status::forbidden},
        {"text/plain", "http://scores.example", http::status::forbidden},
    };
    harness.state.settings.UnitID = QStringLiteral("F1");
    // This connection stays open through the cases, so F1 remains a connected unit with one
    // command waiting for it. A refused call that was carried out after all would take that
    // command.
    RawHttpClient unit(harness.httpPort());
    serveWhile([&] { EXPECT_EQ(unit.check(QStringLiteral("F1")).items().size(), 1u); });
    DisplayCommands(harness.state.commandQueue, harness.state.connectedUnits, harness.state.settings)
        .queueClear(QStringLiteral("F1"));
    ASSERT_EQ(harness.state.commandQueue.pending().size(), 1u);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.contentType ? c.contentType : "no type") + ", origin " + c.origin);
        // A refused call names the unit whose command it would take; an accepted one another.
        const std::string body = checkBody(c.status == http::status::ok ? QStringLiteral("A2") : QStringLiteral("F1"));
        // Put together by hand, because the type and origin fields must be absent altogether in
        // some cases, not sent empty.
        std::string request = "POST /kestrova HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(harness.httpPort())
                              + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
        if (c.contentType != nullptr)
            request += std::string("Content-Type: ") + c.contentType + "\r\n";
        if (!c.origin.empty())
            request += "Origin: " + c.origin + "\r\n";
        serveWhile([&] {
            RawHttpClient client(harness.httpPort());
            client.send(request + "\r\n" + body);
            const auto response = client.receive();
            ASSERT_TRUE(response.has_value());
            EXPECT_EQ(response->result(), c.status);
        });
        EXPECT_EQ(harness.state.commandQueue.pending().size(), 1u) << "F1's command was taken";
    }
    // The real F1 now collects its command, so the count of 1 checked in the loop stood for this
    // very command and it was still deliverable.
    serveWhile([&] { EXPECT_EQ(describe(unit.check(QStringLiteral("F1"))), "[{command:1007}]"); });
}

TEST(DisplayUnitService, RefusesUnitIdsThatAreNoneWithAFaultAndKeepsNothingOfThem)
{
    BrowserHarness harness;
    const QString longest(UnitIdRule::MaxLength, QLatin1Char('U'));
    // An id may have up to MaxLength characters, and letters outside Latin and emoji are fine.
    // Blank ids, control characters such as tab and newline, and the direction override U+202E are
    // refused. The 60,000 characters still fit into the 64 KiB body, so that call reaches the id
    // check instead of ending as an HTTP error.
    const struct {
        QString unitId;
        bool accepted;
    } cases[] = {
        {QString(), true}, // asks for nothing and gets 1001
        {QStringLiteral("F1"), true},
        {longest, true},
        {QStringLiteral("\u05e9\u05dc\u05d5\u05dd \U0001F3C6"), true},
        {longest + QLatin1Char('U'), false},
        {QString(60000, QLatin1Char('X')), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("F1\t"), false},
        {QStringLiteral("F1\n"), false},
        {QStringLiteral("\u202Eevil"), false},
    };
    serveWhile([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.unitId.left(20).toStdString());
            RawHttpClient client(harness.httpPort());
            client.send(checkRequest(c.unitId));
            const auto response = client.receive();
            ASSERT_TRUE(response.has_value());
            // A refused id is a fault inside a successful HTTP answer, like an unknown method; the
            // status alone doesn't tell the two outcomes apart.
            EXPECT_EQ(response->result(), http::status::ok);
            const XmlRpcResponse reply = XmlRpcReader::readResponse(QByteArray::fromStdString(response->body()));
            EXPECT_EQ(reply.isFault, !c.accepted);
            if (reply.isFault) {
                // The code conventionally used by XML-RPC servers for invalid parameters.
                EXPECT_EQ(reply.faultCode, -32602);
                EXPECT_EQ(reply.faultString, UnitIdRule::refusal());
            }
        }
    });
    // The health store must hold the accepted ids and nothing of the refused ones. The empty id is
    // accepted too but names no unit, so it is missing here. cases[3] refers to the table by
    // position: a row inserted above it changes the expectation.
    QStringList kept;
    for (const UnitHealthStore::Unit& unit : harness.health.units())
        kept << unit.unitId;
    EXPECT_EQ(kept, QStringList({QStringLiteral("F1"), longest, cases[3].unitId}));
}

TEST(DisplayUnitService, ACommandForEveryUnitReachesEachUnitOfOnePc)
{
    ServiceHarness harness;
    harness.state.settings.UnitID = QString();
    DisplayCommands commands(harness.state.commandQueue, harness.state.connectedUnits, harness.state.settings);
    // Two browser units on the operator's PC: one address, a connection each.
    RawHttpClient f1(harness.httpPort());
    RawHttpClient f2(harness.httpPort());
    serveWhile([&] {
        EXPECT_EQ(describe(f1.check(QStringLiteral("F1"))), "[{command:1001}]");
        EXPECT_EQ(describe(f2.check(QStringLiteral("F2"))), "[{command:1001}]");
    });
    // The list shows the lines as ever: the address's first line names the last caller.
    ASSERT_EQ(harness.state.connectedUnits.count(), 2);
    // Both units call from the same address, and its line names F2, the last caller. Commands
    // addressed by what these lines show would therefore miss F1, which is what the next calls
    // rule out.
    EXPECT_EQ(harness.state.connectedUnits.line(0), QStringLiteral("127.0.0.1:  F2"));
    EXPECT_EQ(harness.state.connectedUnits.line(1), QStringLiteral("127.0.0.1:"));

    commands.queueClear(harness.state.settings.UnitID);
    serveWhile([&] {
        EXPECT_EQ(describe(f1.check(QStringLiteral("F1"))), "[{command:1007}]");
        EXPECT_EQ(describe(f2.check(QStringLiteral("F2"))), "[{command:1007}]");
        // F2 leaves after it has collected its command, so whatever is pending for it later can
        // only come from the next queueing.
        EXPECT_TRUE(f2.leave());
    });
    // A unit that has left gets nothing more queued; the one still calling does.
    commands.queueRestartAdCycle();
    for (const UnitCommand& command : harness.state.commandQueue.pending())
        EXPECT_NE(command.UnitID, QStringLiteral("F2"));
    serveWhile([&] { EXPECT_EQ(describe(f1.check(QStringLiteral("F1"))), "[{command:1004}]"); });
}

// HTTP forbids a body in the answer to HEAD, whatever the status. If the service sent its error
// text anyway, the client would take those bytes for the start of its next response.
TEST(DisplayUnitService, AnswersHeadWithTheHeaderOnlySoAReusedConnectionStaysInStep)
{
    ServiceHarness harness;
    const struct {
        const char* target;
        http::status status;
    } cases[] = {{"/kestrova", http::status::method_not_allowed}, {"/other", http::status::not_found}};
    serveWhile([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.target);
            RawHttpClient client(harness.httpPort());
            ASSERT_TRUE(client.connected());
            client.send(std::string("HEAD ") + c.target + " HTTP/1.1\r\nHost: x\r\n\r\n");
            // A HEAD answer may announce a Content-Length without a body to follow. The ordinary
            // receive() would wait for that body, hence a separate way to read it.
            const auto head = client.receiveHeadAnswer();
            ASSERT_TRUE(head.has_value());
            EXPECT_EQ(head->result(), c.status);
            // The next response on the connection must start where the header ended.
            EXPECT_EQ(client.check(QStringLiteral("F1")).items().size(), 1u);
        }
    });
}

TEST(DisplayUnitService, ClosesIdleAndDawdlingConnections)
{
    DisplayUnitServiceConfig config = loopbackUnitService();
    // Short enough to wait for in a test, yet long enough for one call on the loopback interface.
    // The same limit has to catch the three clients below: one that sends nothing, one that falls
    // silent after a call and one that sends too slowly.
    config.idleTimeout = std::chrono::milliseconds(300);
    ServiceHarness harness(config);
    serveWhile([&] {
        RawHttpClient silent(harness.httpPort());
        EXPECT_TRUE(silent.closedByServer());

        RawHttpClient afterOneCall(harness.httpPort());
        EXPECT_EQ(afterOneCall.check(QStringLiteral("F1")).items().size(), 1u);
        EXPECT_TRUE(afterOneCall.closedByServer());

        // A byte every 50 ms keeps the connection busy but never completes a request.
        RawHttpClient dawdler(harness.httpPort());
        const std::string request = checkRequest(QStringLiteral("F1"));
        // Forty bytes at 50 ms take two seconds, well past the 300 ms limit. A limit restarted by
        // each byte would not run out here, so the test demands one that covers the whole request.
        // The loop ends early once sending fails on the closed connection.
        for (std::size_t i = 0; i < 40 && dawdler.send(request.substr(i, 1)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // One second is enough here, since the limit has normally run out long before the loop
        // ends.
        EXPECT_TRUE(dawdler.closedByServer(std::chrono::seconds(1)));
    });
    EXPECT_TRUE(serveUntil([&] { return harness.state.connectedUnits.count() == 0; }));
}

TEST(DisplayUnitService, KeepsTheNewestOfSilentConnectionsBeyondTheCap)
{
    DisplayUnitServiceConfig config = loopbackUnitService();
    config.maxConnections = 20;
    ServiceHarness harness(config);
    serveWhile([&] {
        std::vector<std::unique_ptr<RawHttpClient>> clients;
        // The clients connect one after another and send nothing, so the 40 oldest have to give
        // way: 60 connections less the cap of 20.
        for (int i = 0; i < 60; ++i)
            clients.push_back(std::make_unique<RawHttpClient>(harness.httpPort()));
        // Newest first: once the last one is answered, every earlier one has been accepted
        // (and, beyond the cap, has made room for a newer one).
        int served = 0;
        // Counted just for connections the service really closed. One that stays open without an
        // answer falls into neither count and makes the sums below fail.
        int refused = 0;
        for (auto client = clients.rbegin(); client != clients.rend(); ++client) {
            if ((*client)->check(QStringLiteral("F1")).items().size() == 1)
                ++served;
            else if ((*client)->closedByServer())
                ++refused;
        }
        EXPECT_EQ(served, 20);
        EXPECT_EQ(refused, 40);
        clients.clear();
        // Once the served ones are gone there is room again.
        bool servedAgain = false;
        // The service learns of the closed connections a little later, on its own thread, so a
        // first attempt may still find it full. A hundred attempts 50 ms apart allow about five
        // seconds.
        for (int attempt = 0; attempt < 100 && !servedAgain; ++attempt) {
            RawHttpClient late(harness.httpPort());
            servedAgain = late.check(QStringLiteral("A2")).items().size() == 1;
            if (!servedAgain)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(servedAgain);
    });
}

TEST(DisplayUnitService, SilentConnectionsMakeRoomForAUnitThatConnects)
{
    const struct {
        const char* name;
        std::vector<const char*> silent; // oldest first; they connect and send nothing
        const char* unit;                // connects last and calls "check" at once
        int closed;                      // the silent connection closed to make room (-1: none)
    } cases[] = {
        {"one host at its own cap", {"127.0.0.2", "127.0.0.2", "127.0.0.2", "127.0.0.2"}, "127.0.0.2", 0},
        {"one host at its own cap makes room among its own, not another's older one",
         {"127.0.0.3", "127.0.0.2", "127.0.0.2", "127.0.0.2", "127.0.0.2"},
         "127.0.0.2",
         1},
        {"one host's cap leaves the others alone",
         {"127.0.0.2", "127.0.0.2", "127.0.0.2", "127.0.0.2"},
         "127.0.0.3",
         -1},
        {"everyone's cap",
         {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5", "127.0.0.2", "127.0.0.3"},
         "127.0.0.6",
         0},
        {"everyone's cap, the unit's own host among them",
         {"127.0.0.3", "127.0.0.2", "127.0.0.2", "127.0.0.4", "127.0.0.5", "127.0.0.5"},
         "127.0.0.2",
         0},
    };
    DisplayUnitServiceConfig config = loopbackUnitService();
    config.maxConnections = 6;
    config.maxConnectionsPerAddress = 4;
    for (const auto& c : cases) {
        ServiceHarness harness(config);
        serveWhile([&] {
            std::vector<std::unique_ptr<RawHttpClient>> silent;
            for (const char* from : c.silent)
                silent.push_back(std::make_unique<RawHttpClient>(harness.httpPort(), from));
            RawHttpClient unit(harness.httpPort(), c.unit);
            EXPECT_EQ(unit.check(QStringLiteral("F1")).items().size(), 1u) << c.name;
            // The unit connected last and has been answered, so the choice has been made by now. A
            // silent connection that was spared must still work; the closed one yields an empty
            // answer.
            for (std::size_t i = 0; i < silent.size(); ++i) {
                const bool closed = int(i) == c.closed;
                EXPECT_EQ(silent[i]->check(QStringLiteral("A2")).items().size(), closed ? 0u : 1u)
                    << c.name << ", silent connection " << i;
            }
        });
    }
}

TEST(DisplayUnitService, ConnectionsThatDawdleMakeRoomButAUnitPollingOnTimeKeepsItsPlace)
{
    FakeClock clock;
    DisplayUnitServiceConfig config = loopbackUnitService();
    config.maxConnections = 8;
    config.maxConnectionsPerAddress = 2;
    config.clock = &clock;
    ServiceHarness harness(config);
    serveWhile([&] {
        // A unit polling every 3 s (at its start twice in a row), and from four hosts
        // connections that ask now and then.
        RawHttpClient unit(harness.httpPort(), "127.0.0.2");
        EXPECT_EQ(unit.check(QStringLiteral("F1")).items().size(), 1u);
        EXPECT_EQ(unit.check(QStringLiteral("F1")).items().size(), 1u);
        std::vector<std::unique_ptr<RawHttpClient>> dawdlers;
        for (const char* from :
             {"127.0.0.2", "127.0.0.3", "127.0.0.3", "127.0.0.4", "127.0.0.4", "127.0.0.5", "127.0.0.5"})
            dawdlers.push_back(std::make_unique<RawHttpClient>(harness.httpPort(), from));
        const auto dawdle = [&] {
            for (const auto& dawdler : dawdlers)
                EXPECT_EQ(dawdler->check(QStringLiteral("A2")).items().size(), 1u);
        };
        // Moves the clock in steps of at most 3 s and lets the unit poll after each, so it stays
        // on time however long the span is. For 25000 ms that makes eight steps of 3 s and one of
        // 1 s. Advancing in a single jump would make the unit itself look silent.
        const auto pass = [&](qint64 ms) {
            for (; ms > 0; ms -= 3000) {
                clock.advance(std::min<qint64>(ms, 3000));
                EXPECT_EQ(unit.check(QStringLiteral("F1")).items().size(), 1u) << "the polling unit was closed";
            }
        };
        // The newcomer exists only inside the call, so a place it was given is released when the
        // function returns.
        const auto newcomerServed = [&](const char* from) {
            RawHttpClient newcomer(harness.httpPort(), from);
            return newcomer.check(QStringLiteral("B3")).items().size() == 1;
        };
        dawdle();
        clock.advance(1000);
        EXPECT_FALSE(newcomerServed("127.0.0.6")) << "everyone has asked a second ago";
        // They ask again 25 s later: a unit polling that slowly is late after twice that,
        // but lost, and so no longer on time, after 15 s of silence.
        pass(25000);
        dawdle();
        pass(10000);
        EXPECT_FALSE(newcomerServed("127.0.0.6")) << "10 s after their last request";
        // This completes 15 s since the dawdlers' last request, 10 s plus 5 s, and from here on
        // they may be closed. At 10 s the newcomer was still turned away.
        pass(5000);
        // At one host's cap, its own dawdler makes room, never its polling unit.
        RawHttpClient again(harness.httpPort(), "127.0.0.2");
        EXPECT_EQ(again.check(QStringLiteral("B4")).items().size(), 1u);
        EXPECT_TRUE(dawdlers[0]->closedByServer());
        // At everyone's cap, the dawdler silent longest goes (the oldest of equals), not a
        // unit that has connected but not yet sent its call.
        RawHttpClient arriving(harness.httpPort(), "127.0.0.7");
        EXPECT_TRUE(newcomerServed("127.0.0.6"));
        EXPECT_EQ(arriving.check(QStringLiteral("B5")).items().size(), 1u);
        EXPECT_TRUE(dawdlers[1]->closedByServer());
        EXPECT_TRUE(dawdlers[2]->closedByServer());
        for (std::size_t i = 3; i < dawdlers.size(); ++i)
            EXPECT_EQ(dawdlers[i]->check(QStringLiteral("A2")).items().size(), 1u) << "dawdler " << i;
        // One more poll, a millisecond later, to show that the unit has kept its place through all
        // the closings.
        pass(1);
    });
}

TEST(DisplayUnitService, RefusesANewConnectionRatherThanCloseAPollingUnit)
{
    DisplayUnitServiceConfig config = loopbackUnitService();
    // The three units fill the cap, and each has just made a call. That separates them from silent
    // connections, which would have given way to the fourth client.
    config.maxConnections = 3;
    ServiceHarness harness(config);
    serveWhile([&] {
        std::vector<std::unique_ptr<RawHttpClient>> units;
        for (const char* from : {"127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
            units.push_back(std::make_unique<RawHttpClient>(harness.httpPort(), from));
            EXPECT_EQ(units.back()->check(QStringLiteral("F1")).items().size(), 1u);
        }
        RawHttpClient late(harness.httpPort(), "127.0.0.5");
        // The late client sends nothing and is closed straight away, and the units on the other
        // addresses must then still be served on their old connections.
        EXPECT_TRUE(late.closedByServer());
        for (const auto& unit : units)
            EXPECT_EQ(unit->check(QStringLiteral("F1")).items().size(), 1u);
    });
}

// Both caps are reached in turn: one silent connection is closed to make room, then two floods are
// refused for different reasons. The log has to account for each of these connections without
// getting a record for each.
TEST(DisplayUnitService, RecordsWhomTheCapsRefusedOrClosedFoldedPerAddressAndCap)
{
    RecordingEventLog log;
    // It is not advanced, so no time passes between polls for the service and no unit becomes
    // late, however long the floods take. The log and the clock are declared before the harness
    // because the service uses both until it has stopped.
    FakeClock clock; // the units poll on time throughout
    DisplayUnitServiceConfig config = loopbackUnitService();
    config.maxConnections = 4;
    config.maxConnectionsPerAddress = 2;
    config.clock = &clock;
    config.log = &log;
    const auto began = std::chrono::steady_clock::now();
    {
        ServiceHarness harness(config);
        serveWhile([&] {
            RawHttpClient silent(harness.httpPort(), "127.0.0.9");
            std::vector<std::unique_ptr<RawHttpClient>> units;
            for (const char* from : {"127.0.0.2", "127.0.0.2", "127.0.0.3", "127.0.0.4"}) {
                units.push_back(std::make_unique<RawHttpClient>(harness.httpPort(), from));
                EXPECT_EQ(units.back()->check(QStringLiteral("F1")).items().size(), 1u);
            }
            EXPECT_TRUE(silent.closedByServer()) << "it made room for the fourth unit";
            // A flood from an address at its cap, and from one more beyond everyone's.
            for (const auto& [from, count] : {std::pair{"127.0.0.2", 30}, std::pair{"127.0.0.5", 40}}) {
                for (int i = 0; i < count; ++i)
                    EXPECT_TRUE(RawHttpClient(harness.httpPort(), from).closedByServer()) << from;
            }
        });
    } // stopping records what is still counted
    // An upper bound for the fold windows the test has touched, measured in real time. The
    // division rounds down and 1 is added for the window that has begun: after two and a half
    // windows the result is 3, which permits up to 4 records for a key. A slow machine thus
    // doesn't break the test.
    const qint64 windows = 1 + (std::chrono::steady_clock::now() - began) / ConnectionCapRecords::FoldWindow;

    struct Folded {
        int records = 0;
        qint64 count = 0;
        qint64 firstCount = 0;
    };
    std::map<QString, Folded> folded; // by kind, address, cap and limit
    for (const RecordingEventLog::Record& record : std::as_const(log.records)) {
        if (!record.kind.startsWith(QStringLiteral("service.connection-")))
            continue;
        const QJsonObject& fields = record.fields;
        Folded& entry = folded[record.kind + QLatin1Char(' ') + fields.value("address").toString() + QLatin1Char(' ')
                               + fields.value("cap").toString() + QLatin1Char(' ')
                               + QString::number(fields.value("limit").toInt())];
        // The first record of a key is kept apart, because it must stand for a single connection;
        // later ones may fold many into one count.
        if (entry.records++ == 0)
            entry.firstCount = fields.value("count").toInteger();
        entry.count += fields.value("count").toInteger();
    }
    const std::map<QString, qint64> expected = {
        {"service.connection-evicted 127.0.0.9 units 4", 1},
        {"service.connection-refused 127.0.0.2 per-address 2", 30},
        {"service.connection-refused 127.0.0.5 units 4", 40},
    };
    // Equal sizes rule out records of another kind, address, cap or limit. The lookups in the loop
    // then cover the keys that must exist.
    ASSERT_EQ(folded.size(), expected.size());
    for (const auto& [key, count] : expected) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(folded.contains(key));
        EXPECT_EQ(folded[key].count, count) << "every connection is counted once";
        EXPECT_EQ(folded[key].firstCount, 1) << "the first is recorded at once";
        // One at once, then at most one a window (and the rest when the service stops).
        EXPECT_LE(folded[key].records, 1 + windows);
    }
}

TEST(DisplayUnitService, AnswersDiscoveryAndErrorsWhileTheMainThreadIsBusy)
{
    ServiceHarness harness;
    const quint16 udpPort = harness.udpPort();
    const quint16 httpPort = harness.httpPort();
    // Plain variables suffice, although the worker writes them: they are read after join(), which
    // makes its writes visible to this thread.
    bool discovered = false;
    bool notFound = false;
    // This thread does not serve events while the worker runs: a "check" waits, the
    // rest of the service goes on.
    std::thread worker([&] {
        RawHttpClient waiting(httpPort);
        // This call has to wait, since it is answered on the thread that is blocked in join().
        // Sending it first shows that one stuck call doesn't hold up the other connection or the
        // discovery socket.
        waiting.send(checkRequest(QStringLiteral("F1")));
        RawHttpClient other(httpPort);
        other.send(httpPost("/elsewhere", "x"));
        const auto response = other.receive();
        notFound = response && response->result() == http::status::not_found;

        boost::asio::io_context io;
        boost::asio::ip::udp::socket socket(io, boost::asio::ip::udp::endpoint(boost::asio::ip::udp::v4(), 0));
        socket.send_to(boost::asio::buffer(DiscoveryRequest.data(), DiscoveryRequest.size()),
                       boost::asio::ip::udp::endpoint(boost::asio::ip::make_address("127.0.0.1"), udpPort));
        std::array<char, 64> answer{};
        boost::asio::ip::udp::endpoint sender;
        // A blocking receive would hang for good if no answer came, and this thread with it, as it
        // waits in join(). So the worker asks every 10 ms until the answer has arrived or ten
        // seconds are over.
        socket.non_blocking(true);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!discovered && std::chrono::steady_clock::now() < deadline) {
            boost::system::error_code error;
            const std::size_t size = socket.receive_from(boost::asio::buffer(answer), sender, 0, error);
            discovered = !error && std::string_view(answer.data(), size) == DiscoveryReply;
            if (!discovered)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    worker.join();
    EXPECT_TRUE(discovered);
    EXPECT_TRUE(notFound);
}

TEST(DisplayUnitService, ListensOnceATakenPortIsFree)
{
    namespace asio = boost::asio;
    asio::io_context io;
    // The system picks two free ports and the blockers hold them. The service is then told to use
    // exactly these, so both of its attempts to listen fail at first.
    auto tcpBlocker =
        std::make_unique<asio::ip::tcp::acceptor>(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    auto udpBlocker =
        std::make_unique<asio::ip::udp::socket>(io, asio::ip::udp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    DisplayUnitServiceConfig config = loopbackUnitService();
    config.httpPort = tcpBlocker->local_endpoint().port();
    config.udpPort = udpBlocker->local_endpoint().port();
    RecordingEventLog log;
    config.log = &log;

    // Built by hand instead of with ServiceHarness, because the spies have to be connected before
    // start() or they would miss the first failures.
    UnitDeskState state;
    FakeGenerator generator;
    DisplayUnitDesk desk(deskSources(state), generator);
    DisplayUnitService service(desk);
    QSignalSpy failures(&service, &DisplayUnitService::listenFailed);
    QSignalSpy httpListening(&service, &DisplayUnitService::httpListening);
    service.start(config);
    EXPECT_TRUE(serveUntil([&] { return failures.count() == 2; }));
    // A port reads as 0 while the service isn't listening on it, which is also how the wait below
    // notices that listening has begun.
    EXPECT_EQ(service.httpPort(), 0);
    EXPECT_EQ(service.udpPort(), 0);
    // The UDP port's failure is expected to be reported first, so reporting them in another order
    // would break this check.
    EXPECT_TRUE(failures.at(0).at(0).toString().contains(QString::number(config.udpPort)));

    tcpBlocker.reset();
    udpBlocker.reset();
    EXPECT_TRUE(
        serveUntil([&] { return service.httpPort() == config.httpPort && service.udpPort() == config.udpPort; }));
    EXPECT_TRUE(serveUntil([&] { return httpListening.count() == 1; }));
    EXPECT_EQ(failures.count(), 2) << "a failure is reported once, not at every retry";
    // Reported ports are not enough: the two exchanges that follow prove that the sockets opened
    // on a retry really serve discovery and calls.
    EXPECT_EQ(discover(config.udpPort, {discoveryRequest("KESTROVA:")}).size(), 1);
    serveWhile([&] {
        RawHttpClient client(config.httpPort);
        EXPECT_EQ(describe(client.check(QStringLiteral("F1"))), "[{command:1001}]");
    });

    service.stop();
    QStringList ports;
    // Reduces each port record to a line of kind, protocol, port and retry interval. A record
    // without a retryMs field reads as 0, because toInt() returns 0 for a missing value.
    for (const RecordingEventLog::Record& record : std::as_const(log.records)) {
        if (record.kind.startsWith(QStringLiteral("service.port-")))
            ports << QStringLiteral("%1 %2 %3 %4")
                         .arg(record.kind, record.fields.value("protocol").toString())
                         .arg(record.fields.value("port").toInt())
                         .arg(record.fields.value("retryMs").toInt());
    }
    // Both ports are taken first, then both are listened on (each pair in either order).
    ASSERT_EQ(ports.size(), 4) << ports.join(QLatin1Char('\n')).toStdString() << "\nonce per outage, not every retry";
    // The two protocols may report in either order, so each half is sorted on its own. Sorting the
    // whole list would hide a port that was recorded as listening before it was recorded as busy.
    QStringList taken = ports.mid(0, 2);
    QStringList listening = ports.mid(2);
    taken.sort();
    listening.sort();
    EXPECT_EQ(taken, (QStringList{QStringLiteral("service.port-busy tcp %1 100").arg(config.httpPort),
                                  QStringLiteral("service.port-busy udp %1 100").arg(config.udpPort)}));
    EXPECT_EQ(listening, (QStringList{QStringLiteral("service.port-listening tcp %1 0").arg(config.httpPort),
                                      QStringLiteral("service.port-listening udp %1 0").arg(config.udpPort)}));
}

TEST(DisplayUnitService, StopClosesEveryConnectionAndStartsAgainOnThePorts)
{
    ServiceHarness harness;
    harness.generator.running = true;
    setUpGenerators(harness.state, {QStringLiteral("Vault")});
    DisplayUnitServiceConfig config = loopbackUnitService();
    // The ports the harness received are written into the configuration, so the second start has
    // to get these same ports back and not some free ones.
    config.httpPort = harness.httpPort();
    config.udpPort = harness.udpPort();
    std::vector<std::unique_ptr<RawHttpClient>> clients;
    serveWhile([&] {
        for (int i = 0; i < 3; ++i) {
            clients.push_back(std::make_unique<RawHttpClient>(config.httpPort));
            clients.back()->check(QStringLiteral("F1"));
        }
    });
    // Three connections of one unit from one address count separately.
    EXPECT_EQ(harness.state.connectedUnits.count(), 3);
    // A call that arrives as the service stops is not answered and takes nothing: the
    // service stops once the call has reached this thread, before it is handled.
    DisplayCommands(harness.state.commandQueue, harness.state.connectedUnits, harness.state.settings)
        .queueClear(QStringLiteral("F1"));
    // The stopper reacts to the first queued call it sees. A leftover report from the connections
    // above would set it off too early, before the call from F1 had arrived.
    QCoreApplication::sendPostedEvents(); // nothing else is on its way
    StopOnNextReport stopper(harness.service);
    clients.front()->send(checkRequest(QStringLiteral("F1")));
    EXPECT_TRUE(serveUntil([&] { return !harness.service.isRunning(); }));
    EXPECT_TRUE(serveUntil([&] { return harness.state.connectedUnits.count() == 0; }));
    // Closing covers the clients that were merely idle as well as the one whose call was under
    // way.
    for (const auto& client : clients)
        EXPECT_TRUE(client->closedByServer());
    // The interrupted call must leave the command in the queue; a command taken without an answer
    // would be lost to the unit.
    EXPECT_EQ(harness.state.commandQueue.pending().size(), 1u);

    // The stopper is still installed but has been used up, so the reports of the second run pass
    // through it untouched.
    harness.service.start(config);
    ASSERT_EQ(harness.service.httpPort(), config.httpPort);
    serveWhile([&] {
        RawHttpClient client(config.httpPort);
        // The command survived the stop and is delivered now, together with the live record that
        // the running generator provides.
        EXPECT_EQ(client.check(QStringLiteral("F1")).items().size(), 2u); // 1007, then 1018
    });
}

TEST(DisplayUnitService, ConnectionsComingAndGoingWhileTheMainThreadIsBusyLeaveNoTrace)
{
    // Stands between the service and the real desk: it counts the reports of opened and closed
    // connections and forwards everything, so the desk's own list can be checked too. It keeps
    // just a reference, so the desk must outlive it.
    struct CountingDesk : UnitEventHandler {
        explicit CountingDesk(UnitEventHandler& desk) : desk(desk) {}
        void connectionOpened(quint64 connection, const QString& address) override
        {
            ++opened;
            desk.connectionOpened(connection, address);
        }
        void connectionClosed(quint64 connection, const QString& address) override
        {
            ++closed;
            desk.connectionClosed(connection, address);
        }
        XmlRpcValue check(quint64 connection, const QString& address, const QString& unitId) override
        {
            return desk.check(connection, address, unitId);
        }
        UnitEventHandler& desk;
        int opened = 0;
        int closed = 0;
    };
    UnitDeskState state;
    FakeGenerator generator;
    DisplayUnitDesk desk(deskSources(state), generator);
    CountingDesk counting(desk);
    DisplayUnitService service(counting);
    service.start(loopbackUnitService());
    // Read before the worker starts, so that the worker needs nothing but the number and doesn't
    // touch the service object from another thread.
    const quint16 port = service.httpPort();
    constexpr int Connections = 300;
    // This thread serves nothing meanwhile, as during a long database call. Each unit
    // leaves and waits until the service has closed its end, so the I/O thread has seen
    // every one go before this thread serves again.
    std::thread worker([&] {
        for (int i = 0; i < Connections; ++i)
            EXPECT_TRUE(RawHttpClient(port).leave());
    });
    // Until the worker is done no report can be handled here, so the reports of all 300
    // connections meet a thread that isn't listening.
    worker.join();
    // A call answered afterwards comes after every report of the burst.
    serveWhile([&] { EXPECT_EQ(RawHttpClient(port).check(QStringLiteral("F1")).items().size(), 1u); });
    // Whatever was reported as opened must also be reported as closed. Dropping just one of the
    // two would leave a dead line in the list or close a connection the desk has not heard of.
    EXPECT_TRUE(serveUntil([&] { return counting.opened == counting.closed; }));
    // Fewer than 150 of the 300 may reach the desk. A connection that came and went before its
    // opening was handled can be dropped as a pair; queueing both reports for each would give 300
    // or more.
    EXPECT_LT(counting.opened, Connections / 2) << "reports of vanished connections should not pile up";
    EXPECT_EQ(state.connectedUnits.count(), 0);
}
