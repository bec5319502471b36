#pragma once

#include <QString>
#include <array>

namespace lumivane {

// One gymnast as the team ranking reads it: gym, team IDs and the scores a team can count.
// Only what the ranking's request uses is read: the other team IDs stay empty, the flags false
// outside NCAA mode, and the events it does not total 0 (unless all-arounders are chosen).
struct TeamGymnast {
    int Num = 0;
    int Gym = 0;
    std::array<QString, 3> Team;   // Team[0] is column Team1
    std::array<double, 7> Score{}; // [0] all-around, [1..6] the events; three decimals
    std::array<bool, 6> Flag{};    // Flag[0] is E1Flag: competes the event for the team
    std::array<double, 6> Keys{};  // Keys[0] is key 1; orders a gym's all-arounders
};

} // namespace lumivane
