// Opening databases, reading values safely, and the error codes of failures.
#include "db/Database.h"

#include "ScratchDatabase.h"

#include "core/DbError.h"
#include "core/ScoreFormat.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace lumivane;
using namespace lumivane::test;

namespace {

DbError::Code expectError(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DbError& error) {
        return error.code();
    }
    ADD_FAILURE() << "no DbError";
    return {};
}

} // namespace

TEST(DatabaseOpening, NeverCreatesAMissingFileAndRefusesOtherFiles)
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("missing.sqlite"));
    EXPECT_EQ(expectError([&] { Database::open(DatabaseTarget::sqliteFile(missing)); }), DbError::Code::OpenFailed);
    EXPECT_FALSE(QFile::exists(missing));

    EXPECT_EQ(expectError([&] { Database::open(DatabaseTarget::sqliteFile(folder.path())); }),
              DbError::Code::OpenFailed);

    const QString text = folder.filePath(QStringLiteral("notes.txt"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
    file.close();
    EXPECT_EQ(expectError([&] { Database::open(DatabaseTarget::sqliteFile(text)); }), DbError::Code::NotAMeetDatabase);

    EXPECT_EQ(expectError([&] { Database::create(DatabaseTarget::sqliteFile(text)); }), DbError::Code::OpenFailed);
}

TEST(DatabaseOpening, AServerThatDoesNotAnswerIsAnOpenFailure)
{
    // Nothing listens on port 1 of the loopback address: refused at once.
    EXPECT_EQ(expectError([] {
                  Database::open(DatabaseTarget::postgres(QStringLiteral("127.0.0.1"), 1, QStringLiteral("kestrova")),
                                 2);
              }),
              DbError::Code::OpenFailed);
}

TEST(WorkingDatabase, LivesInMemoryOnAConnectionOfItsOwn)
{
    auto first = Database::openWorking();
    auto second = Database::openWorking();
    EXPECT_NE(first->connectionName(), second->connectionName());
    first->exec(QStringLiteral("create table LVMRGymnasts (Num integer)"));
    EXPECT_TRUE(first->hasTable(QStringLiteral("LVMRGymnasts")));
    EXPECT_FALSE(second->hasTable(QStringLiteral("LVMRGymnasts")));
}

class DatabaseOnEngine : public ::testing::TestWithParam<SqlEngine> {
protected:
    void SetUp() override
    {
        m_scratch = std::make_unique<ScratchDatabase>(GetParam());
        m_db = m_scratch->open();
    }

    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<Database> m_db;
};

TEST_P(DatabaseOnEngine, AFailedStatementIsAnOrdinaryError)
{
    EXPECT_EQ(expectError([&] { m_db->exec(QStringLiteral("select * from NoSuchTable")); }),
              DbError::Code::StatementFailed);
    EXPECT_EQ(expectError([&] { m_db->query(QStringLiteral("select from where")); }), DbError::Code::StatementFailed);
    // The connection is still good afterwards.
    EXPECT_TRUE(m_db->query(QStringLiteral("select 1")).next());
}

TEST_P(DatabaseOnEngine, ReadersNeverTrustTheContent)
{
    ResultSet row = m_db->query(QStringLiteral("select null as absent, 'abc' as letters, '12' as digits, "
                                               "3.75 as fraction, 't' as yes, '0' as no, '2027-01-16' as day, "
                                               "'2027-01-16 10:05:30.250' as moment, 'soon' as never"));
    ASSERT_TRUE(row.next());
    EXPECT_TRUE(row.isNull(QStringLiteral("ABSENT"))); // names ignore case
    EXPECT_EQ(row.integer(QStringLiteral("absent")), 0);
    EXPECT_EQ(row.score(QStringLiteral("absent")), 0.0);
    EXPECT_FALSE(row.boolean(QStringLiteral("absent")));
    EXPECT_EQ(row.text(QStringLiteral("absent")), QString());
    EXPECT_FALSE(row.date(QStringLiteral("absent")).isValid());
    EXPECT_EQ(row.integer(QStringLiteral("letters")), 0);
    EXPECT_EQ(row.score(QStringLiteral("letters")), 0.0);
    EXPECT_FALSE(row.boolean(QStringLiteral("letters")));
    EXPECT_EQ(row.int32(QStringLiteral("digits")), 12);
    EXPECT_EQ(row.integer(QStringLiteral("fraction")), 4); // rounded
    EXPECT_DOUBLE_EQ(row.score(QStringLiteral("fraction")), 3.75);
    EXPECT_TRUE(row.boolean(QStringLiteral("yes")));
    EXPECT_FALSE(row.boolean(QStringLiteral("no")));
    EXPECT_EQ(row.date(QStringLiteral("day")), QDate(2027, 1, 16));
    EXPECT_EQ(row.dateTime(QStringLiteral("moment")), QDateTime(QDate(2027, 1, 16), QTime(10, 5, 30, 250)));
    EXPECT_FALSE(row.dateTime(QStringLiteral("never")).isValid());
    EXPECT_EQ(expectError([&] { row.text(QStringLiteral("missing")); }), DbError::Code::StatementFailed);
}

TEST_P(DatabaseOnEngine, AScoreIsTheFloatItsColumnHoldsWhateverTheWriterStored)
{
    // The scoring program stores 4-byte floats; another writer may store the rounded double,
    // which a SQLite file keeps as given. Both read back as the float: 9.8135 is held as
    // 9.81350040435791, which rounds to 9.814 like the 9.814 beside it.
    m_db->exec(QStringLiteral("create table Judged (Num integer, Score real)"));
    const double written[] = {9.8135, double(9.8135f), 9.814, 9.005};
    for (int num = 0; num < 4; ++num)
        m_db->exec(QStringLiteral("insert into Judged (Num, Score) values (?, ?)"), {num, written[num]});
    m_db->exec(QStringLiteral("insert into Judged (Num) values (4)"));
    const double read[] = {double(9.8135f), double(9.8135f), double(9.814f), double(9.005f), 0.0};
    ResultSet rows = m_db->query(QStringLiteral("select Score from Judged order by Num"));
    for (const double expected : read) {
        ASSERT_TRUE(rows.next());
        EXPECT_EQ(rows.score(0), expected) << expected;
    }
    EXPECT_EQ(roundScore(read[0]), 9.814);

    // A value no float holds reads 0, like any other value that does not convert.
    ResultSet far = m_db->query(QStringLiteral("select 1e300 as above, -1e39 as below, 1e-50 as tiny"));
    ASSERT_TRUE(far.next());
    EXPECT_EQ(far.score(QStringLiteral("above")), 0.0);
    EXPECT_EQ(far.score(QStringLiteral("below")), 0.0);
    EXPECT_EQ(far.score(QStringLiteral("tiny")), 0.0);
}

TEST_P(DatabaseOnEngine, BoundTextsKeepEveryCharacter)
{
    m_db->exec(QStringLiteral("create table Texts (Value varchar(100))"));
    const QStringList values{QStringLiteral("O'Malley"), QStringLiteral("''; drop table Texts; --"),
                             QStringLiteral("back\\slash"), QStringLiteral("Zoë Renée 体操"), QStringLiteral("")};
    for (const QString& value : values) {
        m_db->exec(QStringLiteral("delete from Texts"));
        m_db->exec(SqlText().add(QStringLiteral("insert into Texts (Value) values (?)"), {value}));
        ResultSet row = m_db->query(SqlText().add(QStringLiteral("select Value from Texts where Value = ?"), {value}));
        ASSERT_TRUE(row.next()) << value.toStdString();
        EXPECT_EQ(row.text(0), value);
    }
    m_db->exec(QStringLiteral("delete from Texts"));
    m_db->exec(SqlText().add(QStringLiteral("insert into Texts (Value) values (?)"),
                             {QStringLiteral("a") + QChar(0) + QStringLiteral("b")}));
    ResultSet row = m_db->query(QStringLiteral("select Value from Texts"));
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.text(0), QStringLiteral("ab"));
}

