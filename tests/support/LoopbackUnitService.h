#pragma once

#include "units/DisplayUnitServiceConfig.h"

namespace lumivane::test {

// The display-unit service for tests: loopback only, any free ports, quick retries.
inline DisplayUnitServiceConfig loopbackUnitService()
{
    DisplayUnitServiceConfig config;
    config.bindAddress = QStringLiteral("127.0.0.1");
    config.httpPort = 0;
    config.udpPort = 0;
    config.retryInterval = std::chrono::milliseconds(100);
    return config;
}

} // namespace lumivane::test
