#pragma once

// How long a display unit waits for its "check" reply while polling rounds run against a
// large queue and a scoring program keeps posting.
#include "CheckClients.h"

#include "db/DatabaseTarget.h"

namespace lumivane::bench {

enum class RoundPlace {
    None,          // no rounds: the reply time of the service alone
    MainThread,    // each round's statements on the thread that answers "check"
    PollingThread, // the statements on the polling thread, the result applied on the main thread
};

struct ChecksAndRounds {
    CheckRun checks;
    std::vector<double> rounds; // ms from the start of a round until its result is applied, sorted
};

// Both generators in use with no session chosen (every session of meet 1's two groups),
// each round starting as soon as the one before has ended, the scoring program a little
// ahead of the rounds; units call "check" meanwhile.
ChecksAndRounds checkDuringRounds(const DatabaseTarget& target, RoundPlace place, const CheckLoad& load);

} // namespace lumivane::bench
