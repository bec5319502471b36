// A generated meet of several hundred gymnasts with many equal scores, ranked by the engines
// and by a plain computation written here: sort by the rules, then name each tie by its
// neighbours. Catches ordering and marking faults that small hand-made tables miss. The meet
// holds what real meets hold besides neat three-decimal scores: stored values off the
// three-decimal grid, a vault scored twice, and gymnasts not yet assigned to a gym.
#include "DeterministicRandom.h"
#include "RankingFixture.h"

#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

using namespace lumivane;
using namespace lumivane::test;

namespace {

constexpr int RosterSize = 300; // gymnasts in gyms 1 to 11, then each of them again in 12 to 22
constexpr int MirroredGym = 12;
constexpr int GymCount = 2 * MirroredGym - 2;
constexpr int Vault = 4; // the men's event with two attempts; its second one is stored as event 7

double round3(double value)
{
    return std::round(value * 1000.0) / 1000.0;
}

struct Competitor {
    int num = 0;
    int gym = 0; // 0: none (null in the database)
    int group = 0;
    bool scratched = false;
    double aa = 0.0;
    std::array<double, 6> final{}; // as stored; 0 where the database holds null
    std::array<double, 6> bScore{};
    std::array<double, 6> start{};
    std::array<bool, 6> flag{};
    // The vault: its first attempt's adjustment and the second attempt (none when not vaulted
    // twice).
    double vaultAdj = 0.0;
    std::optional<std::array<double, 3>> secondVault; // B score, start, adjustment

    // The vault's all-around score: a little below its final, so that it tells whether the
    // rankings count the right column; the same for every gymnast, so that mirrored teams
    // stay level.
    double vaultAllAround() const { return final[Vault - 1] == 0.0 ? 0.0 : round3(round3(final[Vault - 1]) - 0.05); }
    // The score an event counts with towards the all-around and the team.
    double counted(int event, int twoScoreEvent) const
    {
        return event == twoScoreEvent ? vaultAllAround() : final[event - 1];
    }
};

// What the order is decided on: the ranked score, then the tie keys in turn.
struct Standing {
    QString who;
    double primary = 0.0;
    std::vector<double> keys;
};

enum class Neighbour { Apart, Separated, Unbroken };

Neighbour relation(const Standing& a, const Standing& b)
{
    if (a.primary != b.primary)
        return Neighbour::Apart;
    return a.keys == b.keys ? Neighbour::Unbroken : Neighbour::Separated;
}

// The tie status by its meaning: 2 unbroken with the next; 3 unbroken with the previous and
// separated from the next; 1 separated from the next; -2 unbroken with the previous only; -3
// separated from a previous record that had status 3; -1 separated from the previous only.
int statusOf(const std::vector<Standing>& ranked, std::size_t i)
{
    const auto rel = [&](std::size_t a) { return relation(ranked[a], ranked[a + 1]); };
    const Neighbour next = i + 1 < ranked.size() ? rel(i) : Neighbour::Apart;
    const Neighbour previous = i > 0 ? rel(i - 1) : Neighbour::Apart;
    if (next == Neighbour::Unbroken)
        return 2;
    if (next == Neighbour::Separated)
        return previous == Neighbour::Unbroken ? 3 : 1;
    if (previous == Neighbour::Unbroken)
        return -2;
    if (previous == Neighbour::Separated)
        return i > 1 && rel(i - 2) == Neighbour::Unbroken ? -3 : -1;
    return 0;
}

// Best first; records equal on everything come out in no defined order, so their names only
// keep this list repeatable.
std::vector<Standing> ordered(std::vector<Standing> standings)
{
    std::sort(standings.begin(), standings.end(), [](const Standing& a, const Standing& b) {
        if (a.primary != b.primary)
            return a.primary > b.primary;
        if (a.keys != b.keys)
            return a.keys > b.keys;
        return a.who < b.who;
    });
    return standings;
}

std::vector<double> bestFirst(std::vector<double> scores)
{
    std::sort(scores.begin(), scores.end(), std::greater<>());
    return scores;
}

std::vector<double> rounded(std::vector<double> values)
{
    for (double& value : values)
        value = round3(value);
    return values;
}

double sumOfFirst(const std::vector<double>& scores, std::size_t count)
{
    double total = 0.0;
    for (std::size_t i = 0; i < count; ++i)
        total = round3(total + scores[i]);
    return total;
}

// Compares a ranking with the computed one: every record carries its gymnast's or team's
// computed values, stands where the computed order puts those values, and has the status
// its neighbours give it.
template <typename Record>
void expectSameAs(const QList<Record>& actual, const std::function<Standing(const Record&)>& standingOf,
                  const QMap<QString, Standing>& computed, const std::string& what, int leastTies)
{
    const std::vector<Standing> expected = ordered({computed.begin(), computed.end()});
    ASSERT_EQ(std::size_t(actual.size()), expected.size()) << what;
    int ties = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Record& record = actual.at(qsizetype(i));
        const Standing engine = standingOf(record);
        ASSERT_TRUE(computed.contains(engine.who)) << what << ": ranked " << qPrintable(engine.who);
        const Standing& own = computed.value(engine.who);
        EXPECT_EQ(engine.primary, own.primary) << what << ": " << qPrintable(engine.who);
        EXPECT_EQ(engine.keys, own.keys) << what << ": " << qPrintable(engine.who);
        EXPECT_EQ(engine.primary, expected[i].primary) << what << " at " << i;
        EXPECT_EQ(engine.keys, expected[i].keys) << what << " at " << i;
        const int status = statusOf(expected, i);
        EXPECT_EQ(record.Status, status) << what << " at " << i;
        EXPECT_EQ(record.Mark, markOf(status)) << what << " at " << i;
        ties += status != 0;
    }
    // The meet is built to hold ties; without them this test would prove little.
    EXPECT_GE(ties, leastTies) << what;
}

