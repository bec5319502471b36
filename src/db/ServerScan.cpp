/*
 * Gathers the lines of one server scan by querying the discovery object in a fixed order, and cuts
 * the address out of such a line.
 */
#include "db/ServerScan.h"

#include "db/ServerDiscovery.h"

namespace lumivane::ServerScan {

QString localProbeLine()
{
    return QString::fromLatin1(InstanceName) + QStringLiteral("@127.0.0.1");
}

QStringList run(ServerDiscovery& discovery)
{
    QStringList lines;
    if (discovery.localServerAnswers())
        lines << localProbeLine();
    lines << discovery.enumerateLocal(EnumerationWaitMs);
    lines << discovery.enumerateNetwork(EnumerationWaitMs);
    return lines;
}

QString addressOfLine(const QString& line)
{
    const qsizetype at = line.indexOf(QLatin1Char('@'));
    if (at < 0)
        return line;
    return line.mid(at + 1, MaxAddressLength);
}

} // namespace lumivane::ServerScan
