/*
 * Chooses the next screen of the NCAA cycle from the mode and the position in
 * liveScores.ncaaIndex. The position is the 1-based event to try next; it is moved on with each
 * event screen and returns to 1 after a team screen.
 */
#include "generator/NcaaCycle.h"

#include "core/LiveScoreState.h"

namespace lumivane {

namespace {

// The first event from `index` on with a team on it; past the last event when none.
int skipEventsWithoutTeam(int index, int events, const LiveScoreState& liveScores)
{
    // The range is tested first, so the table is not read past the last event.
    while (index <= events && liveScores.eventTeams.at(index, 1).GymID == -1)
        ++index;
    return index;
}

NcaaScreenChoice eventScreen(int& index)
{
    // The choice gets the event before the increment: position 3 shows event 3 and leaves 4.
    return {NcaaScreenChoice::Kind::EventScreen, index++};
}

NcaaScreenChoice teamScreen(int& index)
{
    index = 1;
    return {NcaaScreenChoice::Kind::TeamScreen, 0};
}

} // namespace

NcaaScreenChoice nextNcaaScreen(NcaaShowMode mode, int numEvents, LiveScoreState& liveScores)
{
    const int events = capEventCount(numEvents);
    int& index = liveScores.ncaaIndex;
    index = qMax(1, index);

    switch (mode) {
    case NcaaShowMode::TeamsOnly:
        return teamScreen(index);
    case NcaaShowMode::EventsAndTeams:
        if (index > events)
            return teamScreen(index);
        index = skipEventsWithoutTeam(index, events, liveScores);
        return index > events ? teamScreen(index) : eventScreen(index);
    case NcaaShowMode::EventsOnly:
        index = skipEventsWithoutTeam(index, events, liveScores);
        // One wrap to the start: with a team only on event 2 of 4, position 3 runs to 5, then the
        // search from 1 finds 2.
        if (index > events)
            index = skipEventsWithoutTeam(1, events, liveScores);
        if (index > events) {
            index = 1;
            return {};
        }
        return eventScreen(index);
    }
    return {};
}

} // namespace lumivane
