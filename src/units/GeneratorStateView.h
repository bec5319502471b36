#pragma once

namespace lumivane {

// What "check" needs to know of the generator controls at reply time. The main window
// answers from its controls; tests answer from fields.
class GeneratorStateView {
public:
    virtual ~GeneratorStateView() = default;
    // Running or paused: Start has been pressed and Stop not yet.
    virtual bool runningOrPaused() const = 0;
    // "NCAA Mode" is ticked.
    virtual bool ncaaMode() const = 0;
    // "Enable dual-session display" is ticked.
    virtual bool dualSession() const = 0;
};

} // namespace lumivane
