#pragma once

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>

namespace lumivane {

struct UnitSimOptions {
    // Where the discovery datagram goes; no address: no discovery (the server is named).
    QHostAddress discoverAddress;
    quint16 udpPort = 23466;
    // The generator's host; empty: the address that answered the discovery.
    QString serverHost;
    quint16 httpPort = 80;
    QString unitId = QStringLiteral("F1");
    int intervalMs = 3000;
    // Successful polls before finishing; 0: poll until stopped.
    qint64 count = 0;
};

// Plays a display unit: finds the generator by discovery, then calls "check" with its
// unit ID at a steady interval and prints every record it receives, one line each. When
// the generator goes away it looks for it again until it is back.
class UnitSimulator : public QObject {
    Q_OBJECT
public:
    explicit UnitSimulator(const UnitSimOptions& options, QObject* parent = nullptr);

    void start();

Q_SIGNALS:
    void finished();

private:
    void discover();
    void onDatagram();
    void onDiscoveryTimeout();
    void poll();
    void onReply(QNetworkReply* reply);
    void lost(const QString& reason);
    void scheduleNext(void (UnitSimulator::*step)());

    UnitSimOptions m_options;
    QUdpSocket m_udp;
    QTimer m_discoveryTimeout;
    QTimer m_next;
    QNetworkAccessManager m_http;
    QString m_host;
    qint64 m_polls = 0;
    bool m_found = false;
    bool m_lost = false;
    bool m_waitingForAnswer = false;
};

} // namespace lumivane
