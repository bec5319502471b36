#pragma once

#include "db/SqlText.h"
#include "tiebreak/RankedTeam.h"
#include "tiebreak/TeamGymnast.h"
#include "tiebreak/TeamRankingRequest.h"

#include <QHash>
#include <QList>
#include <QString>
#include <utility>

namespace lumivane {

class Database;
class ResultSet;

// Forms the teams of one meet and event group (by gym, by team ID, or by a gym's best
// all-arounders), totals their counting scores event by event and puts them in final order
// with the same tie marks as the individual ranking. The selected gymnasts' rows are read
// once, only the columns the request needs, and ranked in memory; a gymnast without a gym is
// in no team. Team deductions come from the meet's attendance rows, read once per ranking.
class TeamRanking {
public:
    const QList<RankedTeam>& teams() const { return m_teams; }
    const QList<TeamGymnast>& gymnasts() const { return m_gymnasts; }

    const QString& tableName() const { return m_tableName; }
    void setTableName(const QString& tableName) { m_tableName = tableName; }
    const QString& attendTable() const { return m_attendTable; }
    void setAttendTable(const QString& attendTable) { m_attendTable = attendTable; }
    void setDatabase(Database& database) { m_database = &database; }
    void setAttendDatabase(Database& database) { m_attendDatabase = &database; }

    // Ranks what the request asks for. Replaces Teams and gymnasts. A request that cannot be
    // ranked throws RankingError before anything reaches the database; database failures
    // throw DbError.
    void rank(const TeamRankingRequest& request);

private:
    // The request as ranked: at most the six events a gymnast row holds.
    struct Request : TeamRankingRequest {
        bool byId() const { return designation == ById; }
        bool byAA() const { return designation == ByAA; }
        QString teamOf(const TeamGymnast& gymnast) const;
    };

    SqlText statement(const Request& request) const;
    void readGymnasts(ResultSet& rows, const Request& request);
    void keepBestAllArounders(int aaCount);
    void totalEvent(int event, const Request& request);
    RankedTeam& team(int gymId, const QString& teamId, const Request& request);
    void readTeamDeductions(int meetId);
    void sortAndMark(bool scoreKeys);

    QList<RankedTeam> m_teams;
    QList<TeamGymnast> m_gymnasts;
    QHash<std::pair<int, QString>, qsizetype> m_teamIndex; // (GymID, Team) -> position in m_teams
    QHash<int, double> m_deductions;                       // GymID -> the meet's team deduction
    QString m_tableName;
    QString m_attendTable;
    Database* m_database = nullptr;
    Database* m_attendDatabase = nullptr;
};

} // namespace lumivane
