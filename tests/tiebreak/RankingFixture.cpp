/*
 * Prepares a small meet for each ranking test and compares computed rankings with expected ones.
 * SetUp fills a fresh scratch database and attaches both ranking engines to it; a test then adds
 * gymnasts and calls rank, which runs an engine and returns its list. The expectRanking overloads
 * turn individuals and teams into the same Ranking form, so one comparison serves both. That
 * comparison goes by runs of unbroken ties, inside which the order of names is left open.
 */
#include "RankingFixture.h"

#include "db/SqlDialect.h"

#include <QMap>
#include <algorithm>

namespace lumivane::test {

void RankingTest::SetUp()
{
    // Each of these three is built from the one before it. As members they are destroyed in
    // reverse order of declaration, so the engines and the builder go before the database, and the
    // scratch database goes last.
    m_scratch = std::make_unique<ScratchDatabase>(GetParam());
    m_meet = m_scratch->createMeetSchema();
    m_builder = std::make_unique<MeetBuilder>(*m_meet);
    m_builder->eventGroup(Women, QStringLiteral("Women"), {"VT", "UB", "BB", "FX"}, 1)
        .eventGroup(Men, QStringLiteral("Men"), {"FX", "PH", "SR", "VT", "PB", "HB"});
    // Both groups get the level with an apostrophe, so a test can put a gymnast there and exercise
    // the quoting of SQL texts.
    for (const int group : {Women, Men})
        for (const QString& level : {QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("A'B")})
            m_builder->level(group, level);
    m_builder->meet(Meet, QStringLiteral("Spring Open"), Women)
        .session(Meet, QStringLiteral("1"), QStringLiteral("Morning"), Women)
        .session(Meet, QStringLiteral("2"), QStringLiteral("Evening"), Women);
    for (int gym = 1; gym <= 4; ++gym)
        m_builder->gym(gym, QStringLiteral("Gym %1").arg(gym));

    // Both engines read the same gymnast table. Only the team ranking also needs attendance, from
    // which it takes the deductions.
    m_event.setDatabase(*m_meet);
    m_event.setTableName(QStringLiteral("Gymnasts"));
    m_team.setDatabase(*m_meet);
    m_team.setTableName(QStringLiteral("Gymnasts"));
    m_team.setAttendDatabase(*m_meet);
    m_team.setAttendTable(QStringLiteral("Attend"));
}

// Events, Level and Session are taken out of a copy of the columns because the builder wants them
// as arguments; what is left is passed on as plain columns. For {Level: A'B, AA: 37.125} the
// gymnast gets level A'B, session 1 and group 1, and only AA remains. An empty text or a group of
// 0 counts as not given.
void RankingTest::gymnast(int num, int gym, const MeetBuilder::Columns& columns)
{
    MeetBuilder::Columns more = columns;
    const int group = more.take(QStringLiteral("Events")).toInt();
    const QString level = more.take(QStringLiteral("Level")).toString();
    const QString session = more.take(QStringLiteral("Session")).toString();
    m_builder->gymnast(Meet, num, gym, group ? group : Women, level.isEmpty() ? QStringLiteral("L1") : level,
                       session.isEmpty() ? QStringLiteral("1") : session, more);
}

IndividualRankingRequest RankingTest::eventRequest()
{
    IndividualRankingRequest request;
    request.meetId = Meet;
    request.eventGroup = Women;
    request.event = 1;
    return request;
}

TeamRankingRequest RankingTest::teamRequest()
{
    TeamRankingRequest request;
    request.meetId = Meet;
    request.eventGroup = Women;
    request.eventCount = 4;
    return request;
}

// Returns a reference, not a copy, so read the results before ranking again through the same
// engine.
const QList<RankedGymnast>& RankingTest::rank(const IndividualRankingRequest& request)
{
    m_event.rank(request);
    return m_event.results();
}

const QList<RankedTeam>& RankingTest::rank(const TeamRankingRequest& request)
{
    m_team.rank(request);
    return m_team.teams();
}

// Status 3 has a star and -3 a T: the first ends an unbroken run, the second was separated from
// that run by its keys. An unknown status gives "?", which none of the listed statuses has, so the
// comparison fails.
QString markOf(int status)
{
    static const QMap<int, QString> marks{{0, " "}, {1, "T"}, {-1, "T"}, {-3, "T"}, {2, "*"}, {-2, "*"}, {3, "*"}};
    return marks.value(status, QStringLiteral("?"));
}

namespace {

Ranking ranking(const QList<RankedGymnast>& results)
{
    Ranking ranked;
    for (const RankedGymnast& rec : results)
        ranked.append({QString::number(rec.Num), rec.Status, rec.Mark});
    return ranked;
}

// The team is filled in last, so a percent sign in a team ID is not taken for another placeholder.
Ranking ranking(const QList<RankedTeam>& teams)
{
    Ranking ranked;
    for (const RankedTeam& team : teams)
        ranked.append({QStringLiteral("%1/%2").arg(team.GymID).arg(team.Team), team.Status, team.Mark});
    return ranked;
}

void expectSameRanking(const Ranking& actual, const Ranking& expected)
{
    // Has to stop here on a difference, since the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(actual.size(), expected.size());
    qsizetype first = 0;
    while (first < expected.size()) {
        // An unbroken tie runs on while the status says "unbroken with the next".
        qsizetype last = first;
        // For expected statuses 0, 2, 3, -3 the runs are position 0, positions 1 to 2, and
        // position 3: the 2 pulls in its successor, and the 3 ends the run. The runs come from the
        // expected list, so a wrong actual status can't widen them.
        while (last + 1 < expected.size() && expected.at(last).status == 2)
            ++last;
        QStringList actualWho, expectedWho;
        for (qsizetype i = first; i <= last; ++i) {
            actualWho << actual.at(i).who;
            expectedWho << expected.at(i).who;
            // Statuses and marks are compared position by position even inside a tie; only the
            // names may trade places. The expected mark is derived from the status, so a mark set
            // in an expected ranking is ignored.
            EXPECT_EQ(actual.at(i).status, expected.at(i).status) << "at " << i << ": " << qPrintable(actual.at(i).who);
            EXPECT_EQ(actual.at(i).mark, markOf(expected.at(i).status)) << "at " << i;
        }
        actualWho.sort();
        expectedWho.sort();
        EXPECT_EQ(actualWho, expectedWho) << "at " << first;
        first = last + 1;
    }
}

} // namespace

void expectRanking(const QList<RankedGymnast>& results, const Ranking& expected)
{
    expectSameRanking(ranking(results), expected);
}

void expectRanking(const QList<RankedTeam>& teams, const Ranking& expected)
{
    expectSameRanking(ranking(teams), expected);
}

} // namespace lumivane::test
