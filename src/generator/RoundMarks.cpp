#include "generator/RoundMarks.h"

#include "db/Database.h"
#include "generator/ScoreQueueStatements.h"

namespace lumivane {

RoundMarks::Written RoundMarks::write(Database& db, const QList<qint64>& dataIds)
{
    Written written;
    if (dataIds.isEmpty())
        return written;
    try {
        Transaction transaction(db);
        for (qint64 dataId : dataIds) {
            try {
                Savepoint mark(db);
                db.exec(ScoreQueueStatements::mark(dataId));
                mark.release();
            } catch (const DbError& error) {
                written.failure = error;
                break;
            }
            ++written.count;
        }
        transaction.commit();
    } catch (const DbError& error) {
        // Nothing of the transaction stands: not begun, or its commit failed.
        return {0, error};
    }
    return written;
}

} // namespace lumivane
