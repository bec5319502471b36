#pragma once

#include <QStringList>

namespace lumivane {

// Ends this instance of the program, optionally after starting a fresh one. Tests replace it
// so that they can watch a restart without losing their own process.
class ProgramRestart {
public:
    // The option of an unattended start ("--start"): Start is pressed once the window is
    // shown.
    static constexpr const char* UnattendedStartOption = "start";
    // The option choosing the primary session at start-up ("--primary-session CODE").
    static constexpr const char* PrimarySessionOption = "primary-session";

    virtual ~ProgramRestart() = default;

    // Starts another instance of this program with these command-line arguments; false
    // when it could not be started.
    virtual bool startNewInstance(const QStringList& arguments) = 0;
    // Asks the application to end: every event loop returns, the main window is not closed.
    virtual void terminate() = 0;
};

// The real thing: the program's own executable started directly (no shell), and the
// application's event loops told to return.
class ProcessRestart : public ProgramRestart {
public:
    bool startNewInstance(const QStringList& arguments) override;
    void terminate() override;
};

} // namespace lumivane