class GeneratedMeet : public RankingTest {
protected:
    void SetUp() override
    {
        RankingTest::SetUp();
        for (int gym = 5; gym <= GymCount; ++gym)
            m_builder->gym(gym, QStringLiteral("Gym %1").arg(gym));
        m_builder->attend(Meet, 1, -0.5).attend(Meet, 2, -1.0).attend(Meet, 3, 0.0);
        m_builder->row(QStringLiteral("Attend"), {{"MeetID", Meet}, {"GymID", 4}}); // deduction null
        m_deductions = {{1, -0.5}, {2, -1.0}};

        DeterministicRandom random(6);
        // Off the grid but clear of the half-way points, where the rounding itself would be
        // the question: they round to the neighbouring grid score.
        const double offGrid[] = {0.0004, -0.0004, 0.0002, -0.0003};
        // Averages of four judges' deductions (sixteenths, held exactly), some half-way at
        // three decimals: rounding them before adding would move a total by a thousandth.
        const double deductions[] = {-1.3125, -0.8125, -1.0625, -1.5, -1.25};
        for (int num = 1; num <= RosterSize; ++num) {
            Competitor c;
            c.num = num;
            c.gym = random.between(1, MirroredGym - 1);
            c.group = random.chance(0.8) ? Men : Women;
            c.scratched = random.chance(0.03);
            for (int k = 0; k < 6; ++k) {
                // Few distinct scores, so that equal scores and equal keys are common.
                if (!random.chance(0.08))
                    c.final[k] = round3(9.0 + 0.1 * random.between(0, 6));
                if (c.final[k] != 0.0 && random.chance(0.15))
                    c.final[k] += offGrid[random.between(0, 3)];
                c.bScore[k] = 4.0 + 0.5 * random.between(0, 2);
                c.start[k] = 4.0 + 0.5 * random.between(0, 2);
                c.flag[k] = random.chance(0.7);
            }
            // The vault: judged by deductions from a start value, mostly twice, at times with
            // no start value (not vaulted) on one attempt.
            const auto start = [&] { return random.chance(0.1) ? 0.0 : 9.0 + 0.5 * random.between(0, 2); };
            c.start[Vault - 1] = start();
            c.bScore[Vault - 1] = deductions[random.between(0, 4)];
            c.vaultAdj = random.chance(0.2) ? -0.5 : 0.0;
            if (random.chance(0.8))
                c.secondVault = {{deductions[random.between(0, 4)], start(), random.chance(0.2) ? -0.25 : 0.0}};
            m_competitors.append(c);
        }
        // Each gym again, its events turned round by one: teams and all-arounders equal to
        // their originals in every respect the rankings compare. In every other mirrored gym
        // one gymnast swaps two scores, which keeps the total but changes the event totals.
        QSet<int> swapped;
        for (Competitor c : QList<Competitor>(m_competitors)) {
            c.num += RosterSize;
            c.gym += MirroredGym - 1;
            std::rotate(c.final.begin(), c.final.begin() + 1, c.final.end());
            std::rotate(c.bScore.begin(), c.bScore.begin() + 1, c.bScore.end());
            std::rotate(c.start.begin(), c.start.begin() + 1, c.start.end());
            std::rotate(c.flag.begin(), c.flag.begin() + 1, c.flag.end());
            if (c.gym % 2 == 1 && !swapped.contains(c.gym) && c.final[0] != c.final[1]) {
                std::swap(c.final[0], c.final[1]);
                swapped.insert(c.gym);
            }
            m_competitors.append(c);
        }
        // A few gymnasts entered without a gym: ranked as individuals, in no team.
        for (int num : {7, 40, 41, 333})
            m_competitors[num - 1].gym = 0;

        Transaction transaction(*m_meet);
        for (Competitor& c : m_competitors) {
            MeetBuilder::Columns columns{{"Events", c.group}, {"Scratched", c.scratched}};
            for (int k = 1; k <= 6; ++k) {
                // Nothing and 0 both read as 0: the database holds a mix of both.
                const bool writeEmpty = (c.num + k) % 2 == 0;
                if (c.final[k - 1] != 0.0 || !writeEmpty)
                    columns.insert(QStringLiteral("E%1Final").arg(k), c.final[k - 1]);
                if (c.flag[k - 1] || !writeEmpty)
                    columns.insert(QStringLiteral("E%1Flag").arg(k), c.flag[k - 1]);
                columns.insert(QStringLiteral("E%1BScore").arg(k), c.bScore[k - 1]);
                columns.insert(QStringLiteral("E%1Start").arg(k), c.start[k - 1]);
                c.aa = round3(c.aa + round3(c.final[k - 1]));
            }
            columns.insert(QStringLiteral("E%1Adj").arg(Vault), c.vaultAdj);
            columns.insert(QStringLiteral("E7AAFinal"), c.vaultAllAround());
            if (c.secondVault) {
                columns.insert(QStringLiteral("E7S1"), 9.0);
                columns.insert(QStringLiteral("E7BScore"), (*c.secondVault)[0]);
                columns.insert(QStringLiteral("E7Start"), (*c.secondVault)[1]);
                columns.insert(QStringLiteral("E7Adj"), (*c.secondVault)[2]);
            }
            // Every fifth all-around off the grid as well.
            columns.insert(QStringLiteral("AA"), c.num % 5 == 0 ? c.aa + offGrid[c.num % 4] : c.aa);
            gymnast(c.num, c.gym == 0 ? 1 : c.gym, columns);
        }
        m_meet->exec(QStringLiteral("update Gymnasts set Gym = null where Num in (7, 40, 41, 333)"));
        transaction.commit();
    }

