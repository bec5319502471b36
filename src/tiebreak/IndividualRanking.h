#pragma once

#include "db/SqlText.h"
#include "tiebreak/IndividualRankingRequest.h"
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

    // Ranks what the request asks for. Replaces Results. A request that cannot be ranked
    // throws RankingError before anything reaches the database; database failures throw
    // DbError.
    void rank(const IndividualRankingRequest& request);

private:
    using Request = IndividualRankingRequest;

    SqlText statement(const Request& request) const;
    void readRows(ResultSet& rows, const Request& request);
    void sortAndMark(const Request& request);

    QList<RankedGymnast> m_results;
    QString m_tableName;
    Database* m_database = nullptr;
};

} // namespace lumivane
