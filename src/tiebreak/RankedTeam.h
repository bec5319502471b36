#pragma once

#include <QString>
#include <array>

namespace lumivane {

// One team in the team ranking order: its total, event totals and tie-break keys.
struct RankedTeam {
    int GymID = 0;                      // -1 when teams are formed by team ID
    QString Team;                       // team ID; "*" when no team-ID field is used
    double Total = 0.0;                 // the gym's team deduction plus every counting score
    std::array<double, 6> EventTotal{}; // EventTotal[0] is event 1
    std::array<double, 6> Keys{};       // Keys[0] is key 1
    QString Mark;                       // " ", "T" or "*"
    int Status = 0;                     // tie status -3 ... 3
};

} // namespace lumivane
