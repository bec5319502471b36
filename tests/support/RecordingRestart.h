#pragma once

#include "core/ProgramRestart.h"

namespace lumivane::test {

// Counts restarts and terminations instead of performing them.
class RecordingRestart : public ProgramRestart {
public:
    bool startNewInstance(const QStringList& arguments) override
    {
        ++started;
        startedWith.append(arguments);
        return startSucceeds;
    }
    void terminate() override { ++terminated; }

    bool startSucceeds = true;
    int started = 0;
    QList<QStringList> startedWith; // the arguments of every start
    int terminated = 0;
};

} // namespace lumivane::test
