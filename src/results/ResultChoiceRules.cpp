/*
 * Decides from plain values which choices of the results window apply together, without any state
 * of its own. The event list is addressed by position, and enabled() builds on that: with four
 * events, indexes 0 to 3 are events, 4 is "AA" and 5 is "Team".
 */
#include "results/ResultChoiceRules.h"

namespace lumivane::ResultChoiceRules {

bool isTeam(const EventChoice& choice)
{
    return choice.eventIndex == choice.numEvents + 1;
}

bool isAllAround(const EventChoice& choice)
{
    return choice.eventIndex == choice.numEvents;
}

Enabled enabled(const EventChoice& choice)
{
    const bool chosen = choice.eventIndex >= 0;
    const bool team = isTeam(choice);
    const bool byAllAround = choice.designation == ByAllAround;
    Enabled on;
    on.teamCount = team;
    on.teamField = team && !byAllAround;
    on.allAroundCount = team && byAllAround;
    on.gyms = !team;
    on.teamIds = team && !choice.teamFieldNone;
    // eventIndex counts from 0 and twoScore from 1, so index 2 matches twoScore 3. Without the
    // chosen test, index -1 would match a twoScore of 0.
    on.onlyTwoAttempts = chosen && choice.eventIndex + 1 == choice.twoScore;
    on.includeExhibition = chosen && !team && !isAllAround(choice) && choice.ncaaMode;
    return on;
}

bool ageListLocked(SelectionState levels, bool meetUsesAgeDivisions)
{
    return !(levels == SelectionState::One && meetUsesAgeDivisions);
}

bool useSessionAgeGroups(SelectionState sessions, int sessionAgeGroups)
{
    return sessions == SelectionState::One && sessionAgeGroups > 0;
}

bool meetsDiffer(int meet1, const QList<std::optional<int>>& moreMeets)
{
    // Meet 1 is in the list from the start, so a later meet is compared with it as well as with
    // the others. Unused meets are skipped and never count as equal.
    QList<int> used{meet1};
    for (const std::optional<int>& meet : moreMeets) {
        if (!meet)
            continue;
        if (used.contains(*meet))
            return false;
        used << *meet;
    }
    return true;
}

} // namespace lumivane::ResultChoiceRules
