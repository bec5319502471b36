#pragma once

#include "results/TieBreakRule.h"

#include <optional>

namespace lumivane {

// Gives places to ranked teams one after the other by the host's tie-break rule and cuts
// the list after the places to show, tested on every team. One instance per computation.
class TeamPlacing {
public:
    TeamPlacing(TieBreakRule rule, int placesToShow);

    // The team's place, or nothing when the places to show are used up: this team and every
    // one after are left out. unbroken: the team's mark is "*"; status: its tie status.
    std::optional<int> place(double total, bool unbroken, int status);

private:
    TieBreakRule m_rule;
    int m_placesToShow;
    int m_index = 0;
    int m_place = 0;
    std::optional<double> m_previousTotal;
    int m_previousStatus = 0;
};

} // namespace lumivane
