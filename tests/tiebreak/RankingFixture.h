#pragma once

#include "MeetBuilder.h"
#include "ScratchDatabase.h"

#include "tiebreak/IndividualRanking.h"
#include "tiebreak/TeamRanking.h"

#include <gtest/gtest.h>
#include <memory>

namespace lumivane::test {

// Who stands where in a ranking and with which tie status: an individual as its number
// ("7"), a team as GymID/Team ("3/*").
struct Ranked {
    Ranked(QString who, int status, QString mark = {}) : who(std::move(who)), status(status), mark(std::move(mark)) {}

    QString who;
    int status = 0;
    QString mark; // of a ranking read back; expected rankings leave it empty
};
using Ranking = QList<Ranked>;

// A meet database on the engine under test with meet 1 (a 4-event group 1 and a 6-event
// group 2, levels "L1", "L2" and "A'B", sessions "1" and "2", gyms 1 to 4), and both
// engines attached to it as the results computation attaches them.
class RankingTest : public ::testing::TestWithParam<SqlEngine> {
public:
    static constexpr int Meet = 1;
    static constexpr int Women = 1; // 4 events
    static constexpr int Men = 2;   // 6 events

    // Event 1 of meet 1's 4-event group, every gymnast, no keys: what most tests change one
    // or two fields of.
    static IndividualRankingRequest eventRequest();
    // The teams of meet 1's 4-event group by gym, on its four events, every score counting.
    static TeamRankingRequest teamRequest();

protected:
    void SetUp() override;

    // A gymnast of meet 1, group 1, level "L1", session "1" unless the columns say otherwise.
    void gymnast(int num, int gym, const MeetBuilder::Columns& columns);

    const QList<RankedGymnast>& rank(const IndividualRankingRequest& request);
    const QList<RankedTeam>& rank(const TeamRankingRequest& request);

    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<Database> m_meet;
    std::unique_ptr<MeetBuilder> m_builder;
    IndividualRanking m_event;
    TeamRanking m_team;
};

// The mark a tie status stands for, as the placing rules read it.
QString markOf(int status);

// Compares a ranking with the expected order and statuses, and every mark with the mark its
// status stands for. Within an unbroken tie the order is not defined, so only who is in it
// is compared.
void expectRanking(const QList<RankedGymnast>& results, const Ranking& expected);
void expectRanking(const QList<RankedTeam>& teams, const Ranking& expected);

} // namespace lumivane::test
