#pragma once

#include "db/SqlDialect.h"
#include "db/SqlText.h"
#include "generator/QueueCoverage.h"
#include "generator/QueueFilter.h"

namespace lumivane {

// The statements with which the generator reads the score queue and marks what it took.
class ScoreQueueStatements {
public:
    // This program's consumer number in ScoreApps and QueueDone, and its name there.
    static constexpr int ApplicationID = 3;
    static QString applicationName() { return QStringLiteral("Lumivane"); }

    // The queue rows of one event of a generator's choice not yet marked for this program,
    // oldest first.
    static SqlText poll(const SqlDialect& dialect, const QueueFilter& filter, int event);
    // The rows of the queue not read yet (the keys above the coverage and its gaps), every
    // meet and event, with MarkedID not null where this program has marked the row.
    static SqlText unread(const QueueCoverage& coverage);
    // The given rows and those not read yet, where not marked for this program, oldest
    // first; whatever their meet, event group, event or session. The keys are the program's
    // own (read from the queue), written out: a round may list hundreds.
    static SqlText pollListed(const SqlDialect& dialect, const QList<qint64>& dataIds, const QueueCoverage& coverage);
    // Marks queue rows as taken by this program (keys it read, written out).
    static SqlText mark(const QList<qint64>& dataIds);
};

} // namespace lumivane
