// unit-sim: plays a display unit. Finds the generator with the discovery datagram, polls
// "check" with its unit ID and prints every record as one line of JSON.
#include "CompanionSupport.h"
#include "UnitSimulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>
#include <optional>

using namespace lumivane;

namespace {

const char* const Program = "unit-sim";
int usageError(const QString& message)
{
    return lumivane::usageError(Program, message);
}

// Reads the text as an int first, so that a number too large for a port is refused: 70000 cast
// straight to 16 bits would turn into 4464. Empty text is refused too.
std::optional<quint16> portNumber(const QString& text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return quint16(port);
}

// HOST, HOST:PORT, [IPv6]:PORT or :PORT (the host found by discovery).
bool parseServer(const QString& text, UnitSimOptions& options)
{
    // The options are written only after the whole text has been accepted, so a false result
    // leaves them as they were.
    QString host = text;
    QString port;
    // Brackets keep the colons of an IPv6 address apart from the one before the port. For
    // "[v6]:8080" the closing bracket is at 3, so the host is the 2 characters from position 1 and
    // the rest is ":8080". Anything else after the bracket is an error, and nothing after it keeps
    // the default port.
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return false;
            port = rest.mid(1);
        }
    } else if (text.count(QLatin1Char(':')) == 1) {
        host = text.section(QLatin1Char(':'), 0, 0);
        port = text.section(QLatin1Char(':'), 1);
    }
    // The second test catches "gen:", where the port is empty. portNumber() then refuses it,
    // instead of the default port being used silently.
    if (!port.isEmpty() || text.endsWith(QLatin1Char(':'))) {
        const std::optional<quint16> number = portNumber(port);
        if (!number)
            return false;
        options.httpPort = *number;
    }
    options.serverHost = host;
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    startCommandLine(
        parser, Program,
        QStringLiteral(
            "Plays a display unit: sends the discovery datagram, then calls \"check\" with its unit ID at a steady\n"
            "interval and prints every record it receives as one line of JSON (fields in the order received).\n"
            "Status lines go to standard error. Looks for the generator again whenever it stops answering.\n"
            "Without --server it discovers at 127.0.0.1; with --server and no --discover it skips discovery."));
    const QCommandLineOption discoverOption(QStringLiteral("discover"),
                                            QStringLiteral("Send the discovery datagram to ADDRESS."),
                                            QStringLiteral("ADDRESS"));
    const QCommandLineOption serverOption(
        QStringLiteral("server"),
        QStringLiteral("The generator's HTTP service (default port 80); \":PORT\" keeps the discovered host."),
        QStringLiteral("HOST[:PORT]"));
    const QCommandLineOption udpPortOption(QStringLiteral("udp-port"),
                                           QStringLiteral("UDP port of the discovery (default 23466)."),
                                           QStringLiteral("P"), QStringLiteral("23466"));
    const QCommandLineOption idOption(QStringLiteral("id"), QStringLiteral("Unit ID (default F1)."),
                                      QStringLiteral("UNIT"), QStringLiteral("F1"));
    const QCommandLineOption intervalOption(QStringLiteral("interval"),
                                            QStringLiteral("Seconds between polls (default 3)."),
                                            QStringLiteral("SECONDS"), QStringLiteral("3"));
    const QCommandLineOption countOption(QStringLiteral("count"),
                                         QStringLiteral("Stop after N answered polls (default: run until stopped)."),
                                         QStringLiteral("N"));
    parser.addOptions({discoverOption, serverOption, udpPortOption, idOption, intervalOption, countOption});
    if (const std::optional<int> wrong = readCommandLine(parser, Program))
        return *wrong;
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));

    UnitSimOptions options;
    // parseServer() runs only when the option is given; otherwise the host stays empty and the
    // port keeps its default.
    if (parser.isSet(serverOption) && !parseServer(parser.value(serverOption), options))
        return usageError(QStringLiteral("--server wants HOST, HOST:PORT or :PORT with a port from 1 to 65535"));
    // Discovery is used when asked for or when no host is known, which includes "--server :8080".
    // In the remaining case discoverAddress stays null, which UnitSimulator::start() takes as the
    // sign to poll directly. With both a host and --discover, discovery runs but the named host is
    // polled.
    if (parser.isSet(discoverOption) || options.serverHost.isEmpty()) {
        const QString address =
            parser.isSet(discoverOption) ? parser.value(discoverOption) : QStringLiteral("127.0.0.1");
        options.discoverAddress = QHostAddress(address);
        // QHostAddress parses addresses and does not look names up, so a host name ends here as
        // well.
        if (options.discoverAddress.isNull())
            return usageError(QStringLiteral("--discover wants an IP address, not \"%1\"").arg(address));
    }
    const std::optional<quint16> udpPort = portNumber(parser.value(udpPortOption));
    if (!udpPort)
        return usageError(QStringLiteral("--udp-port wants a port from 1 to 65535"));
    options.udpPort = *udpPort;
    options.unitId = parser.value(idOption);
    bool ok = false;
    const double interval = parser.value(intervalOption).toDouble(&ok);
    // The limits keep the value in milliseconds between 10 and 3600000, which fits an int. 2.5
    // seconds becomes 2500, and fractions of a millisecond are cut off.
    if (!ok || interval < 0.01 || interval > 3600.0)
        return usageError(QStringLiteral("--interval wants seconds from 0.01 to 3600"));
    options.intervalMs = int(interval * 1000.0);
    if (parser.isSet(countOption)) {
        options.count = parser.value(countOption).toLongLong(&ok);
        // 0 has to be refused here because the simulator takes it as "no limit".
        if (!ok || options.count < 1)
            return usageError(QStringLiteral("--count wants a whole number of 1 or more"));
    }

    catchStopSignals();
    QTimer stopWatch;
    // The event loop does not notice a stop request by itself, so a timer looks at it every 100 ms
    // and a stop takes effect within about that time.
    QObject::connect(&stopWatch, &QTimer::timeout, &app, [] {
        if (stopRequested())
            QCoreApplication::quit();
    });
    stopWatch.start(100);

    UnitSimulator simulator(options);
    // Connected before start(), so that the end of a counted run always finds its receiver.
    // finished() comes from a reply handler, which runs inside exec(), where quit() takes effect.
    QObject::connect(&simulator, &UnitSimulator::finished, &app, &QCoreApplication::quit);
    simulator.start();
    return app.exec();
}
