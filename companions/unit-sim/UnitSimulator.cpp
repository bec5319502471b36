/*
 * Runs the unit as a chain of event-driven steps: start() begins with discovery or a poll, an
 * answer to discovery leads to a poll, and a reply that could be read arms the timer for the next
 * poll. Failures go through lost(), which arms the same timer for a new attempt. Each step starts
 * the next one only when it has ended, so the object relies on a running event loop and on
 * handlers that schedule no more than one follow-up.
 */
#include "UnitSimulator.h"

#include "CompanionSupport.h"
#include "RecordPrinter.h"

#include "units/DiscoveryAnswer.h"
#include "units/XmlRpcReader.h"
#include "units/XmlRpcWriter.h"

#include <QNetworkDatagram>
#include <QNetworkReply>
#include <QUrl>
#include <cstdio>

namespace lumivane {

namespace {

constexpr int DiscoveryTimeoutMs = 2000;
constexpr int RequestTimeoutMs = 10000;

// Goes to standard error, so that status lines do not mix with the JSON records, and is flushed so
// that they appear at once.
void status(const QString& line)
{
    std::fprintf(stderr, "unit-sim: %s\n", qPrintable(line));
    std::fflush(stderr);
}

} // namespace

UnitSimulator::UnitSimulator(const UnitSimOptions& options, QObject* parent)
    : QObject(parent), m_options(options), m_host(options.serverHost)
{
    // Both timers fire once per start; a repeating one would begin new steps while an earlier one
    // was still under way.
    m_discoveryTimeout.setSingleShot(true);
    m_next.setSingleShot(true);
    connect(&m_udp, &QUdpSocket::readyRead, this, &UnitSimulator::onDatagram);
    connect(&m_discoveryTimeout, &QTimer::timeout, this, &UnitSimulator::onDiscoveryTimeout);
    connect(&m_http, &QNetworkAccessManager::finished, this, &UnitSimulator::onReply);
}

void UnitSimulator::start()
{
    if (m_options.discoverAddress.isNull())
        poll();
    else
        discover();
}

void UnitSimulator::discover()
{
    // The unit ID follows the fixed request text directly, as UTF-8.
    const QByteArray request = QByteArray(DiscoveryAnswer::Request.data(), qsizetype(DiscoveryAnswer::Request.size()))
                               + m_options.unitId.toUtf8();
    m_waitingForAnswer = true;
    if (m_udp.writeDatagram(request, m_options.discoverAddress, m_options.udpPort) < 0) {
        lost(QStringLiteral("discovery datagram to %1:%2 not sent: %3")
                 .arg(m_options.discoverAddress.toString())
                 .arg(m_options.udpPort)
                 .arg(m_udp.errorString()));
        // lost() has already scheduled the next attempt. Starting the timeout as well would report
        // the same failure a second time.
        return;
    }
    m_discoveryTimeout.start(DiscoveryTimeoutMs);
}

void UnitSimulator::onDatagram()
{
    while (m_udp.hasPendingDatagrams()) {
        // Reads at most 64 bytes and drops the rest, which is enough because only the start of the
        // answer is compared.
        const QNetworkDatagram datagram = m_udp.receiveDatagram(64);
        const QByteArray data = datagram.data();
        // Only the first answer to a request counts. A second or late one would otherwise start
        // another poll beside the running one.
        if (!m_waitingForAnswer
            || !data.startsWith(QByteArray(DiscoveryAnswer::Reply.data(), qsizetype(DiscoveryAnswer::Reply.size()))))
            continue;
        m_waitingForAnswer = false;
        m_discoveryTimeout.stop();
        QHostAddress sender = datagram.senderAddress();
        bool isV4 = false;
        // A socket that serves both protocols can report an IPv4 sender in its IPv6-mapped form.
        // Converting it back gives the plain IPv4 text for the URL and the messages.
        const quint32 v4 = sender.toIPv4Address(&isV4);
        if (isV4)
            sender = QHostAddress(v4);
        // A host named in the options wins over the address that answered; discovery then only
        // tells that the generator is there.
        const QString host = m_options.serverHost.isEmpty() ? sender.toString() : m_options.serverHost;
        if (!m_found || host != m_host)
            status(QStringLiteral("found the generator at %1; polling http://%2:%3/kestrova as unit \"%4\"")
                       .arg(sender.toString(), host)
                       .arg(m_options.httpPort)
                       .arg(m_options.unitId));
        else if (m_lost)
            status(QStringLiteral("found the generator again at %1").arg(sender.toString()));
        m_found = true;
        m_lost = false;
        m_host = host;
        poll();
    }
}

void UnitSimulator::onDiscoveryTimeout()
{
    // Closes the window for this request, so an answer that arrives before the next attempt is
    // ignored.
    m_waitingForAnswer = false;
    lost(QStringLiteral("no answer to discovery at %1:%2")
             .arg(m_options.discoverAddress.toString())
             .arg(m_options.udpPort));
}

void UnitSimulator::poll()
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_host);
    url.setPort(m_options.httpPort);
    url.setPath(QStringLiteral("/kestrova"));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml"));
    request.setTransferTimeout(RequestTimeoutMs);
    XmlRpcValue named = XmlRpcValue::record();
    named.add(QStringLiteral("ID"), m_options.unitId);
    m_http.post(request, XmlRpcWriter::call(QStringLiteral("check"), {named}));
}

void UnitSimulator::onReply(QNetworkReply* reply)
{
    // The network manager leaves finished replies to its user. Asking for deletion first covers
    // every return below, and the object stays usable until control is back in the event loop.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        lost(reply->errorString());
        return;
    }
    XmlRpcResponse response;
    try {
        response = XmlRpcReader::readResponse(reply->readAll());
    } catch (const XmlRpcError& error) {
        lost(QStringLiteral("unreadable reply: %1").arg(QString::fromUtf8(error.what())));
        return;
    }
    // A fault is still an answer: it ends an outage and counts as a poll, but prints no records.
    if (response.isFault) {
        status(QStringLiteral("fault %1: %2").arg(response.faultCode).arg(response.faultString));
    } else {
        for (const XmlRpcValue& record : response.result.items())
            printLine(RecordPrinter::json(record));
    }
    // With discovery in use, onDatagram() has already cleared the flag, so this message belongs to
    // runs that poll a named server directly.
    if (m_lost)
        status(QStringLiteral("the generator answers again"));
    m_lost = false;
    // With a count of 0 the counter is not even advanced. With 3, the third answer emits
    // finished() and returns without arming the timer.
    if (m_options.count > 0 && ++m_polls >= m_options.count) {
        Q_EMIT finished();
        return;
    }
    scheduleNext(&UnitSimulator::poll);
}

void UnitSimulator::lost(const QString& reason)
{
    // Say it once per outage, not at every attempt.
    if (!m_lost)
        status(QStringLiteral("%1; trying again every %2 ms").arg(reason).arg(m_options.intervalMs));
    m_lost = true;
    // With discovery in use the search starts over, since the generator may come back at another
    // address; otherwise the same host is polled again.
    scheduleNext(m_options.discoverAddress.isNull() ? &UnitSimulator::poll : &UnitSimulator::discover);
}

void UnitSimulator::scheduleNext(void (UnitSimulator::*step)())
{
    // The one timer serves both steps. Without removing the earlier connection, its step would run
    // as well and the chains would multiply.
    m_next.disconnect();
    connect(&m_next, &QTimer::timeout, this, step);
    m_next.start(m_options.intervalMs);
}

} // namespace lumivane
