/*
 * Covers the search for database servers in two layers. ServerScan runs against a fake discovery
 * that logs its calls, which fixes the order of probe, local and network enumeration and the way a
 * found line is reduced to an address. PostgresServerDiscovery is then run for real, on folders
 * holding socket-named files and on the PostgreSQL server of the test setup. The two meet in the
 * line format, a server name, an at sign and an address.
 */
#include "db/ServerScan.h"

#include "FakeServerDiscovery.h"
#include "ScopedEnvironment.h"
#include "ScratchDatabase.h"

#include "db/PostgresServerDiscovery.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

TEST(ServerScan, ProbesThisComputerThenAppendsBothEnumerationsAsFound)
{
    FakeServerDiscovery discovery;
    discovery.localAnswers = true;
    discovery.local = {QStringLiteral("PostgreSQL@localhost")};
    discovery.network = {QStringLiteral("Venue@192.168.1.20"), QStringLiteral("PostgreSQL@127.0.0.1")};

    EXPECT_EQ(ServerScan::run(discovery),
              QStringList({QStringLiteral("PostgreSQL@127.0.0.1"), QStringLiteral("PostgreSQL@localhost"),
                           QStringLiteral("Venue@192.168.1.20"), QStringLiteral("PostgreSQL@127.0.0.1")}));
    // The fake logs the wait it was given, so this checks the order and the 2000 ms passed to both
    // enumerations.
    EXPECT_EQ(discovery.calls,
              QStringList({QStringLiteral("probe"), QStringLiteral("local 2000"), QStringLiteral("network 2000")}));

    discovery.localAnswers = false;
    discovery.local.clear();
    discovery.network.clear();
    EXPECT_TRUE(ServerScan::run(discovery).isEmpty());
}

TEST(ServerScan, TheAddressIsWhatFollowsTheFirstAt)
{
    EXPECT_EQ(ServerScan::addressOfLine(QStringLiteral("PostgreSQL@127.0.0.1")), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(ServerScan::addressOfLine(QStringLiteral("a@b@c")), QStringLiteral("b@c"));
    EXPECT_EQ(ServerScan::addressOfLine(QStringLiteral("SCOREPC")), QStringLiteral("SCOREPC"));
    // An overlong address is cut: of the 1200 characters after the at sign, 999 remain.
    EXPECT_EQ(ServerScan::addressOfLine(QStringLiteral("x@") + QString(1200, QLatin1Char('h'))).size(), 999);
}

TEST(PostgresServerDiscovery, ListsTheServersWhoseSocketsAreOnThisComputer)
{
    // Fixes the default port, so that the server on 5432 is listed without a port and the one on
    // 6001 with ":6001".
    const ScopedEnvironment defaultPort("PGPORT", "5432");
    QTemporaryDir first;
    QTemporaryDir second;
    for (const auto& [folder, name] : {std::pair{&first, ".s.PGSQL.5432"}, std::pair{&first, ".s.PGSQL.5432.lock"},
                                       std::pair{&second, ".s.PGSQL.6001"}, std::pair{&second, ".s.PGSQL.x"}}) {
        // Empty ordinary files are enough, because servers are listed by file name. The lock file,
        // the name without a port number and the folder that does not exist add nothing.
        QFile file(folder->filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    PostgresServerDiscovery discovery({first.path(), second.path(), QStringLiteral("/no/such/folder")});
    EXPECT_EQ(discovery.enumerateLocal(ServerScan::EnumerationWaitMs),
              QStringList({QStringLiteral("PostgreSQL@localhost"), QStringLiteral("PostgreSQL@localhost:6001")}));
    // An at sign inside a name becomes a blank, giving three in a row here; left in, addressOfLine
    // would cut the line at the wrong place.
    EXPECT_EQ(PostgresServerDiscovery::line(QStringLiteral("Meet @ Venue"), QStringLiteral("10.0.0.5"), 5432),
              QStringLiteral("Meet   Venue@10.0.0.5"));
}

TEST(PostgresServerDiscovery, TheProbeFindsThePostgreSQLTestServer)
{
    const DatabaseTarget server = ScratchDatabase::postgresServer();
    PostgresServerDiscovery discovery{QStringList()};
    {
        const ScopedEnvironment port("PGPORT", QByteArray::number(server.port));
        // The probe asks this computer on the port in PGPORT, so it succeeds only if the test
        // server runs here and not on another host.
        EXPECT_EQ(discovery.localServerAnswers(), server.host == QLatin1String("127.0.0.1"));
    }
    // The block above has ended its own PGPORT override by now. No PostgreSQL server is expected
    // on port 1, so the probe has to report failure.
    const ScopedEnvironment port("PGPORT", "1");
    EXPECT_FALSE(discovery.localServerAnswers());
}