    QList<Competitor> ranked(int group) const
    {
        QList<Competitor> kept;
        for (const Competitor& c : m_competitors)
            if (c.group == group && !c.scratched)
                kept.append(c);
        return kept;
    }

    QList<Competitor> m_competitors;
    QMap<int, double> m_deductions;
};

TEST_P(GeneratedMeet, EventRankingsMatchAPlainComputation)
{
    for (const int event : {1, 4})
        for (const bool scoreKeys : {false, true}) {
            QMap<QString, Standing> computed;
            for (const Competitor& c : ranked(Men)) {
                const std::vector<double> keys =
                    scoreKeys ? rounded({c.bScore[event - 1], c.start[event - 1]}) : std::vector<double>{c.aa};
                computed.insert(QString::number(c.num), {QString::number(c.num), round3(c.final[event - 1]), keys});
            }
            IndividualRankingRequest request = eventRequest();
            request.eventGroup = Men;
            request.event = event;
            request.scoreKeys = scoreKeys;
            // Without keys the all-around decides, and the keys stay 0.
            const auto standingOf = [scoreKeys](const RankedGymnast& rec) {
                const std::vector<double> keys =
                    scoreKeys ? std::vector<double>{rec.Keys[0], rec.Keys[1]} : std::vector<double>{rec.AA};
                const std::size_t filled = scoreKeys ? 2 : 0;
                EXPECT_TRUE(
                    std::all_of(rec.Keys.begin() + filled, rec.Keys.end(), [](double key) { return key == 0.0; }));
                return Standing{QString::number(rec.Num), rec.Final, keys};
            };
            expectSameAs<RankedGymnast>(rank(request), standingOf, computed,
                                        "event " + std::to_string(event) + (scoreKeys ? " with keys" : ""), 100);
        }
}

