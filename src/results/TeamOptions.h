#pragma once

#include "tiebreak/TeamRankingRequest.h"

namespace lumivane {

class SettingsKey;

// The results window's team options as the scoring program's settings keep them (section
// "Custom"): how many scores count, how teams are formed and by which team ID column.
struct TeamOptions {
    int scoresToCount = 0;                                                   // TeamScoresCount; 0 counts all
    int allAroundCount = 0;                                                  // TeamScoresAA; 0 keeps all
    TeamRankingRequest::Designation designation = TeamRankingRequest::ByGym; // TeamDesignate
    int teamField = TeamRankingRequest::NoTeamField;                         // TeamID: Team1 ... Team3, or "None"

    // Read as the results window reads them when it opens; a value out of range gives the
    // nearest one the window's box could show.
    static TeamOptions fromSettings(const SettingsKey& custom);
};

} // namespace lumivane
