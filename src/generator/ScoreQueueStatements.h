#pragma once

#include "db/SqlDialect.h"
#include "db/SqlText.h"
#include "generator/PollingView.h"

namespace lumivane {

// The statements with which the generator reads the score queue and marks what it took.
class ScoreQueueStatements {
public:
    // This program's consumer number in ScoreApps and QueueDone, and its name there.
    static constexpr int ApplicationID = 3;
    static QString applicationName() { return QStringLiteral("Lumivane"); }

    // The queue rows of one event not yet marked for this program, oldest first. The
    // sessions narrow it only when the primary one is chosen; each is quoted as a literal.
    static SqlText poll(const SqlDialect& dialect, int meetId, int eventId, int event, const SessionTexts& sessions);
    // Marks one queue row as taken by this program.
    static SqlText mark(qint64 dataId);
};

} // namespace lumivane
