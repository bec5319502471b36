#include "db/DatabaseTarget.h"

#include "core/DbError.h"

#include <gtest/gtest.h>

using namespace lumivane;

TEST(DatabaseTarget, ReadsFilePathsAndPostgresAddresses)
{
    const DatabaseTarget file = DatabaseTarget::parse(QStringLiteral("/data/meet.sqlite"));
    EXPECT_EQ(file.engine, SqlEngine::Sqlite);
    EXPECT_EQ(file.filePath, QStringLiteral("/data/meet.sqlite"));

    const DatabaseTarget server = DatabaseTarget::parse(QStringLiteral("postgresql://scorepc:5433/kestrova"));
    EXPECT_EQ(server.engine, SqlEngine::Postgres);
    EXPECT_EQ(server.host, QStringLiteral("scorepc"));
    EXPECT_EQ(server.port, 5433);
    EXPECT_EQ(server.databaseName, QStringLiteral("kestrova"));

    const DatabaseTarget withOptions =
        DatabaseTarget::parse(QStringLiteral("postgresql://127.0.0.1/kestrova?connect_timeout=2&sslmode=disable"));
    EXPECT_EQ(withOptions.port, DatabaseTarget::DefaultPostgresPort);
    EXPECT_EQ(withOptions.connectOptions, QStringLiteral("connect_timeout=2;sslmode=disable"));

    EXPECT_EQ(DatabaseTarget::parse(QStringLiteral("postgresql://[::1]:5432/kestrova")).host, QStringLiteral("::1"));
}

TEST(DatabaseTarget, RefusesCredentialsAndMalformedAddresses)
{
    for (const char* text : {"postgresql://user:secret@host/kestrova", "postgresql://user@host/kestrova",
                             "postgresql://host/", "postgresql:///kestrova", "postgresql://host/a/b",
                             "postgresql://host/kestrova?password=x", "postgresql://host/kestrova?options=a%20b", ""}) {
        try {
            DatabaseTarget::parse(QString::fromLatin1(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const DbError& error) {
            EXPECT_EQ(error.code(), DbError::Code::OpenFailed) << text;
            EXPECT_FALSE(error.message().contains(QStringLiteral("secret"))) << "the password was echoed";
        }
    }
}
