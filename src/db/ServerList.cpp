/*
 * Reads and writes the registered servers and the name of the selected one in the settings tree.
 * Nothing is cached here: each call goes to the settings key and syncs it, reads before they look
 * and writes also after they finish. The list is stored as a count plus numbered sub-keys, so
 * count and numbering have to agree.
 */
#include "db/ServerList.h"

namespace lumivane {

namespace {

const QString ServersKey = QStringLiteral("Servers");
const QString CountValue = QStringLiteral("NumServers");
const QString SelectedValue = QStringLiteral("KestrovaServerName");

QString entryKey(int number)
{
    return QStringLiteral("Server%1").arg(number);
}

} // namespace

QList<RegisteredServer> ServerList::entries() const
{
    m_key.sync();
    const SettingsKey servers = m_key.subKey(ServersKey);
    // A missing or negative count gives an empty list, and 5000 is cut to 999.
    const int count = qBound(0, servers.readInteger(CountValue, 0), MaxEntries);
    QList<RegisteredServer> result;
    for (int n = 1; n <= count; ++n) {
        const SettingsKey entry = servers.subKey(entryKey(n));
        result.append(RegisteredServer{entry.readString(QStringLiteral("Name")).trimmed(),
                                       entry.readString(QStringLiteral("IP")).trimmed(),
                                       entry.readString(QStringLiteral("Host")).trimmed(),
                                       entry.readString(QStringLiteral("Location")).trimmed()});
    }
    return result;
}

void ServerList::save(const QList<RegisteredServer>& servers)
{
    m_key.sync();
    // Without this, saving 3 servers over a list of 5 would leave "Server4" and "Server5" behind.
    m_key.deleteSubKey(ServersKey);
    SettingsKey list = m_key.subKey(ServersKey);
    list.writeInteger(CountValue, int(servers.size()));
    for (int n = 1; n <= servers.size(); ++n) {
        // Stored numbers start at 1 and list positions at 0: "Server1" holds servers.at(0).
        const RegisteredServer& server = servers.at(n - 1);
        SettingsKey entry = list.subKey(entryKey(n));
        entry.writeString(QStringLiteral("Name"), server.name);
        entry.writeString(QStringLiteral("IP"), server.ip);
        entry.writeString(QStringLiteral("Host"), server.host);
        entry.writeString(QStringLiteral("Location"), server.location);
    }
    m_key.sync();
}

QString ServerList::selectedServer() const
{
    m_key.sync();
    return m_key.readString(SelectedValue);
}

void ServerList::setSelectedServer(const QString& name)
{
    m_key.writeString(SelectedValue, name);
    m_key.sync();
}

} // namespace lumivane
