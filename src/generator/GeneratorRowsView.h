#pragma once

#include "generator/PollingView.h"

class QCheckBox;
class QLineEdit;

namespace lumivane {

class TfrmLVMain;

// The main window's choices and event rows as the polling round sees them: the meet and
// event groups chosen, the session drop-downs, the dual and NCAA boxes, and each row's
// Display and Pause boxes and its Comp, Score and Waiting boxes, found by their names.
class GeneratorRowsView : public PollingView {
public:
    explicit GeneratorRowsView(TfrmLVMain& window);

    PollingSelection selection() const override;
    SessionTexts sessions(int generator) const override;
    bool dualEnabled() const override;
    bool ncaaMode() const override;
    bool eventDisplayed(int event, int generator) const override;
    bool eventPaused(int event, int generator) const override;
    void showRow(int event, int generator, const ScoreRowText& row) override;

private:
    struct Row {
        QCheckBox* display = nullptr;
        QCheckBox* pause = nullptr;
        QLineEdit* comp = nullptr;
        QLineEdit* score = nullptr;
        QLineEdit* waiting = nullptr;
    };

    TfrmLVMain& m_window;
    QCheckBox* m_dual;
    QCheckBox* m_ncaa;
    PerEventAndGenerator<Row> m_rows;
};

} // namespace lumivane
