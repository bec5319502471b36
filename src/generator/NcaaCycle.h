#pragma once

namespace lumivane {

struct LiveScoreState;

// The show modes of the "NCAA Results" menu.
enum class NcaaShowMode {
    EventsAndTeams, // "Show Events and Team Results"
    EventsOnly,     // "Show Events Only"
    TeamsOnly,      // "Show Team Results Only"
};

// The screen one tick of the NCAA cycle shows.
struct NcaaScreenChoice {
    enum class Kind { Nothing, EventScreen, TeamScreen };
    Kind kind = Kind::Nothing;
    int event = 0; // of an event screen, 1 to 6

    bool operator==(const NcaaScreenChoice&) const = default;
};

// The next screen of generator 1's NCAA cycle over `numEvents` events, moving its position
// (ncaaIndex) on: the events that have a team on them in turn, then, when shown, the team
// results. An event without a team is passed over.
NcaaScreenChoice nextNcaaScreen(NcaaShowMode mode, int numEvents, LiveScoreState& liveScores);

} // namespace lumivane
