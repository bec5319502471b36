#pragma once

#include "db/SqlDialect.h"
#include "db/SqlText.h"
#include "generator/QueueFilter.h"

namespace lumivane {

// The statements with which the generator reads the score queue and marks what it took.
class ScoreQueueStatements {
public:
    // This program's consumer number in ScoreApps and QueueDone, and its name there.
    static constexpr int ApplicationID = 3;
    static QString applicationName() { return QStringLiteral("Lumivane"); }

    // The queue rows of one event of a generator's choice not yet marked for this program,
    // oldest first. Each session is quoted as a literal.
    static SqlText poll(const SqlDialect& dialect, const QueueFilter& filter, int event);
    // Marks one queue row as taken by this program.
    static SqlText mark(qint64 dataId);
};

} // namespace lumivane
