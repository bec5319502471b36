#pragma once

#include "LoopbackUnitService.h"

#include "ui/main/SharedState.h"
#include "units/DisplayUnitDesk.h"
#include "units/DisplayUnitService.h"
#include "units/GeneratorStateView.h"
#include "units/XmlRpcValue.h"

#include <boost/asio/io_context.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace lumivane::test {

// The generator controls as fields.
struct FakeGenerator : GeneratorStateView {
    bool running = false;
    bool ncaa = false;
    bool dual = false;

    bool runningOrPaused() const override { return running; }
    bool ncaaMode() const override { return ncaa; }
    bool dualSession() const override { return dual; }
};

// A value as compact text with its types visible: strings quoted, doubles with "d:",
// e.g. {command:1018,dual:false,clubdata:[{title:"S1",scores:[]}]}.
std::string describe(const XmlRpcValue& value);

// The desk's view of the shared state.
inline DisplayUnitDesk::Sources deskSources(SharedState& state)
{
    return {state.connectedUnits, state.commandQueue, state.settings, state.screens, state.liveScores};
}

// Generator 1 on "1 - Session 1" with the given events, generator 2 on "2 - Session 2"
// with two events; the main unit F1, cycle rate 20; every slot empty.
void setUpGenerators(SharedState& state, const QStringList& events);
// Puts a live score into a slot; `releaseTick` 0 (held over) or above (holding).
void holdScore(SharedState& state, int event, int generator, int num, const QString& first, const QString& last,
               double score, qint64 releaseTick = 1000);

// The shared state, the main-thread desk and the service on loopback ports of its own.
class ServiceHarness {
public:
    explicit ServiceHarness(const DisplayUnitServiceConfig& config = loopbackUnitService());

    quint16 httpPort() const { return service.httpPort(); }
    quint16 udpPort() const { return service.udpPort(); }

    SharedState state;
    FakeGenerator generator;
    DisplayUnitDesk desk{deskSources(state), generator};
    DisplayUnitService service{desk};
};

// Keeps this (the main) thread serving events until `condition` holds; false on timeout.
bool serveUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(20));
// Runs `work` on a thread of its own while this thread keeps serving events.
void serveWhile(const std::function<void()>& work);

struct ProcessResult {
    int exitCode = -1;
    QString out;
    QString err;
};
// Runs a program (a companion next to the tests when the name has no slash, else as
// given) while this thread keeps serving events.
ProcessResult runServing(const QString& program, const QStringList& arguments,
                         std::chrono::milliseconds timeout = std::chrono::seconds(60));

enum class Transport { Tcp, Udp };
// A port of 127.0.0.1 that nothing uses now, for a program a test starts on ports of its own.
quint16 freeLoopbackPort(Transport transport);
// Whether this test could take the port on the address now (nothing there holds it).
bool canBind(const char* address, quint16 port, Transport transport);

// An XML-RPC "check" request as a display unit sends it, as raw HTTP.
std::string checkRequest(const QString& unitId, bool named = true, bool keepAlive = true);
std::string httpPost(const std::string& target, const std::string& body, bool keepAlive = true);

// A plain HTTP client over loopback for the tests' worker threads: sends any bytes and
// reads whole responses, every wait bounded by a timeout.
class RawHttpClient {
public:
    using Response = boost::beast::http::response<boost::beast::http::string_body>;

    // Connects from `from` (any address of 127.0.0.0/8, so tests can play several hosts).
    explicit RawHttpClient(quint16 port, const char* from = "127.0.0.1");

    bool connected() const { return m_connected; }
    bool send(const std::string& bytes);
    // The next response; nothing when the server closed the connection or the time ran out.
    std::optional<Response> receive(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The next response to a HEAD request, read as a client that sent HEAD reads it: the
    // header only, whatever Content-Length says.
    std::optional<Response> receiveHeadAnswer(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // True when the server closes the connection within the timeout.
    bool closedByServer(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Leaves as a unit that is done does: closes the sending side, then waits until the
    // server has closed its end too. True when it did within the timeout.
    bool leave(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The records of a "check" reply (empty when no valid reply came).
    XmlRpcValue check(const QString& unitId, bool named = true);

private:
    std::optional<Response> receive(std::chrono::milliseconds timeout, bool headerOnly);

    boost::asio::io_context m_io;
    boost::beast::tcp_stream m_stream;
    boost::beast::flat_buffer m_buffer;
    bool m_connected = false;
    bool m_closed = false;
};

} // namespace lumivane::test