TEST_P(GeneratedMeet, VaultRankingsWithBothAttemptsMatchAPlainComputation)
{
    // Key 1: the better attempt's B score + start + adjustment, the sum of the stored values
    // rounded once; an attempt without a start value counts 0 in keys 1 and 2.
    struct Attempt {
        double bScore, start, adj;
        double total() const { return start == 0.0 ? 0.0 : round3(bScore + start + adj); }
        double bScoreIfDone() const { return start == 0.0 ? 0.0 : round3(bScore); }
    };
    QMap<QString, Standing> computed;
    for (const Competitor& c : ranked(Men)) {
        if (!c.secondVault)
            continue;
        const Attempt first{c.bScore[Vault - 1], c.start[Vault - 1], c.vaultAdj};
        const Attempt second{(*c.secondVault)[0], (*c.secondVault)[1], (*c.secondVault)[2]};
        const std::vector<double> keys{std::max(first.total(), second.total()),
                                       std::max(first.bScoreIfDone(), second.bScoreIfDone()),
                                       std::max(round3(first.start), round3(second.start))};
        computed.insert(QString::number(c.num), {QString::number(c.num), round3(c.final[Vault - 1]), keys});
    }
    IndividualRankingRequest request = eventRequest();
    request.eventGroup = Men;
    request.event = Vault;
    request.twoScoreEvent = Vault;
    request.scoreKeys = true;
    request.onlyTwoAttempts = true;
    const auto standingOf = [](const RankedGymnast& rec) {
        EXPECT_TRUE(std::all_of(rec.Keys.begin() + 3, rec.Keys.end(), [](double key) { return key == 0.0; }));
        return Standing{QString::number(rec.Num), rec.Final, {rec.Keys[0], rec.Keys[1], rec.Keys[2]}};
    };
    expectSameAs<RankedGymnast>(rank(request), standingOf, computed, "vault, both attempts", 50);
}

