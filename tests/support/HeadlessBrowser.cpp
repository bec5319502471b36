/*
 * Starts a headless Chromium with a temporary profile, learns which port it listens on and drives
 * its page through JSON commands on a web socket. The constructor does all of the starting; if a
 * step fails, no connection is kept and the reason stays in m_why. Opening pages, evaluating
 * script and taking screenshots all go through HeadlessBrowser::call, which numbers each command
 * and hands it to Connection to send and await. Failures come back as an undefined value, which
 * the public methods turn into false, undefined or empty bytes.
 */
#include "HeadlessBrowser.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

namespace lumivane::test {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;

namespace {

// Bounds only the wait for the port file, not the start of the process before it.
constexpr std::chrono::seconds StartTimeout{30};

} // namespace

// The DevTools web socket of the browser's one page.
class HeadlessBrowser::Connection {
public:
    Connection() : m_socket(m_io) {}

    // Makes two connections to the same port: a short HTTP one to ask which page is open, then the
    // lasting web socket to that page. Boost reports its errors by exception, which ends here as
    // false with the text in `why`.
    bool connect(quint16 port, QString& why)
    {
        try {
            const asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
            std::string target;
            {
                // The page the browser opened at start.
                asio::ip::tcp::socket socket(m_io);
                socket.connect(endpoint);
                // The 11 is Beast's way of writing HTTP/1.1.
                http::request<http::empty_body> request(http::verb::get, "/json/list", 11);
                request.set(http::field::host, "127.0.0.1");
                http::write(socket, request);
                beast::flat_buffer buffer;
                http::response<http::string_body> response;
                http::read(socket, buffer, response);
                // The list can also hold targets that are not pages, so the type is checked. Only
                // the path of the page's web socket URL is kept, because the handshake takes host
                // and path separately.
                for (const QJsonValue& entry :
                     QJsonDocument::fromJson(QByteArray::fromStdString(response.body())).array())
                    if (entry[QStringLiteral("type")].toString() == QLatin1String("page"))
                        target = QUrl(entry[QStringLiteral("webSocketDebuggerUrl")].toString()).path().toStdString();
            }
            if (target.empty()) {
                why = QStringLiteral("the browser shows no page");
                return false;
            }
            m_socket.next_layer().connect(endpoint);
            // Beast fails the read of a message above its limit. A screenshot arrives as one
            // message in base64, four characters for three bytes, so 64 MiB has room for a PNG of
            // nearly 48 MiB.
            m_socket.read_message_max(64 * 1024 * 1024);
            m_socket.handshake("127.0.0.1:" + std::to_string(port), target);
            return true;
        } catch (const std::exception& error) {
            why = QString::fromUtf8(error.what());
            return false;
        }
    }

    // Sends one command and reads until its answer, passing over the events.
    QJsonObject call(int id, const QString& method, const QJsonObject& params)
    {
        const QJsonObject message{
            {QStringLiteral("id"), id}, {QStringLiteral("method"), method}, {QStringLiteral("params"), params}};
        try {
            // The temporary string lives until the end of this statement, and write() blocks until
            // it is done, so the buffer stays valid throughout.
            m_socket.write(asio::buffer(QJsonDocument(message).toJson(QJsonDocument::Compact).toStdString()));
            for (;;) {
                // A new buffer for each message, since read() appends: a reused one would join two
                // messages into text that does not parse.
                beast::flat_buffer buffer;
                m_socket.read(buffer);
                const QJsonObject answer =
                    QJsonDocument::fromJson(QByteArray::fromStdString(beast::buffers_to_string(buffer.data())))
                        .object();
                // Events carry no id and so read as -1, which matches no command because the ids
                // count up from 1.
                if (answer[QStringLiteral("id")].toInt(-1) == id)
                    return answer;
            }
        } catch (const std::exception&) {
            // An empty object has no "result", so HeadlessBrowser::call reports a broken socket as
            // undefined.
            return {};
        }
    }

private:
    // Declared before the socket, which uses it, so that it is built first and destroyed last.
    asio::io_context m_io;
    websocket::stream<asio::ip::tcp::socket> m_socket;
};

HeadlessBrowser::HeadlessBrowser()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (program.isEmpty()) {
        m_why = QStringLiteral("chromium is not installed (bash scripts/install-deps.sh test)");
        return;
    }
    m_process.setProgram(program);
    // Debugging port 0 lets the system pick a free port, so several browsers can run side by side;
    // the port chosen is read back from the profile below.
    m_process.setArguments({
        QStringLiteral("--headless"),
        QStringLiteral("--no-sandbox"),
        QStringLiteral("--disable-gpu"),
        QStringLiteral("--user-data-dir=") + m_profile.path(),
        QStringLiteral("--remote-debugging-address=127.0.0.1"),
        QStringLiteral("--remote-debugging-port=0"),
        QStringLiteral("--disable-background-networking"),
        QStringLiteral("--disable-component-update"),
        QStringLiteral("--disable-sync"),
        QStringLiteral("--disable-extensions"),
        QStringLiteral("--no-first-run"),
        QStringLiteral("--no-default-browser-check"),
        QStringLiteral("--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"),
        QStringLiteral("--hide-scrollbars"),
        QStringLiteral("--font-render-hinting=none"),
        QStringLiteral("about:blank"),
    });
    // Output is passed on and errors are discarded, so no pipe is left that this class would have
    // to drain.
    m_process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start();
    if (!m_process.waitForStarted()) {
        m_why = QStringLiteral("chromium did not start");
        return;
    }
    // The browser writes the port it listens on into the profile once it is ready.
    QFile portFile(m_profile.filePath(QStringLiteral("DevToolsActivePort")));
    const QDeadlineTimer deadline(StartTimeout);
    quint16 port = 0;
    // The file may be missing or still empty at first. An empty line converts to 0, which counts
    // as not ready, and the loop looks again after 50 ms. Only the first line holds the port.
    while (port == 0 && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
        if (portFile.open(QIODevice::ReadOnly)) {
            port = quint16(portFile.readLine().trimmed().toUInt());
            portFile.close();
        }
        if (port == 0)
            QThread::msleep(50);
    }
    if (port == 0) {
        m_why = QStringLiteral("chromium opened no DevTools port");
        return;
    }
    // Stored only once connected, since available() judges by this pointer alone.
    auto connection = std::make_unique<Connection>();
    if (connection->connect(port, m_why))
        m_connection = std::move(connection);
}

