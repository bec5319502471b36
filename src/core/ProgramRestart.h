#pragma once

namespace lumivane {

// Ends this instance of the program, optionally after starting a fresh one. Tests replace it
// so that they can watch a restart without losing their own process.
class ProgramRestart {
public:
    virtual ~ProgramRestart() = default;

    // Starts another instance of this program; false when it could not be started.
    virtual bool startNewInstance() = 0;
    // Asks the application to end: every event loop returns, the main window is not closed.
    virtual void terminate() = 0;
};

// The real thing: the program's own executable started directly (no shell, no arguments),
// and the application's event loops told to return.
class ProcessRestart : public ProgramRestart {
public:
    bool startNewInstance() override;
    void terminate() override;
};

} // namespace lumivane
