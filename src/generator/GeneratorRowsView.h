#pragma once

#include "generator/PollingView.h"

class QCheckBox;

namespace lumivane {

class TfrmLVMain;

// The main window as the polling round sees it: the meet and event groups chosen, the
// session drop-downs, the dual and NCAA boxes, and each generator's event rows.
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
    TfrmLVMain& m_window;
    QCheckBox* m_dual;
    QCheckBox* m_ncaa;
};

} // namespace lumivane
