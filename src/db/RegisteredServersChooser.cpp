/*
 * Runs the registered servers window modally over the application's active window and returns the
 * selected server, or an empty optional when the dialog ends without being accepted.
 */
#include "db/RegisteredServersChooser.h"

#include "db/TfrmRegisteredServers.h"

#include <QApplication>

namespace lumivane {

RegisteredServersChooser::RegisteredServersChooser(OperatorMessages& messages, ServerDiscovery& discovery)
    : m_messages(messages), m_discovery(discovery)
{
}

std::optional<QString> RegisteredServersChooser::chooseServer(RegistryKey& kestrovaKey)
{
    TfrmRegisteredServers window(kestrovaKey, m_messages, m_discovery, QApplication::activeWindow());
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    return window.SelectedServer();
}

} // namespace lumivane
