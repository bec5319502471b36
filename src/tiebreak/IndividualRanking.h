#pragma once

#include "db/SqlText.h"
#include "tiebreak/IndividualRankingRequest.h"
#include "tiebreak/RankedGymnast.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace lumivane {

class Database;
class ResultSet;

// Puts the gymnasts of one meet and event group in final order for one event or the
// all-around, and marks the ties the keys broke or left unbroken. It reads the selected
// gymnasts' rows once, only the columns it needs, and ranks them in memory. Places are given
// by the caller.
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

    // Ranks as above, and also reads the columns alsoRead of every ranked gymnast's row:
    // eachRow sees each row as it is read, so a caller keeps what it shows of the very read
    // that was ranked.
    using RowReader = std::function<void(const ResultSet& row)>;
    void rank(const IndividualRankingRequest& request, const QStringList& alsoRead, const RowReader& eachRow);

private:
    using Request = IndividualRankingRequest;

    SqlText statement(const Request& request, const QStringList& alsoRead) const;
    void readRows(ResultSet& rows, const Request& request, const RowReader& eachRow);
    void sortAndMark(const Request& request);

    QList<RankedGymnast> m_results;
    QString m_tableName;
    Database* m_database = nullptr;
};

} // namespace lumivane
