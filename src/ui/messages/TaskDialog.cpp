/*
 * Builds a Yes/No dialog from a text structure and turns its result into a bool. The constructor
 * lays out the icon, the instruction and the content, and adds the foldable reason only when there
 * is a text for it. From then on the expander button drives setExpanded(), which changes the
 * button and the reason together. ask() is the way in that runs the dialog and reads the answer.
 */
#include "ui/messages/TaskDialog.h"

#include "ui/messages/MessageIcons.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumivane {

namespace {

// Plain text keeps markup characters in a message visible as they are. The text can be selected
// with the mouse, so the operator can copy it.
QLabel* wrappedLabel(const QString& text, const QString& objectName)
{
    auto* label = new QLabel(text);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// The texts are copied into m_text because setExpanded() needs both expander labels long after the
// constructor has returned.
TaskDialog::TaskDialog(const TaskDialogText& text, QWidget* parent) : QDialog(parent), m_text(text)
{
    setObjectName(QStringLiteral("TaskDialog"));
    setWindowTitle(text.title);
    setModal(true);

    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("lblIcon"));
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(MessageIcons::of(text.icon).pixmap, nullptr, this).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);

    QLabel* instruction = wrappedLabel(text.instruction, QStringLiteral("lblInstruction"));
    QFont large = instruction->font();
    // The size is relative to the default font: 9 points become 11.25.
    large.setPointSizeF(large.pointSizeF() * 1.25);
    instruction->setFont(large);
    instruction->setStyleSheet(QStringLiteral("color: #1f3f8f;"));

    auto* body = new QVBoxLayout;
    body->addWidget(instruction);
    body->addWidget(wrappedLabel(text.content, QStringLiteral("lblContent")));
    // Without a reason m_expander and m_reason stay null; setExpanded() is then never connected or
    // called.
    if (!text.expandedText.isEmpty()) {
        m_expander = new QToolButton;
        m_expander->setObjectName(QStringLiteral("btnExpander"));
        m_expander->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_expander->setAutoRaise(true);
        m_expander->setCheckable(true);
        connect(m_expander, &QToolButton::toggled, this, &TaskDialog::setExpanded);
        m_reason = wrappedLabel(text.expandedText, QStringLiteral("lblReason"));
        body->addWidget(m_expander, 0, Qt::AlignLeft);
        body->addWidget(m_reason);
        // A new button is already unchecked, so toggled() does not fire for the folded state; it
        // is set by hand, after both widgets exist.
        setExpanded(false);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(body, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No);
    buttons->button(QDialogButtonBox::Yes)->setObjectName(QStringLiteral("btnYes"));
    buttons->button(QDialogButtonBox::No)->setObjectName(QStringLiteral("btnNo"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // The dialog follows its size hint: it grows when the reason unfolds, shrinks when it folds,
    // and cannot be resized by hand. The minimum width below keeps the wrapped labels from
    // becoming narrow columns.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    instruction->setMinimumWidth(400);
}

void TaskDialog::setExpanded(bool expanded)
{
    m_expander->setText(expanded ? m_text.collapseLabel : m_text.expandLabel);
    m_expander->setArrowType(expanded ? Qt::UpArrow : Qt::DownArrow);
    m_reason->setVisible(expanded);
}

bool TaskDialog::ask(const TaskDialogText& text, QWidget* parent)
{
    TaskDialog dialog(text, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace lumivane