HeadlessBrowser::~HeadlessBrowser()
{
    // The socket is closed before the browser is asked to end. A browser still running after five
    // seconds is killed, and only then is its profile removed.
    m_connection.reset();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    // The browser's helper processes end a moment after it and write to the profile until then.
    const QDeadlineTimer deadline(std::chrono::seconds(5));
    // remove() returns false while anything in the folder could not be deleted, so it is repeated
    // for up to five seconds.
    while (!m_profile.remove() && !deadline.hasExpired())
        QThread::msleep(100);
}

QJsonValue HeadlessBrowser::call(const QString& method, const QJsonObject& params)
{
    if (!m_connection)
        return QJsonValue::Undefined;
    // A command the browser rejects is answered with "error" in place of "result", so it too comes
    // out as undefined.
    const QJsonObject answer = m_connection->call(++m_nextId, method, params);
    return answer.contains(QStringLiteral("result")) ? answer[QStringLiteral("result")] : QJsonValue::Undefined;
}

bool HeadlessBrowser::open(const QString& url, int width, int height)
{
    // The size is set before navigating, so the page is laid out at it from the start. A scale
    // factor of 1 makes one CSS pixel one image pixel: the default size gives a PNG of 1280 by
    // 720.
    call(QStringLiteral("Emulation.setDeviceMetricsOverride"), {{QStringLiteral("width"), width},
                                                                {QStringLiteral("height"), height},
                                                                {QStringLiteral("deviceScaleFactor"), 1},
                                                                {QStringLiteral("mobile"), false}});
    // The browser answers this command even when the page could not be loaded, and then adds
    // "errorText".
    const QJsonValue navigated = call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url}});
    return navigated.isObject() && !navigated.toObject().contains(QStringLiteral("errorText"))
           && waitFor(QStringLiteral("document.readyState === 'complete'"));
}

QJsonValue HeadlessBrowser::evaluate(const QString& expression)
{
    const QJsonValue result = call(QStringLiteral("Runtime.evaluate"), {{QStringLiteral("expression"), expression},
                                                                        {QStringLiteral("returnByValue"), true},
                                                                        {QStringLiteral("awaitPromise"), true}});
    // A script that throws still yields a result object, marked by "exceptionDetails". The value
    // itself lies one level deeper, and is there as plain JSON because of returnByValue.
    if (!result.isObject() || result.toObject().contains(QStringLiteral("exceptionDetails")))
        return QJsonValue::Undefined;
    return result[QStringLiteral("result")][QStringLiteral("value")];
}

bool HeadlessBrowser::waitFor(const QString& expression, std::chrono::milliseconds timeout)
{
    const QDeadlineTimer deadline(timeout);
    while (!deadline.hasExpired()) {
        // Only a real true ends the wait. A truthy value such as 1 does not, and an undefined one
        // from a failed script is simply tried again.
        if (evaluate(expression) == QJsonValue(true))
            return true;
        QThread::msleep(50);
    }
    return false;
}

QByteArray HeadlessBrowser::screenshot()
{
    // On failure the missing data reads as an empty string, so the result is an empty array.
    const QJsonValue shot = call(QStringLiteral("Page.captureScreenshot"), {{QStringLiteral("format"), "png"}});
    return QByteArray::fromBase64(shot[QStringLiteral("data")].toString().toLatin1());
}

void HeadlessBrowser::saveScreenshotIfAsked(const QString& name)
{
    const QString folder = qEnvironmentVariable("LUMIVANE_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name + QStringLiteral(".png")));
    if (file.open(QIODevice::WriteOnly))
        file.write(screenshot());
}

} // namespace lumivane::test
