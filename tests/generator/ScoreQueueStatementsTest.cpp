// The poll and mark statements, line by line: sessions quoted, never spliced.
#include "generator/ScoreQueueStatements.h"

#include <gtest/gtest.h>

using namespace lumivane;

namespace {

// Meet 12, event group 3 and event 4 are the same in all cases, so only the session lines and the
// engine vary. Comparing line by line shows at once which line differs.
QStringList pollLines(const SessionTexts& sessions, SqlEngine engine = SqlEngine::Sqlite)
{
    return ScoreQueueStatements::poll(SqlDialect(engine), QueueFilter::chosen(12, 3, sessions), 4).lines();
}

QStringList expected(const QStringList& sessionLines, SqlEngine engine = SqlEngine::Sqlite)
{
    QStringList lines{QStringLiteral("select * from ScoreQueue"), QStringLiteral("where MeetID = 12"),
                      QStringLiteral("and EventID = 3"), QStringLiteral("and Event = 4")};
    lines << sessionLines;
    // The order is always by DT. On SQLite the unary plus leaves the value alone but keeps an
    // index on DT from serving the sort.
    lines << QStringLiteral("and not exists (select DataID from QueueDone")
          << QStringLiteral("where QueueDone.AppID = 3 and QueueDone.DataID = ScoreQueue.DataID)")
          << (engine == SqlEngine::Postgres ? QStringLiteral("order by DT") : QStringLiteral("order by +DT"));
    return lines;
}

} // namespace

TEST(ScoreQueueStatements, SessionLinesFollowThePrimarySession)
{
    // Sessions are tested twice. The exact comparison decides; the one that ignores case matches
    // the index and would, alone, let "b" through for "B". A quote inside a text is doubled, so
    // O'B becomes 'O''B' and the text stays one literal.
    const struct {
        SessionTexts sessions;
        QStringList lines;
    } cases[] = {
        {{}, {}},
        {{"", "2", "3", "4"}, {}}, // without a primary session the others do not count
        {{"1", "", "", ""}, {"and (Session = '1'", ")", "and Session collate nocase in (lower('1'))"}},
        {{"1", "", "", "4"},
         {"and (Session = '1'", "or Session = '4'", ")", "and Session collate nocase in (lower('1'), lower('4'))"}},
        {{"1", "2", "3", "4"},
         {"and (Session = '1'", "or Session = '2'", "or Session = '3'", "or Session = '4'", ")",
          "and Session collate nocase in (lower('1'), lower('2'), lower('3'), lower('4'))"}},
        {{"O'B", "x'", "", ""},
         {"and (Session = 'O''B'", "or Session = 'x'''", ")",
          "and Session collate nocase in (lower('O''B'), lower('x'''))"}},
        {{"' or 1=1 --", "", "", ""},
         {"and (Session = ''' or 1=1 --'", ")", "and Session collate nocase in (lower(''' or 1=1 --'))"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pollLines(c.sessions), expected(c.lines)) << c.sessions[0].toStdString();
}

TEST(ScoreQueueStatements, SessionKeyIsWrittenAsTheEngineIndexesIt)
{
    // Only the form of the key differs here: lower(Session) instead of a collation. The exact
    // comparison is the same on both engines.
    EXPECT_EQ(
        pollLines({QStringLiteral("1"), QStringLiteral("2")}, SqlEngine::Postgres),
        expected({"and (Session = '1'", "or Session = '2'", ")", "and lower(Session) in (lower('1'), lower('2'))"},
                 SqlEngine::Postgres));
}

TEST(ScoreQueueStatements, MarkNamesThisProgramAndTheRow)
{
    // The mark carries the same AppID, 3, that the poll looks for in QueueDone. If the two
    // differed, a row already taken would be polled again.
    EXPECT_EQ(ScoreQueueStatements::mark(4711).lines(),
              QStringList{QStringLiteral("insert into QueueDone (AppID, DataID) values (3, 4711)")});
}
