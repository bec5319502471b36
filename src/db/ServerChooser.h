#pragma once

#include <QString>
#include <optional>

namespace lumivane {

class SettingsKey;

// Lets the operator pick one of the registered servers (the server-registry window). Tests
// replace it with a scripted choice.
class ServerChooser {
public:
    virtual ~ServerChooser() = default;

    // The chosen server's name, or nothing when the operator cancelled. The list of servers
    // lives under kestrovaKey, and changes to it are saved there at once.
    virtual std::optional<QString> chooseServer(SettingsKey& kestrovaKey) = 0;
};

} // namespace lumivane
