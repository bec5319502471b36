/*
 * Lets a test talk to a display-unit service over real sockets and read the answers as short text.
 * The RawHttpClient calls block their thread while they run a private io_context, so serveWhile()
 * puts such work on a second thread and keeps the caller's Qt event loop turning meanwhile.
 * serveUntil() is the wait beneath both serveWhile() and runServing(). Requests are composed as
 * plain strings, which leaves a test free to send bytes no proper client would.
 */
#include "UnitTestSupport.h"

#include "units/XmlRpcReader.h"
#include "units/XmlRpcWriter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocale>
#include <QProcess>
#include <QTimer>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http/read.hpp>
#include <thread>

namespace lumivane::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

// Recurses into arrays and structs and keeps the kinds apart: the Int 1 gives 1, the Double 1
// gives d:1 and the String 1 gives "1" in quotes. Quotes inside a text are not escaped.
std::string describe(const XmlRpcValue& value)
{
    switch (value.kind()) {
    case XmlRpcValue::Kind::String:
        return "\"" + value.text().toStdString() + "\"";
    case XmlRpcValue::Kind::Int:
        return std::to_string(value.toInt());
    case XmlRpcValue::Kind::Double:
        // The shortest form that reads back as the same double, so 9.35 gives d:9.35 without
        // rounding noise.
        return "d:" + QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest).toStdString();
    case XmlRpcValue::Kind::Boolean:
        return value.toBool() ? "true" : "false";
    case XmlRpcValue::Kind::Array: {
        std::string text = "[";
        for (std::size_t i = 0; i < value.items().size(); ++i)
            text += (i ? "," : "") + describe(value.items()[i]);
        return text + "]";
    }
    case XmlRpcValue::Kind::Struct: {
        std::string text = "{";
        for (std::size_t i = 0; i < value.items().size(); ++i)
            text += (i ? "," : "") + value.names()[i].toStdString() + ":" + describe(value.items()[i]);
        return text + "}";
    }
    }
    return {};
}

void setUpGenerators(UnitDeskState& state, const QStringList& events)
{
    state.settings.UnitID = QStringLiteral("F1");
    state.settings.CycleRate = 20;
    state.liveScores.headings[0].Title = QStringLiteral("1 - Session 1");
    state.liveScores.headings[0].NumEvents = int(events.size());
    for (int i = 0; i < events.size() && i < MaxEvents; ++i)
        state.liveScores.headings[0].EventNames.at(std::size_t(i)) = events.at(i);
    state.liveScores.headings[1].Title = QStringLiteral("2 - Session 2");
    state.liveScores.headings[1].NumEvents = 2;
    state.liveScores.headings[1].EventNames.at(0) = QStringLiteral("Floor");
    state.liveScores.headings[1].EventNames.at(1) = QStringLiteral("Pommel");
}

// Overwrites just these five fields; the rest of the slot keeps what it held before.
void holdScore(UnitDeskState& state, int event, int generator, int num, const QString& first, const QString& last,
               double score, DisplaySlot::State slotState)
{
    DisplaySlot& slot = state.liveScores.displaySlots.at(event, generator);
    slot.Num = num;
    slot.FName = first;
    slot.LName = last;
    slot.Score = score;
    slot.state = slotState;
}

ServiceHarness::ServiceHarness(const DisplayUnitServiceConfig& config)
{
    service.start(config);
}

// The condition is looked at up front, about every 5 ms, and once more at the end, and that last
// look is the result. It must therefore be cheap, free of side effects and stay true once it is
// true.
bool serveUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    look.start(5);
    // With the loop as its receiver, this shot is dropped when the loop is destroyed, so an early
    // return leaves no late call behind.
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec();
    return condition();
}

