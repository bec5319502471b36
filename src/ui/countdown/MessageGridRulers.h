#pragma once

#include <QList>
#include <QObject>

class QPlainTextEdit;
class QWidget;

namespace lumivane {

// Keeps the two rulers of the countdown's message memos on the memos' text grid: line number
// n level with line n of the memo shown, column c of the column ruler above column c, whatever
// the fonts and the frames and page tabs between them. The rulers are children of `area` that
// no layout places (the layout only keeps their room free): they are moved whenever a memo or
// anything between it and `area` moves or changes size.
class MessageGridRulers : public QObject {
    Q_OBJECT
public:
    // Between a ruler and the memo's frame or the page tabs above it; an owner's layout keeps
    // a ruler's size and twice this free for it.
    static constexpr int Gap = 2;

    MessageGridRulers(QPlainTextEdit* columnRuler, QPlainTextEdit* lineRuler, QList<QPlainTextEdit*> memos,
                      QWidget* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void align();
    QPlainTextEdit* shownMemo() const;

    QPlainTextEdit* m_columnRuler;
    QPlainTextEdit* m_lineRuler;
    QList<QPlainTextEdit*> m_memos;
    QWidget* m_area;
};

} // namespace lumivane
