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
        bool allAtOnce = false;
        try {
            // The usual case: every mark in one statement.
            Savepoint all(db);
            db.exec(ScoreQueueStatements::mark(dataIds));
            all.release();
            allAtOnce = true;
        } catch (const DbError&) {
            // One by one below, to find the mark the database refuses.
        }
        if (allAtOnce) {
            transaction.commit();
            return {int(dataIds.size()), std::nullopt};
        }
        for (qint64 dataId : dataIds) {
            try {
                Savepoint mark(db);
                db.exec(ScoreQueueStatements::mark({dataId}));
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
