#pragma once

#include "core/SettingsKey.h"

#include <QList>
#include <QString>

namespace lumivane {

// One registered database server: a name and where to find it (an IP address and/or a
// host name; the host may also name a SQLite meet file).
struct RegisteredServer {
    QString name;
    QString ip;
    QString host;
    QString location;

    bool operator==(const RegisteredServer&) const = default;
};

// The list of registered servers under the scoring program's key: sub-key "Servers" with
// "NumServers" and "Server1" ... "ServerN", each holding "Name", "IP", "Host", "Location".
// The scoring program and meetdb change the list and the selected server while this
// program runs: every read takes in their changes first, and so does every rewrite, which
// must remove every entry of the old list, not only those this program has seen.
class ServerList {
public:
    // More entries than this are never read, whatever "NumServers" claims.
    static constexpr int MaxEntries = 999;

    explicit ServerList(SettingsKey kestrovaKey) : m_key(std::move(kestrovaKey)) {}

    // Every entry 1 ... NumServers, values trimmed, a missing value as empty text.
    QList<RegisteredServer> entries() const;
    // Rewrites the whole list.
    void save(const QList<RegisteredServer>& servers);

    // "KestrovaServerName": the server in use.
    QString selectedServer() const;
    void setSelectedServer(const QString& name);

private:
    SettingsKey m_key;
};

} // namespace lumivane
