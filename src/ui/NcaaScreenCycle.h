#pragma once

#include "generator/NcaaCycle.h"

#include <QObject>
#include <functional>
#include <optional>

class QAction;
class QTimer;

namespace lumivane {

class Database;
class DisplayCommands;
class EventLog;
class GeneratorRowsView;
struct LiveScoreState;
struct OperatorSettings;
struct ScreenRecords;

// The NCAA cycle in the main window: the "NCAA Results" menu (three show modes, one checked
// at a time, and the synchronisation toggle) and, at every Timer4 tick, the next NCAA screen
// of generator 1, built from the meet database and queued for the main scoreboard unit.
class NcaaScreenCycle : public QObject {
    Q_OBJECT
public:
    // The menu items this part drives or reads.
    struct Controls {
        QAction* synchronize = nullptr; // mnuSynchronizeTeamResults
        QAction* both = nullptr;        // mnuNCAABoth
        QAction* eventsOnly = nullptr;  // mnuNCAAEventsOnly
        QAction* teamOnly = nullptr;    // mnuNCAATeamResultsOnly
    };
    // What the part works with besides the menu.
    struct Context {
        std::function<Database*()> database; // the open meet database, or null
        const GeneratorRowsView& view;       // the meet, generator 1's event group and session
        LiveScoreState& liveScores;
        ScreenRecords& screens;
        const OperatorSettings& settings;
        DisplayCommands& commands;
        QTimer& ncaaTimer; // Timer4
        EventLog& log;     // every screen queued
    };

    NcaaScreenCycle(Controls controls, Context context, QObject* parent = nullptr);

    // The checked show mode; none when no item is checked (the settings can say so).
    std::optional<NcaaShowMode> showMode() const;
    // One tick: the next screen, if any, built and queued.
    void showNextScreen();

private:
    Controls m_controls;
    Context m_context;
};

} // namespace lumivane
