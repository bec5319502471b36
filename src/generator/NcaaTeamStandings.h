#pragma once

#include "core/DisplaySlot.h"
#include "generator/BestScores.h"

#include <QList>
#include <QString>
#include <array>

namespace lumivane {

// One team of the NCAA team screen as read from the meet database.
struct NcaaTeamInfo {
    int GymID = -1;
    QString Squad = QStringLiteral("A");      // the rotation squad; sets where the team started
    std::array<BestScores, MaxEvents> Best;   // per event, the six best final scores
    std::array<int, MaxEvents> ScoredCount{}; // per event, how many of its gymnasts are judged
};

// One line of the team ranking.
struct NcaaTeamTotal {
    int GymID = -1;
    double Total = 0.0;
    int Place = 0;

    bool operator==(const NcaaTeamTotal&) const = default;
};

// The ranking of the NCAA team screen. Plain totals add the best NCAAScores of every event.
// Synchronised totals compare the teams at the same point of the rotation: every team counts
// as many events as the team that has completed fewest (minComplete), each from its own
// starting event on, plus, on its next event, as many scores as that team has on its event
// in progress (minPartial).
class NcaaTeamStandings {
public:
    static constexpr int MaxTeams = 20;

    NcaaTeamStandings(int numEvents, int ncaaScores);

    // Best total first; equal totals keep the teams' order and share a place (1, 1, 3).
    QList<NcaaTeamTotal> rank(const QList<NcaaTeamInfo>& teams, bool synchronize) const;

    // Events on which the team has as many judged scores as count.
    int completeEvents(const NcaaTeamInfo& team) const;
    // The fewest judged scores on an event begun but not complete; 0 when there is none.
    int partialCount(const NcaaTeamInfo& team) const;
    // The event (0-based) a squad starts on: its letter from "A" (lower case as upper case),
    // wrapped around the events; an empty squad or one that is no letter starts on the first.
    static int squadOffset(const QString& squad, int numEvents);

private:
    double plainTotal(const NcaaTeamInfo& team) const;
    double synchronizedTotal(const NcaaTeamInfo& team, int minComplete, int minPartial) const;

    int m_events;
    int m_ncaaScores;
};

} // namespace lumivane
