#pragma once

#include "FakeClock.h"
#include "UnitTestSupport.h"

#include "units/LiveDocumentStore.h"
#include "units/UnitHealthStore.h"

namespace lumivane::test {

// The service as the main window runs it: the desk reports every reply to the health
// store that the browser pages read, and the spectators' page serves what the test
// publishes in `liveDocument`.
class BrowserHarness {
public:
    explicit BrowserHarness(const QString& graphicsFolder = {},
                            const DisplayUnitServiceConfig& base = loopbackUnitService())
        : config(base)
    {
        config.health = &health;
        config.liveDocument = &liveDocument;
        config.graphicsFolder = graphicsFolder;
        service.start(config);
        serveUntil([this] { return service.httpPort() != 0; });
        config.httpPort = service.httpPort(); // a restart comes back on the same port
    }

    quint16 httpPort() const { return config.httpPort; }
    QString url(const QString& target) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(httpPort()).arg(target);
    }

    DisplayUnitServiceConfig config = loopbackUnitService();
    UnitDeskState state;
    FakeGenerator generator;
    FakeClock clock;
    UnitHealthStore health{clock};
    LiveDocumentStore liveDocument;
    DisplayUnitDesk desk{deskSources(state), generator, &health};
    DisplayUnitService service{desk};
};

} // namespace lumivane::test
