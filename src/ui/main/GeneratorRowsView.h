#pragma once

#include "generator/PollingView.h"

#include <array>

class QCheckBox;
class QComboBox;

namespace lumivane {

class GeneratorStatusBox;
class MeetTables;
struct EventGroupRow;
struct MeetRow;

// The main window's controls as the polling round sees them: the meet and event groups
// chosen, the session drop-downs, the dual and NCAA boxes, and each generator's event rows.
class GeneratorRowsView : public PollingView {
public:
    struct Controls {
        QComboBox* meets = nullptr; // dblcboMeets, its items' data the MeetID
        std::array<GeneratorStatusBox*, GeneratorCount> generators{};
        QCheckBox* dual = nullptr;
        QCheckBox* ncaa = nullptr;
    };

    GeneratorRowsView(const MeetTables& tables, Controls controls);

    // The meet chosen in the meet drop-down; null when none.
    const MeetRow* currentMeet() const;
    // The event group chosen for generator 1 or 2; null when none.
    const EventGroupRow* eventGroup(int generator) const;

    PollingSelection selection() const override;
    SessionTexts sessions(int generator) const override;
    bool dualEnabled() const override;
    bool ncaaMode() const override;
    bool eventDisplayed(int event, int generator) const override;
    bool eventPaused(int event, int generator) const override;
    void showRow(int event, int generator, const ScoreRowText& row) override;

private:
    GeneratorStatusBox& box(int generator) const { return *m_controls.generators.at(generator - 1); }

    const MeetTables& m_tables;
    Controls m_controls;
};

} // namespace lumivane
