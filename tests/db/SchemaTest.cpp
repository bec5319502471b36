// The meet schema on both engines: keys, references and their delete rules, versions.
#include "MeetBuilder.h"
#include "ScratchDatabase.h"

#include "core/DbError.h"
#include "db/DatabaseVersion.h"
#include "db/SchemaCatalog.h"

#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

class MeetSchema : public ::testing::TestWithParam<SqlEngine> {
protected:
    void SetUp() override
    {
        m_scratch = std::make_unique<ScratchDatabase>(GetParam());
        m_db = m_scratch->createMeetSchema();
    }

    int count(const QString& sql)
    {
        ResultSet rows = m_db->query(sql);
        return rows.next() ? rows.int32(0) : -1;
    }

    // One meet with one event group and one queued score, which gets DataID 1.
    void buildMeetWithQueuedScore()
    {
        MeetBuilder(*m_db)
            .eventGroup(1, QStringLiteral("Women"), {QStringLiteral("Vault"), QStringLiteral("Bars")})
            .meet(1, QStringLiteral("Test Meet"), 1)
            .row(QStringLiteral("ScoreQueue"), {{QStringLiteral("MeetID"), 1},
                                                {QStringLiteral("EventID"), 1},
                                                {QStringLiteral("Event"), 1},
                                                {QStringLiteral("Session"), QStringLiteral("1")},
                                                {QStringLiteral("DT"), QStringLiteral("2027-01-16 10:00:00.000")}});
    }

    void expectRefused(const QString& sql)
    {
        try {
            m_db->exec(sql);
            ADD_FAILURE() << "accepted: " << sql.toStdString();
        } catch (const DbError& error) {
            EXPECT_EQ(error.code(), DbError::Code::StatementFailed) << error.message().toStdString();
        }
    }

    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<Database> m_db;
};

} // namespace

TEST_P(MeetSchema, CreatesEveryTableWithTheCurrentVersion)
{
    for (const SchemaTable& table : schemaTables())
        EXPECT_TRUE(m_db->hasTable(table.name)) << table.name.toStdString();
    EXPECT_EQ(readDatabaseVersion(*m_db), schemaVersion());
}

TEST_P(MeetSchema, StoredVersionsRoundTripAndAMissingOneReadsZero)
{
    for (quint32 version : {encodeVersion(5, 9, 5, 0), encodeVersion(5, 9, 7, 0), 0x85090600u, 0xFFFFFFFFu}) {
        m_db->exec(QStringLiteral("update DBVersion set Version = ?"), {qint64(version)});
        EXPECT_EQ(readDatabaseVersion(*m_db), version) << versionText(version).toStdString();
    }
    m_db->exec(QStringLiteral("update DBVersion set Version = null"));
    EXPECT_EQ(readDatabaseVersion(*m_db), 0u);
    m_db->exec(QStringLiteral("delete from DBVersion"));
    EXPECT_EQ(readDatabaseVersion(*m_db), 0u);
    expectRefused(QStringLiteral("insert into DBVersion (Version) values (4294967296)"));
}

