#pragma once

#include "core/DbError.h"

#include <QList>
#include <optional>

namespace lumivane {

class Database;

// The QueueDone marks of the scores one round took, each standing on its own: a mark the
// database refuses (its queue row deleted in the meantime, say) gives back only its own
// score, to be taken again later, and the marks before it stay. They are written in the
// order the round took the scores, after its reads, in one transaction: all in one
// statement, and only when the database refuses that, one by one with a savepoint each. One
// commit per round, and on SQLite the file's write lock held only while the marks
// are written (a transaction that begins by writing waits for its turn behind the scoring
// program; one that read first could not take the lock once the scoring program has posted).
class RoundMarks {
public:
    struct Written {
        int count = 0;                  // the first count marks stand
        std::optional<DbError> failure; // why the next one did not
    };

    // Stops at the first mark that fails.
    static Written write(Database& db, const QList<qint64>& dataIds);
};

} // namespace lumivane
