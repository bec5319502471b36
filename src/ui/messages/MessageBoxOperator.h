#pragma once

#include "core/OperatorMessages.h"

#include <chrono>

namespace lumivane {

// The operator's messages as modal message boxes, task dialogs and notices over the active
// window.
class MessageBoxOperator : public OperatorMessages {
public:
    // countdownStep: how long one second of a closing message's countdown lasts (shorter
    // only where the countdown itself is watched).
    explicit MessageBoxOperator(std::chrono::milliseconds countdownStep = std::chrono::seconds(1));

    void showMessage(const MessageText& message) override;
    void showClosingMessage(const MessageText& message, int seconds) override;
    bool askYesNo(const MessageText& message, bool noIsDefault) override;
    bool askTaskDialog(const TaskDialogText& dialog) override;
    bool waitForServer(const ServerRetryWait& wait) override;

private:
    std::chrono::milliseconds m_countdownStep;
};

} // namespace lumivane
