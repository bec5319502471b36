#pragma once

#include "db/ServerChooser.h"

namespace lumivane {

class OperatorMessages;
class ServerDiscovery;

// The operator chooses a server in the server-registry window ("Manage Servers"), shown
// modally over the active window.
class RegisteredServersChooser : public ServerChooser {
public:
    RegisteredServersChooser(OperatorMessages& messages, ServerDiscovery& discovery);

    std::optional<QString> chooseServer(SettingsKey& kestrovaKey) override;

private:
    OperatorMessages& m_messages;
    ServerDiscovery& m_discovery;
};

} // namespace lumivane
