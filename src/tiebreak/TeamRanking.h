#pragma once

#include "db/SqlText.h"
#include "tiebreak/TeamGymnast.h"
#include "tiebreak/RankedTeam.h"

#include <QHash>
#include <QList>
#include <QString>
#include <utility>

namespace lumivane {

class Database;
class ResultSet;

// Forms the teams of one meet and event group (by gym, by team ID, or by a gym's best
// all-arounders), totals their counting scores event by event and puts them in final order
// with the same tie marks as the individual ranking. Gymnasts come from the working
// database's copy, team deductions from the meet database's attendance table.
class TeamRanking {
public:
    enum Designation { ByGym = 0, ById = 1, ByAA = 2 };
    static constexpr int NoTeamField = -1;

    const QList<RankedTeam>& teams() const { return m_teams; }
    const QList<TeamGymnast>& gymnasts() const { return m_gymnasts; }

    const QString& tableName() const { return m_tableName; }
    void setTableName(const QString& tableName) { m_tableName = tableName; }
    const QString& attendTable() const { return m_attendTable; }
    void setAttendTable(const QString& attendTable) { m_attendTable = attendTable; }
    void setDatabase(Database& database) { m_database = &database; }
    void setAttendDatabase(Database& database) { m_attendDatabase = &database; }

    // numEvents events are totalled (above 6 counts as 6, 0 or less totals nothing);
    // teamField 1 ... 3 also splits teams by column Team1 ... Team3, -1 uses no team ID;
    // scoresToCount 0 counts every score; aaCount 0 keeps every all-arounder. The lists are
    // SQL value lists and the birthday lists pair up as for the individual ranking. Replaces
    // Teams and gymnasts; database errors and arguments that cannot be ranked throw DbError.
    void rank(int meetId, int eventGroup, int twoScoreEvent, int numEvents, int teamField, const QString& teamIds,
              const QString& gyms, const QString& sessions, const QString& levels, const QString& latestBirthdays,
              const QString& earliestBirthdays, int scoresToCount, int designate, int aaCount, bool ncaaMode,
              bool scoreKeys);

private:
    struct Request {
        int meetId = 0;
        int eventGroup = 0;
        int twoScoreEvent = 0;
        int numEvents = 0;
        int teamField = NoTeamField;
        QString teamIds;
        QString gyms;
        QString sessions;
        QString levels;
        QString latestBirthdays;
        QString earliestBirthdays;
        int scoresToCount = 0;
        int designate = ByGym;
        int aaCount = 0;
        bool ncaaMode = false;
        bool scoreKeys = false;

        bool byId() const { return designate == ById; }
        bool byAA() const { return designate == ByAA; }
        QString teamOf(const TeamGymnast& gymnast) const;
    };

    SqlText statement(const Request& request) const;
    void readGymnasts(ResultSet& rows, const Request& request);
    void keepBestAllArounders(int aaCount);
    void totalEvent(int event, const Request& request);
    RankedTeam& team(int gymId, const QString& teamId, const Request& request);
    double teamDeduction(int meetId, int gymId);
    void sortAndMark(bool scoreKeys);

    QList<RankedTeam> m_teams;
    QList<TeamGymnast> m_gymnasts;
    QHash<std::pair<int, QString>, qsizetype> m_teamIndex; // (GymID, Team) -> position in m_teams
    QString m_tableName;
    QString m_attendTable;
    Database* m_database = nullptr;
    Database* m_attendDatabase = nullptr;
};

} // namespace lumivane
