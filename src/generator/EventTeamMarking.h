#pragma once

namespace lumivane {

struct LiveScoreState;

// NCAA mode: which team's gymnast was shown last on each event of each generator. A team
// is on one event at a time, so marking it on one event takes it off the others.

// Records that a gymnast of gym gymId is now shown on event of generator.
void markTeamOnEvent(LiveScoreState& state, int gymId, int event, int generator);
// No team on any event, no events in use (Start sets the counts again).
void resetEventTeams(LiveScoreState& state);

} // namespace lumivane
