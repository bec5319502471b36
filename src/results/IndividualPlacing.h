#pragma once

#include "results/TieBreakRule.h"

#include <optional>

namespace lumivane {

// Gives places to ranked gymnasts one after the other, by the host's tie-break rule, the
// option "FA's can't take a place" (a gymnast who is not a citizen does not advance the count
// for the next one) and the number of places to show. One instance per computation.
class IndividualPlacing {
public:
    // One ranked gymnast as the placing reads it.
    struct Entry {
        double score = 0.0;
        bool tied = false;     // equal score with a neighbour (tie status not 0)
        bool unbroken = false; // the keys left the tie unbroken (mark "*")
        int status = 0;        // the engine's tie status; a combined row: 1 when tied, else 0
        bool citizen = true;
    };

    IndividualPlacing(TieBreakRule rule, bool faCannotPlace, int placesToShow);

    // The gymnast's place, or nothing when the places to show are used up: this gymnast and
    // every one after are left out. Every entry is placed, whether its row is shown or not.
    std::optional<int> place(const Entry& entry);

private:
    TieBreakRule m_rule;
    bool m_faCannotPlace;
    int m_placesToShow;
    int m_count = 0;
    int m_place = 0;
    std::optional<double> m_previousScore;
    bool m_previousCitizen = true;
    bool m_tieCitizen = false;
    int m_previousStatus = 0;
};

} // namespace lumivane
