/*
 * Runs the registry window modally and turns its outcome into an optional name: nullopt unless the
 * operator accepted. Both references must outlive the chooser.
 */
#include "ui/servers/RegisteredServersChooser.h"

#include "ui/servers/ServerRegistryWindow.h"

#include <QApplication>

namespace lumivane {

RegisteredServersChooser::RegisteredServersChooser(OperatorMessages& messages, ServerDiscovery& discovery)
    : m_messages(messages), m_discovery(discovery)
{
}

std::optional<QString> RegisteredServersChooser::chooseServer(SettingsKey& kestrovaKey)
{
    ServerRegistryWindow window(kestrovaKey, m_messages, m_discovery, QApplication::activeWindow());
    if (window.exec() != QDialog::Accepted)
        return std::nullopt;
    // Copied into the result before the window is destroyed.
    return window.selectedServer();
}

} // namespace lumivane
