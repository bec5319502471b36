#pragma once

#include "core/OperatorMessages.h"

#include <QDialog>

class QLabel;
class QToolButton;

namespace lumivane {

// A Yes/No question in the style of a task dialog: icon, main instruction, content and,
// when there is one, a reason the operator can unfold. Closing it any other way than
// with Yes counts as No.
class TaskDialog : public QDialog {
    Q_OBJECT
public:
    TaskDialog(const TaskDialogText& text, QWidget* parent = nullptr);

    // Shows the dialog modally; true when the operator chose Yes.
    static bool ask(const TaskDialogText& text, QWidget* parent);

private:
    void setExpanded(bool expanded);

    TaskDialogText m_text;
    QToolButton* m_expander = nullptr;
    QLabel* m_reason = nullptr;
};

} // namespace lumivane
