#pragma once

#include <QStringList>

namespace lumivane {

// Finds database servers that this PC can reach, for the server scan. Every server found is
// one line "instance@address". Tests put their own in its place.
class ServerDiscovery {
public:
    virtual ~ServerDiscovery() = default;

    // Whether a server answers on this PC at 127.0.0.1.
    virtual bool localServerAnswers() = 0;
    // Servers reached through the local transport, found within waitMs.
    virtual QStringList enumerateLocal(int waitMs) = 0;
    // Servers that announce themselves on the network, found within waitMs.
    virtual QStringList enumerateNetwork(int waitMs) = 0;
};

} // namespace lumivane
