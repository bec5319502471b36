#include "ui/countdown/MessageGridRulers.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace lumivane {

namespace {

// Where the first character of the memo's first line sits, in `area`'s coordinates.
QPoint firstCharacter(const QPlainTextEdit* edit, const QWidget* area)
{
    const QRect cursor = edit->cursorRect(QTextCursor(edit->document()->firstBlock()));
    return edit->viewport()->mapTo(area, cursor.topLeft());
}

} // namespace

MessageGridRulers::MessageGridRulers(QPlainTextEdit* columnRuler, QPlainTextEdit* lineRuler,
                                     QList<QPlainTextEdit*> memos, QWidget* area)
    : QObject(area), m_columnRuler(columnRuler), m_lineRuler(lineRuler), m_memos(std::move(memos)), m_area(area)
{
    for (QPlainTextEdit* ruler : {m_columnRuler, m_lineRuler}) {
        ruler->setParent(area);
        ruler->installEventFilter(this);
    }
    area->installEventFilter(this);
    for (QPlainTextEdit* memo : std::as_const(m_memos)) {
        for (QWidget* between = memo; between && between != area; between = between->parentWidget())
            between->installEventFilter(this);
    }
}

bool MessageGridRulers::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::LayoutRequest:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        align();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QPlainTextEdit* MessageGridRulers::shownMemo() const
{
    for (QPlainTextEdit* memo : m_memos)
        if (memo->isVisibleTo(m_area))
            return memo;
    return m_memos.isEmpty() ? nullptr : m_memos.first();
}

void MessageGridRulers::align()
{
    const QPlainTextEdit* memo = shownMemo();
    // A memo scrolled away from its first line keeps the rulers where they were: they show
    // the grid from its top.
    if (!memo || memo->verticalScrollBar()->value() != 0 || memo->horizontalScrollBar()->value() != 0)
        return;
    const QWidget* outermost = memo; // the page tabs around the memo
    while (outermost->parentWidget() && outermost->parentWidget() != m_area)
        outermost = outermost->parentWidget();
    const QPoint memoText = firstCharacter(memo, m_area);
    const QPoint memoFrame = memo->mapTo(m_area, QPoint(0, 0));

    // Each ruler moves by as much as its own first character is off the memo's first one.
    const QPoint lineText = firstCharacter(m_lineRuler, m_area);
    m_lineRuler->move(outermost->x() - Gap - m_lineRuler->width(), m_lineRuler->y() + memoText.y() - lineText.y());
    const QPoint columnText = firstCharacter(m_columnRuler, m_area);
    m_columnRuler->setGeometry(m_columnRuler->x() + memoText.x() - columnText.x(),
                               outermost->y() - Gap - m_columnRuler->height(),
                               memo->width() - (memoText.x() - memoFrame.x()), m_columnRuler->height());
}

} // namespace lumivane
