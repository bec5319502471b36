#pragma once

#include "core/ScreenRecords.h"
#include "tiebreak/IndividualRanking.h"
#include "tiebreak/TeamRanking.h"

#include <QList>
#include <QString>

namespace lumivane {

class Database;
struct EventResultRequest;
struct TeamResultRequest;

// Turns one result request into the ordered rows of its result screens (place, name, team,
// score): an event or the all-around of one meet, several meets combined, or the teams of one
// meet. Places follow the host's tie-break code, read at every computation. Reads the meet
// database and never writes to it.
class ResultComputation {
public:
    explicit ResultComputation(Database& meet);

    // The rows of the last computation, in display order.
    const QList<ResultsRow>& rows() const { return m_rows; }

    // Computes by the request's kind: the teams for "Team", the individuals for "Events".
    void computeRows(const QString& request);
    // Each replaces rows() with the new rows. A request that cannot be read throws
    // ResultRequestError (or RankingError), a database failure DbError; rows() then holds what
    // was appended before it, never a result passed off as complete.
    void computeEventRows(const QString& request);
    void computeTeamRows(const QString& request);

private:
    void rankSingleMeet(const EventResultRequest& request);
    void rankTeams(const TeamResultRequest& request);

    Database& m_meet;
    IndividualRanking m_individual;
    TeamRanking m_team;
    QList<ResultsRow> m_rows;
};

} // namespace lumivane