TEST_P(DatabaseOnEngine, BoundDatesCompareWithDateColumns)
{
    m_db->exec(QStringLiteral("create table Born (Birthday date)"));
    m_db->exec(QStringLiteral("insert into Born (Birthday) values (?)"), {QDate(2015, 6, 1)});
    SqlText between;
    between.add(QStringLiteral("select count(*) from Born where Birthday between ? and ?"),
                {QDate(2015, 1, 1), QDate(2015, 12, 31)});
    ResultSet inside = m_db->query(between);
    ASSERT_TRUE(inside.next());
    EXPECT_EQ(inside.int32(0), 1);
}

TEST_P(DatabaseOnEngine, AListIsBoundOnePlaceholderPerValue)
{
    m_db->exec(QStringLiteral("create table Levels (Level varchar(10), Num integer)"));
    for (const auto& [level, num] : {std::pair{"4", 1}, {"5'", 2}, {"6", 3}, {"7", 4}})
        m_db->exec(QStringLiteral("insert into Levels (Level, Num) values (?, ?)"), {QString::fromUtf8(level), num});
    const auto nums = [&](const SqlText& sql) {
        QList<int> found;
        ResultSet rows = m_db->query(sql);
        while (rows.next())
            found << rows.int32(0);
        return found;
    };
    // Placeholders of a list and of single values keep their order on both engines.
    SqlText sql;
    sql << QStringLiteral("select Num from Levels");
    sql.add(QStringLiteral("where Num > ?"), {1});
    sql.addIn(QStringLiteral("and %1 in").arg(SqlDialect::name(QStringLiteral("Level"))),
              QStringList{QStringLiteral("5'"), QStringLiteral("7"), QStringLiteral("4")});
    sql.add(QStringLiteral("and Num < ?"), {10}) << QStringLiteral("order by Num");
    EXPECT_EQ(sql.text().count(QLatin1Char('?')), 5);
    EXPECT_EQ(nums(sql), QList<int>({2, 4}));

    SqlText lower;
    lower << QStringLiteral("select Num from Levels");
    lower.addIn(QStringLiteral("where lower(%1) in").arg(SqlDialect::name(QStringLiteral("Level"))),
                QStringList{QStringLiteral("6")}, QStringLiteral("lower(?)"));
    EXPECT_EQ(nums(lower), QList<int>({3}));

    // An empty list selects nothing.
    SqlText none;
    none << QStringLiteral("select Num from Levels");
    none.addIn(QStringLiteral("where Num in"), QList<int>());
    EXPECT_EQ(nums(none), QList<int>());
}

