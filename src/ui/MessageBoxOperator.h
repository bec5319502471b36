#pragma once

#include "core/OperatorMessages.h"

namespace lumivane {

// The operator's messages as modal message boxes and task dialogs over the active window.
class MessageBoxOperator : public OperatorMessages {
public:
    void showMessage(const MessageText& message) override;
    bool askYesNo(const MessageText& message, bool noIsDefault) override;
    bool askTaskDialog(const TaskDialogText& dialog) override;
};

} // namespace lumivane
