#pragma once

#include <QToolBar>

class QToolButton;

namespace lumivane {

class MeetChooser;
class MeetTables;

// The main window's ribbon: "Main" (Timer, Results, Venue Log), "Setup" (Setup, Manage Servers) and
// "Select a Meet" with the meet chooser. The window connects the buttons.
class MainRibbon : public QToolBar {
    Q_OBJECT
public:
    explicit MainRibbon(const MeetTables& tables, QWidget* parent = nullptr);

    QToolButton* countdownButton() const { return m_dxbtnCountdown; }
    QToolButton* resultsButton() const { return m_dxbtnDisplayResults; }
    QToolButton* venueLogButton() const { return m_dxbtnVenueLog; }
    QToolButton* setupButton() const { return m_dxbtnSetupUnits; }
    QToolButton* serversButton() const { return m_dxbtnLocateServer; }
    MeetChooser* meetChooser() const { return m_meetChooser; }

private:
    QToolButton* m_dxbtnCountdown = nullptr;
    QToolButton* m_dxbtnDisplayResults = nullptr;
    QToolButton* m_dxbtnVenueLog = nullptr;
    QToolButton* m_dxbtnSetupUnits = nullptr;
    QToolButton* m_dxbtnLocateServer = nullptr;
    MeetChooser* m_meetChooser = nullptr;
};

} // namespace lumivane
