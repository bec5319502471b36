#pragma once

#include "core/ProgramRestart.h"

namespace lumivane::test {

// Counts restarts and terminations instead of performing them.
class RecordingRestart : public ProgramRestart {
public:
    bool startNewInstance() override
    {
        ++started;
        return startSucceeds;
    }
    void terminate() override { ++terminated; }

    bool startSucceeds = true;
    int started = 0;
    int terminated = 0;
};

} // namespace lumivane::test
