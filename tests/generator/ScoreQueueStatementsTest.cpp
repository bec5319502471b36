// The poll and mark statements, line by line: sessions quoted, never spliced.
#include "generator/ScoreQueueStatements.h"

#include <gtest/gtest.h>

using namespace lumivane;

namespace {

QStringList pollLines(const SessionTexts& sessions)
{
    return ScoreQueueStatements::poll(12, 3, 4, sessions).lines();
}

const QString Head[] = {QStringLiteral("select * from ScoreQueue"), QStringLiteral("where MeetID = 12"),
                        QStringLiteral("and EventID = 3"), QStringLiteral("and Event = 4")};
const QString Tail[] = {QStringLiteral("and DataID not in (select DataId from QueueDone where AppID = 3)"),
                        QStringLiteral("order by DT")};

QStringList expected(const QStringList& sessionLines)
{
    QStringList lines(std::begin(Head), std::end(Head));
    lines << sessionLines;
    lines << QStringList(std::begin(Tail), std::end(Tail));
    return lines;
}

} // namespace

TEST(ScoreQueueStatements, SessionLinesFollowThePrimarySession)
{
    const struct {
        SessionTexts sessions;
        QStringList lines;
    } cases[] = {
        {{}, {}},
        {{"", "2", "3", "4"}, {}}, // without a primary session the others do not count
        {{"1", "", "", ""}, {"and (Session = '1'", ")"}},
        {{"1", "", "", "4"}, {"and (Session = '1'", "or Session = '4'", ")"}},
        {{"1", "2", "3", "4"},
         {"and (Session = '1'", "or Session = '2'", "or Session = '3'", "or Session = '4'", ")"}},
        {{"O'B", "x'", "", ""}, {"and (Session = 'O''B'", "or Session = 'x'''", ")"}},
        {{"' or 1=1 --", "", "", ""}, {"and (Session = ''' or 1=1 --'", ")"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pollLines(c.sessions), expected(c.lines)) << c.sessions[0].toStdString();
}

TEST(ScoreQueueStatements, MarkNamesThisProgramAndTheRow)
{
    EXPECT_EQ(ScoreQueueStatements::mark(4711).lines(),
              QStringList{QStringLiteral("insert into QueueDone (AppID, DataID) values (3, 4711)")});
}
