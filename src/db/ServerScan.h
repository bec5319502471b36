#pragma once

#include <QStringList>

namespace lumivane {

class ServerDiscovery;

// One scan for servers: the local probe first, then the local and the network enumeration,
// every line as it was found (a server may appear twice: by 127.0.0.1 and by its address).
namespace ServerScan {

// The instance name of the servers this program connects to.
inline constexpr const char* InstanceName = "PostgreSQL";
inline constexpr int EnumerationWaitMs = 2000;
inline constexpr int MaxAddressLength = 999;

// The line of a server found on this PC by the local probe.
QString localProbeLine();
QStringList run(ServerDiscovery& discovery);
// The address part of a line: the text after its first "@" (at most 999 characters), or
// the whole line when it has none.
QString addressOfLine(const QString& line);

} // namespace ServerScan

} // namespace lumivane
