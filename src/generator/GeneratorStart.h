#pragma once

#include "core/DisplaySlot.h"

#include <QString>
#include <array>
#include <optional>

namespace lumivane {

class Database;
struct LiveScoreState;

// What one generator is set to when Start is pressed.
struct GeneratorRequest {
    int eventId = 0;
    QString primarySession; // text of the primary session drop-down
};

struct StartRequest {
    int meetId = 0;
    bool dual = false;
    std::array<GeneratorRequest, GeneratorCount> generators{}; // [0] generator 1
};

// Why Start refused the dual-session choices, and which generator's primary session
// drop-down gets the focus.
struct StartRefusal {
    QString message;
    int focusGenerator = 1;
};

// The part of Start that works on the database and the shared state: registering this
// program as a consumer of the score queue, resetting the NCAA team bookkeeping, checking
// the dual-session choices and capturing the heading and event names the scoreboards get.
// Database errors propagate; a refusal leaves the registration and the reset done.
class GeneratorStart {
public:
    static QString sessionRequiredMessage();
    static QString sessionsMustDifferMessage();

    GeneratorStart(Database& db, LiveScoreState& liveScores);

    std::optional<StartRefusal> run(const StartRequest& request);

    // Adds the ScoreApps row of this program when it is missing; without it the database
    // refuses every QueueDone mark.
    static void registerApplication(Database& db);
    static std::optional<StartRefusal> checkDualSessions(const StartRequest& request);
    // Title from the primary session's row of the meet (empty when there is none), event
    // count and names from the event group's row.
    static GeneratorHeading captureSettings(Database& db, int meetId, const GeneratorRequest& generator);

private:
    Database& m_db;
    LiveScoreState& m_liveScores;
};

} // namespace lumivane
