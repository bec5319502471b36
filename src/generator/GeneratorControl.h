#pragma once

#include <QtGlobal>

namespace lumivane {

enum class GeneratorState { Stopped, Running, Paused };

// The Stopped / Running / Paused life of the live-score generator and what each state
// asks of the main window: which timers run and whether the choices that shape the
// polling are locked. The window applies it; it holds no widgets itself.
class GeneratorControl {
public:
    static constexpr int PollingIntervalMs = 4000;

    GeneratorState state() const { return m_state; }
    // Running or paused: "Stop" is shown and the main unit gets the live-score record.
    bool isActive() const { return m_state != GeneratorState::Stopped; }

    // Start accepted: paused when the pause box is ticked, else running. The NCAA cycle
    // runs until Stop when NCAA mode is ticked now.
    void start(bool pauseTicked, bool ncaaTicked);
    void stop();
    // The pause box clicked: changes the state only while the generator is active; while
    // stopped the box is merely remembered by the window for the next Start.
    void setPaused(bool ticked);

    bool pollingTimerOn() const { return m_state == GeneratorState::Running; }
    bool ncaaTimerOn() const { return isActive() && m_ncaaCycle; }
    // The meet, both event groups and all session drop-downs, the dual box, Setup, Timer.
    bool choicesLocked() const { return isActive(); }

    // The NCAA cycle interval for a CycleRate setting in seconds; a setting below one
    // second would make the timer fire without pause.
    static int ncaaIntervalMs(int cycleRateSeconds);

private:
    GeneratorState m_state = GeneratorState::Stopped;
    bool m_ncaaCycle = false;
};

} // namespace lumivane
