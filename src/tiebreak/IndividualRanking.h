#pragma once

#include "db/SqlText.h"
#include "tiebreak/RankedGymnast.h"

#include <QList>
#include <QString>

namespace lumivane {

class Database;
class ResultSet;

// Puts the gymnasts of one meet and event group in final order for one event or the
// all-around, from the working database's gymnast copy, and marks the ties the keys broke
// or left unbroken. Places are given by the caller.
class IndividualRanking {
public:
    const QList<RankedGymnast>& results() const { return m_results; }

    const QString& tableName() const { return m_tableName; }
    void setTableName(const QString& tableName) { m_tableName = tableName; }
    void setDatabase(Database& database) { m_database = &database; }

    // mode "E" ranks event eventNo (1 ... 6), "A" the all-around. gyms, sessions and levels
    // are SQL value lists (empty: no filter); the birthday lists pair one latest with one
    // earliest "yyyy-mm-dd" date per age group. Replaces Results; database errors and
    // arguments that cannot be ranked throw DbError.
    void rank(const QString& mode, int meetId, int eventGroup, int eventNo, int twoScoreEvent, const QString& gyms,
              const QString& sessions, const QString& levels, const QString& latestBirthdays,
              const QString& earliestBirthdays, bool ncaaMode, bool scoreKeys, bool onlyTwoAttempts,
              bool includeExhibition);

private:
    struct Request {
        bool allAround = false;
        int meetId = 0;
        int eventGroup = 0;
        int eventNo = 0;
        int twoScoreEvent = 0;
        QString gyms;
        QString sessions;
        QString levels;
        QString latestBirthdays;
        QString earliestBirthdays;
        bool ncaaMode = false;
        bool scoreKeys = false;
        bool onlyTwoAttempts = false;
        bool includeExhibition = false;

        bool twoAttempts() const { return !allAround && onlyTwoAttempts && eventNo == twoScoreEvent; }
    };

    SqlText statement(const Request& request) const;
    void readRows(ResultSet& rows, const Request& request);
    void sortAndMark(const Request& request);

    QList<RankedGymnast> m_results;
    QString m_tableName;
    Database* m_database = nullptr;
};

} // namespace lumivane