// The work runs on another thread, so it must not touch objects that belong to the caller's, and
// an exception escaping it would terminate the program.
void serveWhile(const std::function<void()>& work)
{
    std::atomic<bool> done = false;
    std::thread worker([&] {
        work();
        done = true;
    });
    // Work that needs this loop has five minutes: after that join() waits without serving.
    serveUntil([&] { return done.load(); }, std::chrono::minutes(5));
    worker.join();
    // What the work caused (disconnects, last calls) is handled before the test looks.
    QCoreApplication::processEvents();
}

// A name without a slash is looked up beside the test program. Exit code -1 means the program did
// not start or was killed at the timeout; `err` then says which.
ProcessResult runServing(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                         std::chrono::milliseconds timeout)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program.contains(QLatin1Char('/'))
                      ? program
                      : QCoreApplication::applicationDirPath() + QLatin1Char('/') + program,
                  arguments);
    if (!process.waitForStarted(10000))
        return ProcessResult{-1, QString(), QStringLiteral("%1 did not start: %2").arg(program, process.errorString())};
    // waitForFinished() would stop the event loop, and a program calling a service on this thread
    // would wait for an answer that cannot come.
    const bool finished = serveUntil([&] { return process.state() == QProcess::NotRunning; }, timeout);
    if (!finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    ProcessResult result{finished ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
                         QString::fromUtf8(process.readAllStandardError())};
    if (!finished)
        result.err += QStringLiteral("\n%1 did not finish in %2 s").arg(program).arg(timeout.count() / 1000);
    return result;
}

// Binding to port 0 makes the system pick a free port. The socket closes again on return and
// nothing reserves the number, so it should be used soon. TCP and UDP ports are separate, hence
// the transport.
quint16 freeLoopbackPort(Transport transport)
{
    asio::io_context io;
    const asio::ip::address loopback = asio::ip::make_address("127.0.0.1");
    if (transport == Transport::Tcp)
        return asio::ip::tcp::acceptor(io, asio::ip::tcp::endpoint(loopback, 0)).local_endpoint().port();
    return asio::ip::udp::socket(io, asio::ip::udp::endpoint(loopback, 0)).local_endpoint().port();
}

// False for whatever reason the bind fails, be it a port in use or an address this machine lacks.
// A malformed address or an unsupported IP version throws instead.
bool canBind(const char* address, quint16 port, Transport transport)
{
    asio::io_context io;
    boost::system::error_code error;
    const asio::ip::address ip = asio::ip::make_address(address);
    if (transport == Transport::Tcp) {
        asio::ip::tcp::socket socket(io);
        socket.open(ip.is_v4() ? asio::ip::tcp::v4() : asio::ip::tcp::v6());
        socket.bind(asio::ip::tcp::endpoint(ip, port), error);
    } else {
        asio::ip::udp::socket socket(io);
        socket.open(ip.is_v4() ? asio::ip::udp::v4() : asio::ip::udp::v6());
        socket.bind(asio::ip::udp::endpoint(ip, port), error);
    }
    return !error;
}

std::string httpPost(const std::string& target, const std::string& body, bool keepAlive)
{
    // HTTP/1.1 keeps a connection open unless told otherwise, so only closing needs a header. The
    // length counts bytes, not characters: "é" in UTF-8 adds 2.
    return "POST " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n"
           + (keepAlive ? "" : "Connection: close\r\n") + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n"
           + body;
}

std::string checkRequest(const QString& unitId, bool named, bool keepAlive)
{
    // For unit F1 the parameter is the plain string "F1", or when named a struct with the single
    // member ID.
    XmlRpcValue parameter(unitId);
    if (named) {
        parameter = XmlRpcValue::record();
        parameter.add(QStringLiteral("ID"), unitId);
    }
    return httpPost("/kestrova", XmlRpcWriter::call(QStringLiteral("check"), {parameter}).toStdString(), keepAlive);
}

