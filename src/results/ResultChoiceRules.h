#pragma once

#include <QList>
#include <optional>

namespace lumivane {

// How many items of a checked drop-down are checked, as the drop-down reports it.
enum class SelectionState { None = 0, One = 1, Several = 2, All = 3 };

// The rules by which the results window's choices depend on each other.
namespace ResultChoiceRules {

// What is chosen in the event list and the team options.
struct EventChoice {
    int eventIndex = 0;        // item index in the event list: the group's events, then "AA", then "Team"
    int numEvents = 0;         // events of the group before "AA"
    int twoScore = 0;          // the group's event with two attempts
    int designation = 0;       // 0 by gym, 1 by ID, 2 by AA
    bool teamFieldNone = true; // the team ID column is "None"
    bool ncaaMode = false;
};

// Which of the choices can be used.
struct Enabled {
    bool teamCount = false;      // "# Scores to count:", EditCount, the designation
    bool teamField = false;      // the team ID column
    bool allAroundCount = false; // EditAA, "(0 = all)"
    bool gyms = false;           // gyms and "FA's can't take a place"
    bool teamIds = false;        // "Specific", "ID to use:", the team ID list
    bool onlyTwoAttempts = false;
    bool includeExhibition = false;

    bool operator==(const Enabled&) const = default;
};

constexpr int ByAllAround = 2;

bool isTeam(const EventChoice& choice);
bool isAllAround(const EventChoice& choice);
Enabled enabled(const EventChoice& choice);

// The age list shows "All" and cannot be changed unless exactly one level is checked and
// the meet uses age divisions.
bool ageListLocked(SelectionState levels, bool meetUsesAgeDivisions);

// The age groups are the session's own when exactly one session is checked and that session
// has age groups; otherwise the meet's.
bool useSessionAgeGroups(SelectionState sessions, int sessionAgeGroups);

// Whether the meets of a result are all different: meet 1, then meets 2 to 4 when used.
bool meetsDiffer(int meet1, const QList<std::optional<int>>& moreMeets);

} // namespace ResultChoiceRules

} // namespace lumivane
