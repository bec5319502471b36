#pragma once

#include "db/ServerDiscovery.h"

namespace lumivane::test {

// Finds what it is told to find, and remembers how long it was asked to wait.
class FakeServerDiscovery : public ServerDiscovery {
public:
    bool localServerAnswers() override
    {
        calls << QStringLiteral("probe");
        return localAnswers;
    }
    QStringList enumerateLocal(int waitMs) override
    {
        calls << QStringLiteral("local %1").arg(waitMs);
        return local;
    }
    QStringList enumerateNetwork(int waitMs) override
    {
        calls << QStringLiteral("network %1").arg(waitMs);
        return network;
    }

    bool localAnswers = false;
    QStringList local;
    QStringList network;
    QStringList calls;
};

} // namespace lumivane::test