TEST_P(DatabaseOnEngine, AnUncommittedTransactionLeavesNothing)
{
    m_db->exec(QStringLiteral("create table Marks (Id integer)"));
    {
        Transaction transaction(*m_db);
        m_db->exec(QStringLiteral("insert into Marks (Id) values (1)"));
    }
    {
        Transaction transaction(*m_db);
        m_db->exec(QStringLiteral("insert into Marks (Id) values (2)"));
        transaction.commit();
    }
    ResultSet rows = m_db->query(QStringLiteral("select Id from Marks"));
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.int32(0), 2);
    EXPECT_FALSE(rows.next());
}

TEST(SqliteTransactions, ReadThenWriteSurvivesAnotherWriterOnTheSameFile)
{
    ScratchDatabase scratch(SqlEngine::Sqlite);
    auto db = scratch.open();
    db->exec(QStringLiteral("create table Posts (Id integer)"));
    db->exec(QStringLiteral("create table Marks (Id integer)"));

    // Another program posts rows the whole time, as the scoring program does. It lets go of
    // the file for a moment between posts as a real writer does; one that never lets go would
    // starve every other writer past the busy timeout on a loaded machine.
    std::atomic<bool> done{false};
    std::atomic<int> writerErrors{0};
    std::thread writer([&] {
        auto other = Database::open(scratch.target());
        while (!done) {
            try {
                other->exec(QStringLiteral("insert into Posts (Id) values (1)"));
            } catch (const DbError&) {
                ++writerErrors;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    int failures = 0;
    for (int i = 0; i < 150; ++i) {
        try {
            Transaction transaction(*db);
            ResultSet posted = db->query(QStringLiteral("select count(*) from Posts"));
            posted.next();
            db->exec(QStringLiteral("insert into Marks (Id) values (?)"), {posted.int32(0)});
            transaction.commit();
        } catch (const DbError&) {
            ++failures;
        }
    }
    done = true;
    writer.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(writerErrors, 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, DatabaseOnEngine, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });

class LostPostgreSQLServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_scratch = std::make_unique<ScratchDatabase>(SqlEngine::Postgres);
        m_db = m_scratch->open();
    }

    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<Database> m_db;
};

TEST_F(LostPostgreSQLServer, ATerminatedBackendIsReportedAsLostConnection)
{
    const QString pid = [&] {
        ResultSet row = m_db->query(QStringLiteral("select pg_backend_pid()"));
        row.next();
        return row.text(0);
    }();
    // Another connection ends this one, as a server shutdown or a cut cable would.
    Database::open(m_scratch->target())->exec(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));

    EXPECT_EQ(expectError([&] { m_db->query(QStringLiteral("select 1")); }), DbError::Code::ConnectionLost);
    EXPECT_TRUE(m_db->connectionLost());
    EXPECT_EQ(expectError([&] { m_db->exec(QStringLiteral("insert into Nothing values (1)")); }),
              DbError::Code::ConnectionLost);
}
