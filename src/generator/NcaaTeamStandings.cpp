/*
 * Ranks teams by the sum of their best scores per event, either over all events or up to a point
 * that every team has reached. For the second kind, rank first derives the shared limits
 * minComplete and minPartial from the judged counts, then applies them to each team from its own
 * starting event. Sorting and the places come last and are the same for both.
 */
#include "generator/NcaaTeamStandings.h"

#include "core/ScoreFormat.h"

#include <algorithm>
#include <optional>

namespace lumivane {

NcaaTeamStandings::NcaaTeamStandings(int numEvents, int ncaaScores)
    : m_events(capEventCount(numEvents)), m_ncaaScores(ncaaScores)
{
}

int NcaaTeamStandings::completeEvents(const NcaaTeamInfo& team) const
{
    // NCAAScores 0 means that six count, so an event is complete with six judged scores.
    const int needed = BestScores::countingScores(m_ncaaScores);
    int complete = 0;
    for (int event = 0; event < m_events; ++event)
        complete += team.ScoredCount[std::size_t(event)] >= needed ? 1 : 0;
    return complete;
}

// With five scores counting, judged counts of 5, 3, 0 and 2 give 2: the 5 is complete and the 0
// not begun.
int NcaaTeamStandings::partialCount(const NcaaTeamInfo& team) const
{
    const int needed = BestScores::countingScores(m_ncaaScores);
    int fewest = 0;
    for (int event = 0; event < m_events; ++event) {
        const int scored = team.ScoredCount[std::size_t(event)];
        if (scored > 0 && scored < needed && (fewest == 0 || scored < fewest))
            fewest = scored;
    }
    return fewest;
}

int NcaaTeamStandings::squadOffset(const QString& squad, int numEvents)
{
    if (numEvents <= 0 || squad.isEmpty())
        return 0;
    const char16_t letter = squad.front().toUpper().unicode();
    if (letter < u'A' || letter > u'Z')
        return 0;
    // With four events, "G" is letter 6 counted from 0, and 6 % 4 gives event 2.
    return (letter - u'A') % numEvents;
}

QList<NcaaTeamTotal> NcaaTeamStandings::rank(const QList<NcaaTeamInfo>& teams, bool synchronize) const
{
    int minComplete = 0;
    int minPartial = 0;
    if (synchronize && !teams.isEmpty()) {
        // The number of events is the highest possible value, so the minimum can only come down
        // from it.
        minComplete = m_events;
        for (const NcaaTeamInfo& team : teams)
            minComplete = std::min(minComplete, completeEvents(team));
        std::optional<int> fewestPartial;
        // Only teams at minComplete count here. One of them with no event in progress gives 0,
        // which brings minPartial to 0 for everyone.
        for (const NcaaTeamInfo& team : teams) {
            if (completeEvents(team) == minComplete)
                fewestPartial = std::min(fewestPartial.value_or(BestScores::Size), partialCount(team));
        }
        minPartial = fewestPartial.value_or(0);
    }

    QList<NcaaTeamTotal> ranking;
    for (const NcaaTeamInfo& team : teams.first(std::min<qsizetype>(teams.size(), MaxTeams)))
        ranking.append(
            {team.GymID, synchronize ? synchronizedTotal(team, minComplete, minPartial) : plainTotal(team), 0});
    // Stable: a later team with an equal total stays after the earlier one.
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const NcaaTeamTotal& a, const NcaaTeamTotal& b) { return a.Total > b.Total; });
    for (qsizetype row = 0; row < ranking.size(); ++row) {
        // Compares with the row above, so a run of equal totals passes the first one's place down.
        const bool tied = row > 0 && ranking[row].Total == ranking[row - 1].Total;
        ranking[row].Place = tied ? ranking[row - 1].Place : int(row) + 1;
    }
    return ranking;
}

double NcaaTeamStandings::plainTotal(const NcaaTeamInfo& team) const
{
    double total = 0.0;
    for (int event = 0; event < m_events; ++event)
        total = roundScore(total + team.Best[std::size_t(event)].sumBest(m_ncaaScores));
    return total;
}

// With four events, squad "C", minComplete 2 and minPartial 3, it adds the full scores of events 2
// and 3 (0-based), then the best three of event 0.
double NcaaTeamStandings::synchronizedTotal(const NcaaTeamInfo& team, int minComplete, int minPartial) const
{
    // Without events the modulo below would divide by zero.
    if (m_events == 0)
        return 0.0;
    const int start = squadOffset(team.Squad, m_events);
    const auto eventOfStep = [&](int step) -> const BestScores& {
        return team.Best[std::size_t((start + step) % m_events)];
    };
    double total = 0.0;
    for (int step = 0; step < std::min(minComplete, m_events); ++step)
        total = roundScore(total + eventOfStep(step).sumBest(m_ncaaScores));
    // When minComplete equals the number of events, no team has a partial event and minPartial is
    // 0, so this step cannot wrap round to an event already counted.
    if (minPartial > 0)
        total = roundScore(total + eventOfStep(minComplete).sumBest(minPartial));
    return total;
}

} // namespace lumivane