TEST_P(MeetSchema, QueueMarksNeedTheirQueueRowAndApplication)
{
    buildMeetWithQueuedScore();
    ASSERT_EQ(count(QStringLiteral("select DataID from ScoreQueue")), 1);
    // Application 3 is not registered yet.
    expectRefused(QStringLiteral("insert into QueueDone (AppID, DataID) values (3, 1)"));
    MeetBuilder(*m_db).scoreApp(3, QStringLiteral("Lumivane"));
    // Queue row 99 does not exist.
    expectRefused(QStringLiteral("insert into QueueDone (AppID, DataID) values (3, 99)"));
    m_db->exec(QStringLiteral("insert into QueueDone (AppID, DataID) values (3, 1)"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from QueueDone")), 1);
    // A mark is taken once.
    expectRefused(QStringLiteral("insert into QueueDone (AppID, DataID) values (3, 1)"));
}

TEST_P(MeetSchema, DeletingQueueRowsOrTheirMeetTakesTheMarksAlong)
{
    buildMeetWithQueuedScore();
    MeetBuilder(*m_db).scoreApp(3, QStringLiteral("Lumivane"));
    m_db->exec(QStringLiteral("insert into QueueDone (AppID, DataID) values (3, 1)"));

    m_db->exec(QStringLiteral("delete from ScoreQueue where DataID = 1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from QueueDone")), 0);

    m_db->exec(QStringLiteral("insert into ScoreQueue (MeetID, EventID, Event, Session, DT) "
                              "values (1, 1, 2, '1', '2027-01-16 10:01:00.000')"));
    m_db->exec(QStringLiteral("insert into QueueDone (AppID, DataID) select 3, DataID from ScoreQueue"));
    m_db->exec(QStringLiteral("delete from Meets where MeetID = 1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from ScoreQueue")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from QueueDone")), 0);
}

TEST_P(MeetSchema, RefusesToDeleteAMeetThatSessionsOrGymnastsReference)
{
    buildMeetWithQueuedScore();
    MeetBuilder(*m_db).session(1, QStringLiteral("1"), QStringLiteral("Morning"), 1);
    expectRefused(QStringLiteral("delete from Meets where MeetID = 1"));
    expectRefused(QStringLiteral("delete from Events where EventID = 1")); // the meet's default group
    EXPECT_EQ(count(QStringLiteral("select count(*) from ScoreQueue")), 1);
    expectRefused(QStringLiteral("insert into Sessions (MeetID, Session) values (2, '1')"));
}

TEST_P(MeetSchema, LevelsCascadeToAgeGroupsAndAreRequiredByGymnasts)
{
    MeetBuilder(*m_db)
        .eventGroup(1, QStringLiteral("Women"), {QStringLiteral("Vault")})
        .level(1, QStringLiteral("4"))
        .meet(1, QStringLiteral("Test Meet"), 1)
        .gym(7, QStringLiteral("Kips"))
        .row(QStringLiteral("AgeGrp"), {{QStringLiteral("EventID"), 1},
                                        {QStringLiteral("Level"), QStringLiteral("4")},
                                        {QStringLiteral("MeetID"), 1},
                                        {QStringLiteral("AgeID"), 1}});
    expectRefused(QStringLiteral("insert into Gymnasts (MeetID, Num, Gym, Events, Level) values (1, 1, 7, 1, '5')"));
    m_db->exec(QStringLiteral("delete from Levels where EventID = 1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from AgeGrp")), 0);
}

TEST_P(MeetSchema, NamesWithBlanksAndKeywordsAreQuoted)
{
    MeetBuilder(*m_db).gym(1, QStringLiteral("O'Malley's"), QStringLiteral("O'Malley's Gymnastics Center"));
    ResultSet plain = m_db->query(QStringLiteral("select gyms.\"short name\", %1 from Gyms")
                                      .arg(SqlDialect::name(QStringLiteral("Official Name"))));
    ASSERT_TRUE(plain.next());
    EXPECT_EQ(plain.text(0), QStringLiteral("O'Malley's"));
    EXPECT_EQ(plain.text(QStringLiteral("Official Name")), QStringLiteral("O'Malley's Gymnastics Center"));

    MeetBuilder(*m_db).eventGroup(4, QStringLiteral("Men"), {QStringLiteral("Floor")});
    ResultSet keyword = m_db->query(SqlText().add(
        QStringLiteral("select %1 from Events where %1 = ?").arg(SqlDialect::name(QStringLiteral("Group"))),
        {QStringLiteral("Men")}));
    ASSERT_TRUE(keyword.next());
    EXPECT_EQ(keyword.text(QStringLiteral("Group")), QStringLiteral("Men"));
}

TEST_P(MeetSchema, ScoreQueueKeysAreAssignedAndAcceptExplicitApplicationIds)
{
    buildMeetWithQueuedScore();
    m_db->exec(QStringLiteral("insert into ScoreQueue (MeetID, EventID, Event, Session, DT) "
                              "values (1, 1, 2, '1', '2027-01-16 10:01:00.000')"));
    EXPECT_EQ(count(QStringLiteral("select max(DataID) from ScoreQueue")), 2);
    MeetBuilder(*m_db).scoreApp(3, QStringLiteral("Lumivane"));
    EXPECT_EQ(count(QStringLiteral("select AppID from ScoreApps")), 3);
}

INSTANTIATE_TEST_SUITE_P(Engines, MeetSchema, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });
