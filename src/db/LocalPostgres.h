#pragma once

#include <QStringList>

namespace lumivane {

// Where a PostgreSQL server on this PC can be reached without the network.
namespace LocalPostgres {

// The port libpq uses when none is given: PGPORT when it holds a port number, else 5432.
int defaultPort();
// Folders that may hold the servers' local sockets: PGHOST when it names a folder, then the
// usual places.
QStringList socketFolders();
// The folder holding the socket of the server on that port (DefaultPort: defaultPort());
// the first usual folder when none holds it, so that the error names where it looked.
QString socketFolderFor(int port);
// The ports of the servers whose sockets are in the folders.
QList<int> socketPorts(const QStringList& folders);

} // namespace LocalPostgres

} // namespace lumivane
