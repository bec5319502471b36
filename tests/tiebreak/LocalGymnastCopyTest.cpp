// Copying one meet's gymnast rows into the working database, from a meet on every engine.
#include "tiebreak/LocalGymnastCopy.h"

#include "RankingFixture.h"

#include "core/DbError.h"
#include "db/SchemaCreator.h"
#include "db/SchemaDictionaries.h"

#include <QDate>
#include <QDateTime>

using namespace lumivane;
using namespace lumivane::test;

namespace {

using GymnastCopy = RankingTest;

// Gives -1 when the query yields no row, so a failed count can't pass for an empty table's 0. The
// table name goes into the SQL as it stands, so it has to be a plain identifier.
int countRows(Database& db, const QString& table)
{
    ResultSet rows = db.query(QStringLiteral("select count(*) from %1").arg(table));
    return rows.next() ? rows.int32(0) : -1;
}

// Every column of both tables, read back by its type, for the gymnasts of one meet in order.
void expectSameRows(Database& meet, Database& working, int meetId)
{
    // The dictionary supplies the columns to compare, so a column added there is checked here
    // without a change. Both queries sort by Num, which lets the two results be walked in step,
    // one row of each at a time.
    const TableDefinition gymnasts = dictionary::gymnasts();
    const QString order = QStringLiteral(" where MeetID = %1 order by Num").arg(meetId);
    ResultSet source = meet.query(QStringLiteral("select * from Gymnasts") + order);
    ResultSet copy = working.query(QStringLiteral("select * from LVMRGymnasts") + order);
    int rows = 0;
    while (source.next()) {
        // A fatal assertion here leaves only this helper. The calling test carries on with its
        // next statement.
        ASSERT_TRUE(copy.next());
        ++rows;
        for (const FieldDefinition& field : gymnasts.fields) {
            const QString& name = field.name;
            const std::string where = "gymnast " + std::to_string(source.int32("Num")) + " " + name.toStdString();
            // Null is compared before the value, so a null that was copied as 0 or as an empty
            // text is caught even where both would read back alike.
            ASSERT_EQ(copy.isNull(name), source.isNull(name)) << where;
            switch (field.type) {
            case FieldType::Single:
                // Exact equality, with no tolerance: a copied score has to come back as the very
                // number that the meet gives.
                EXPECT_EQ(copy.real(name), source.real(name)) << where;
                break;
            case FieldType::Boolean:
                EXPECT_EQ(copy.boolean(name), source.boolean(name)) << where;
                break;
            case FieldType::Date:
                EXPECT_EQ(copy.date(name), source.date(name)) << where;
                break;
            case FieldType::DateTime:
                EXPECT_EQ(copy.dateTime(name), source.dateTime(name)) << where;
                break;
            case FieldType::Text:
                EXPECT_EQ(copy.text(name), source.text(name)) << where;
                break;
            // Every type without a case above is read as an integer. A new type that doesn't fit
            // one needs its own case.
            default:
                EXPECT_EQ(copy.integer(name), source.integer(name)) << where;
            }
        }
    }
    // Together these two checks rule out surplus rows in the copy and a source with no rows, for
    // which the loop would have compared nothing.
    EXPECT_FALSE(copy.next());
    EXPECT_GT(rows, 0);
}

TEST_P(GymnastCopy, CopiesEveryColumnOfOneMeetsGymnasts)
{
    m_builder->meet(2, QStringLiteral("Other meet"), Women);
    // The values are picked for what a copy can easily lose: an apostrophe in a text, a false
    // beside a true, a date without a time, and 250 milliseconds in a time stamp.
    gymnast(1, 1,
            {{"First_Name", "D'Arcy"},
             {"Birthday", QDate(2011, 2, 28)},
             {"Order", 3},
             {"E1Final", 9.85},
             {"E1Flag", true},
             {"AAFlag", false},
             {"Team1", "A'B"},
             {"E1SaveTime", QDateTime(QDate(2025, 3, 8), QTime(10, 15, 30, 250))},
             {"E1Status", "Done"}});
    gymnast(2, 2, {{"Level", "A'B"}, {"Session", "2"}, {"AA", 37.125}});
    // Has the same number as gymnast 1 of the first meet, so the count of 2 below holds only if
    // rows are chosen by meet and not by number.
    m_builder->gymnast(2, 1, 1, Women, QStringLiteral("L1"), QStringLiteral("1"));

    EXPECT_EQ(copyMeet(), 2);
    expectSameRows(*m_meet, *m_working, Meet);
    EXPECT_EQ(countRows(*m_working, LocalGymnastCopy::tableName()), 2);
}

TEST_P(GymnastCopy, ReplacesTheLastCopyAndDropsIt)
{
    m_builder->meet(2, QStringLiteral("Other meet"), Women);
    gymnast(1, 1, {});
    gymnast(2, 1, {});
    m_builder->gymnast(2, 7, 1, Women, QStringLiteral("L1"), QStringLiteral("1"));

    LocalGymnastCopy copy(*m_working);
    // Meet 1 brings two rows and meet 2 brings one. The count of 1 afterwards shows that the
    // second copy replaced the first; appending would have given 3.
    EXPECT_EQ(copy.copy(*m_meet, Meet), 2);
    EXPECT_EQ(copy.copy(*m_meet, 2), 1);
    EXPECT_EQ(countRows(*m_working, LocalGymnastCopy::tableName()), 1);
    // A meet without gymnasts is no error: the copy returns 0 and the table stays, so queries on
    // it still work.
    EXPECT_EQ(copy.copy(*m_meet, 99), 0);
    EXPECT_TRUE(m_working->hasTable(LocalGymnastCopy::tableName()));

    copy.drop();
    EXPECT_FALSE(m_working->hasTable(LocalGymnastCopy::tableName()));
    // Dropping a copy that is already gone has to be harmless.
    EXPECT_NO_THROW(copy.drop());
}

TEST_P(GymnastCopy, AFailedCopyLeavesThePreviousCopy)
{
    gymnast(1, 1, {});
    ASSERT_EQ(copyMeet(), 1);

    // A source whose rows break the copy's key part-way through.
    ScratchDatabase brokenScratch(GetParam());
    auto broken = brokenScratch.open();
    // Without its key the table accepts a repeated number, and without references it can be
    // created on its own, with none of the tables it would refer to.
    TableDefinition withoutKey = dictionary::gymnasts();
    withoutKey.primaryKey.clear();
    withoutKey.references.clear();
    withoutKey.indexes.clear();
    for (const QString& statement : SchemaCreator(*broken).statements(withoutKey))
        broken->exec(statement);
    MeetBuilder rows(*broken);
    Transaction transaction(*broken);
    // The first 399 rows have the numbers 0 to 398 and the last one repeats 0. The source accepts
    // that, but the key of the copy does not.
    for (int i = 0; i < 400; ++i)
        rows.row(QStringLiteral("Gymnasts"), {{"MeetID", Meet}, {"Num", i == 399 ? 0 : i}});
    transaction.commit();

    EXPECT_THROW(LocalGymnastCopy(*m_working).copy(*broken, Meet), DbError);
    // Still the one row from before: neither the rows read ahead of the failure nor an emptied
    // table may remain.
    EXPECT_EQ(countRows(*m_working, LocalGymnastCopy::tableName()), 1);
    expectSameRows(*m_meet, *m_working, Meet);
}

INSTANTIATE_TEST_SUITE_P(Engines, GymnastCopy, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });

} // namespace
