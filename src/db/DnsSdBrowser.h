#pragma once

#include <QList>
#include <QString>

namespace lumivane {

// One service announced through DNS-SD (multicast DNS service discovery).
struct DnsSdService {
    QString name;
    QString address; // IPv4, dotted decimal
    int port = 0;
};

// Browses DNS-SD for one service type through the platform's service-discovery daemon
// (Avahi). Where there is none, nothing is found and nothing is reported.
namespace DnsSdBrowser {

// The services of that type (for example "_postgresql._tcp") resolved within waitMs.
QList<DnsSdService> browse(const char* serviceType, int waitMs);

} // namespace DnsSdBrowser

} // namespace lumivane