RawHttpClient::RawHttpClient(quint16 port, const char* from) : m_stream(m_io), m_buffer(1024 * 1024)
{
    boost::system::error_code error;
    // Binding before connecting fixes the address the server sees as the caller's, which lets one
    // machine pose as several units.
    m_stream.socket().open(asio::ip::tcp::v4(), error);
    if (!error)
        m_stream.socket().bind(asio::ip::tcp::endpoint(asio::ip::make_address(from), 0), error);
    if (error)
        return;
    m_stream.expires_after(std::chrono::seconds(10));
    m_stream.async_connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port),
                           [this](const boost::system::error_code& error) { m_connected = !error; });
    m_io.run();
}

bool RawHttpClient::send(const std::string& bytes)
{
    bool sent = false;
    m_stream.expires_after(std::chrono::seconds(10));
    asio::async_write(m_stream, asio::buffer(bytes),
                      [&](const boost::system::error_code& error, std::size_t) { sent = !error; });
    // A run() that has used up its work leaves the context stopped; without restart() the next one
    // would return at once and nothing would be sent.
    m_io.restart();
    m_io.run();
    return sent;
}

std::optional<RawHttpClient::Response> RawHttpClient::receive(std::chrono::milliseconds timeout)
{
    return receive(timeout, false);
}

std::optional<RawHttpClient::Response> RawHttpClient::receiveHeadAnswer(std::chrono::milliseconds timeout)
{
    return receive(timeout, true);
}

std::optional<RawHttpClient::Response> RawHttpClient::receive(std::chrono::milliseconds timeout, bool headerOnly)
{
    http::response_parser<http::string_body> parser;
    parser.body_limit(64 * 1024 * 1024);
    // The answer to a HEAD request may announce a Content-Length yet brings no body; without the
    // skip the parser would wait for it until the timeout.
    parser.skip(headerOnly);
    bool complete = false;
    // When the time runs out the stream closes its socket, so a client whose receive timed out
    // cannot be used again.
    m_stream.expires_after(timeout);
    http::async_read(m_stream, m_buffer, parser, [&](const boost::system::error_code& error, std::size_t) {
        complete = !error;
        // Remembered for closedByServer(). An answer cut off midway is a different error and does
        // not count here.
        m_closed =
            error == http::error::end_of_stream || error == asio::error::eof || error == asio::error::connection_reset;
    });
    m_io.restart();
    m_io.run();
    if (!complete)
        return std::nullopt;
    return parser.release();
}

bool RawHttpClient::closedByServer(std::chrono::milliseconds timeout)
{
    if (m_closed)
        return true;
    std::array<char, 256> sink{};
    std::function<void()> readMore;
    // Reads and discards until the server closes, each read starting the next. The handlers use
    // these locals by reference, which holds because they run inside m_io.run() below.
    readMore = [&] {
        m_stream.async_read_some(asio::buffer(sink), [&](const boost::system::error_code& error, std::size_t) {
            if (error == asio::error::eof || error == asio::error::connection_reset)
                m_closed = true;
            else if (!error)
                readMore();
        });
    };
    // Set once for the whole chain of reads, so a server that keeps sending does not extend the
    // wait.
    m_stream.expires_after(timeout);
    readMore();
    m_io.restart();
    m_io.run();
    return m_closed;
}

bool RawHttpClient::leave(std::chrono::milliseconds timeout)
{
    boost::system::error_code ignored;
    // Closes only the sending half: the server sees the end of the requests, while its own close
    // can still be read here.
    m_stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    return closedByServer(timeout);
}

// One full exchange. A failed send, no answer in time, a status other than 200 and a reply the
// reader rejects all give the same default value, so use send() and receive() where the difference
// matters.
XmlRpcValue RawHttpClient::check(const QString& unitId, bool named)
{
    if (!send(checkRequest(unitId, named)))
        return {};
    const std::optional<Response> response = receive();
    if (!response || response->result() != http::status::ok)
        return {};
    try {
        return XmlRpcReader::readResponse(QByteArray::fromStdString(response->body())).result;
    } catch (const XmlRpcError&) {
        return {};
    }
}

} // namespace lumivane::test
