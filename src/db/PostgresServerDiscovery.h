#pragma once

#include "db/ServerDiscovery.h"

namespace lumivane {

// The server scan's view of PostgreSQL: the probe asks 127.0.0.1, the local enumeration
// lists the servers' sockets on this PC, the network enumeration browses DNS-SD for
// "_postgresql._tcp" (the service PostgreSQL can announce).
class PostgresServerDiscovery : public ServerDiscovery {
public:
    static constexpr int ProbeTimeoutSeconds = 2;

    explicit PostgresServerDiscovery(QStringList socketFolders);
    PostgresServerDiscovery();

    bool localServerAnswers() override;
    QStringList enumerateLocal(int waitMs) override;
    QStringList enumerateNetwork(int waitMs) override;

    // "instance@address", with ":port" unless it is the default port; an "@" inside the
    // instance name would cut the line in the wrong place, so it becomes a blank.
    static QString line(const QString& instance, const QString& address, int port);

private:
    QStringList m_socketFolders;
};

} // namespace lumivane