TEST_P(GeneratedMeet, AllAroundRankingsMatchAPlainComputation)
{
    for (const int twoScoreEvent : {0, Vault})
        for (const bool scoreKeys : {false, true}) {
            QMap<QString, Standing> computed;
            for (const Competitor& c : ranked(Men)) {
                std::vector<double> scores;
                for (int k = 1; k <= 6; ++k)
                    scores.push_back(round3(c.counted(k, twoScoreEvent)));
                scores.insert(scores.end(), {0.0, 0.0});
                scores = bestFirst(scores);
                std::vector<double> keys = scores;
                if (scoreKeys) {
                    keys.clear();
                    for (std::size_t best = 6; best >= 1; --best)
                        keys.push_back(sumOfFirst(scores, best));
                    keys.push_back(sumOfFirst(rounded({c.bScore.begin(), c.bScore.end()}), 6));
                    keys.push_back(sumOfFirst(rounded({c.start.begin(), c.start.end()}), 6));
                }
                computed.insert(QString::number(c.num), {QString::number(c.num), c.aa, keys});
            }
            IndividualRankingRequest request = eventRequest();
            request.allAround = true;
            request.event = -1;
            request.eventGroup = Men;
            request.twoScoreEvent = twoScoreEvent;
            request.scoreKeys = scoreKeys;
            const auto standingOf = [](const RankedGymnast& rec) {
                // Keys 9 to 18 are never filled.
                EXPECT_TRUE(std::all_of(rec.Keys.begin() + RankedGymnast::FilledKeys, rec.Keys.end(),
                                        [](double key) { return key == 0.0; }));
                return Standing{
                    QString::number(rec.Num), rec.AA, {rec.Keys.begin(), rec.Keys.begin() + RankedGymnast::FilledKeys}};
            };
            expectSameAs<RankedGymnast>(rank(request), standingOf, computed,
                                        std::string(scoreKeys ? "all-around with keys" : "all-around")
                                            + (twoScoreEvent ? ", vault twice" : ""),
                                        100);
        }
}

TEST_P(GeneratedMeet, TeamRankingsMatchAPlainComputation)
{
    for (const int scoresToCount : {0, 3})
        for (const bool ncaaMode : {false, true})
            for (const bool scoreKeys : {false, true}) {
                // The vault counts with its all-around score when it has two attempts.
                const int twoScoreEvent = scoreKeys == ncaaMode ? Vault : 0;
                QMap<QString, Standing> computed;
                for (int gym = 1; gym <= GymCount; ++gym) {
                    double total = m_deductions.value(gym);
                    bool counted = false;
                    std::vector<double> eventTotals;
                    for (int k = 1; k <= 6; ++k) {
                        std::vector<double> scores;
                        for (const Competitor& c : ranked(Men))
                            if (c.gym == gym && (!ncaaMode || c.flag[k - 1]))
                                scores.push_back(round3(c.counted(k, twoScoreEvent)));
                        scores = bestFirst(scores);
                        if (scoresToCount != 0 && scores.size() > std::size_t(scoresToCount))
                            scores.resize(scoresToCount);
                        double eventTotal = 0.0;
                        for (const double score : scores)
                            if (score > 0.0) {
                                eventTotal = round3(eventTotal + score);
                                total = round3(total + score);
                                counted = true;
                            }
                        eventTotals.push_back(eventTotal);
                    }
                    if (!counted)
                        continue;
                    std::vector<double> keys = bestFirst(eventTotals);
                    if (scoreKeys)
                        keys = {sumOfFirst(keys, 5), sumOfFirst(keys, 4), sumOfFirst(keys, 3),
                                sumOfFirst(keys, 2), sumOfFirst(keys, 1), 0.0};
                    const QString who = QStringLiteral("%1/*").arg(gym);
                    computed.insert(who, {who, total, keys});
                }
                TeamRankingRequest request = teamRequest();
                request.eventGroup = Men;
                request.eventCount = 6;
                request.twoScoreEvent = twoScoreEvent;
                request.scoresToCount = scoresToCount;
                request.ncaaMode = ncaaMode;
                request.scoreKeys = scoreKeys;
                const std::string what = "teams counting " + std::to_string(scoresToCount) + (ncaaMode ? " NCAA" : "")
                                         + (scoreKeys ? " with keys" : "") + (twoScoreEvent ? ", vault twice" : "");
                const auto standingOf = [](const RankedTeam& team) {
                    return Standing{QStringLiteral("%1/%2").arg(team.GymID).arg(team.Team),
                                    team.Total,
                                    {team.Keys.begin(), team.Keys.end()}};
                };
                // Counting the vault's all-around score undoes most of the mirrored teams' ties;
                // the other half of the cases holds them.
                expectSameAs<RankedTeam>(rank(request), standingOf, computed, what, twoScoreEvent ? 0 : 10);
            }
}

INSTANTIATE_TEST_SUITE_P(Engines, GeneratedMeet, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });

} // namespace
