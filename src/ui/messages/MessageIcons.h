#pragma once

#include "core/OperatorMessages.h"

#include <QMessageBox>
#include <QStyle>

namespace lumivane {

// The standard icons that stand for a message's icon, in message boxes and task dialogs.
struct MessageIcons {
    QMessageBox::Icon messageBox;
    QStyle::StandardPixmap pixmap;

    static MessageIcons of(MessageIcon icon)
    {
        switch (icon) {
        case MessageIcon::Warning:
            return {QMessageBox::Warning, QStyle::SP_MessageBoxWarning};
        case MessageIcon::Error:
            return {QMessageBox::Critical, QStyle::SP_MessageBoxCritical};
        case MessageIcon::Question:
            return {QMessageBox::Question, QStyle::SP_MessageBoxQuestion};
        case MessageIcon::Information:
            break;
        }
        return {QMessageBox::Information, QStyle::SP_MessageBoxInformation};
    }
};

} // namespace lumivane
