#pragma once

#include "core/SettingsKey.h"
#include "units/DisplayCommands.h"
#include "units/DisplayUnitDesk.h"
#include "units/DisplayUnitService.h"
#include "units/LiveDocumentStore.h"
#include "units/UnitHealthStore.h"

#include <QObject>
#include <QTimer>
#include <optional>

class QAction;
class QListWidget;
class QWidget;

namespace lumivane {

class EventLog;

// The display-unit service in the main window: listens while the window is shown, mirrors
// the connected units into lstIP, carries out the Graphics menu and serves the spectators'
// page from its live document. The units' changes of state, the ports and the connections
// the caps refused go into the venue log.
class DisplayUnitAttachment : public QObject {
    Q_OBJECT
public:
    // The main window's controls this part drives.
    struct Controls {
        QListWidget* units = nullptr;      // lstIP
        QAction* displayGraphic = nullptr; // mnuDisplayGraphic
        QAction* clearGraphics = nullptr;  // mnuClearGraphics
        QAction* restartAdCycle = nullptr; // mnuRestartAdCycle
        QWidget* dialogParent = nullptr;   // over which the file name is asked
    };

    // How often the units are looked at for one that has turned late or lost.
    static constexpr int HealthCheckIntervalMs = 1000;

    // `config` empty: the ports of section "Options" under `lumivaneKey` on every network
    // interface, read at every start. The Graphics menu's commands go into `log`.
    DisplayUnitAttachment(Controls controls, DisplayUnitDesk::Sources sources, const GeneratorStateView& generator,
                          const MonotonicClock& clock, EventLog& log, SettingsKey lumivaneKey,
                          std::optional<DisplayUnitServiceConfig> config, QObject* parent = nullptr);

    DisplayUnitService& service() { return m_service; }
    // The queueing operations for the other screen producers.
    DisplayCommands& commands() { return m_commands; }
    // Every polling unit's health and screen: the "Display units" panel and the pages read it.
    const UnitHealthStore& health() const { return m_health; }
    // What the spectators' page serves; LivePageFeed keeps it up to date.
    LiveDocumentStore& liveDocument() { return m_liveDocument; }
    // Whether the service serves the spectators' page (setting LivePage, read at start).
    bool servesLivePage() const { return m_servesLivePage; }
    // Where phones find the spectators' page; empty while not listening or switched off.
    QStringList spectatorAddresses() const;

    // Listens for the units (the window is shown, or an unattended start begins); listening
    // already, it carries on.
    void start();
    // Stops listening and drops the queued commands (the window closes).
    void stop();
    // "&Display Graphic...": asks for a file name and queues it for the main unit.
    void askForGraphic();

private:
    void mirrorConnectedUnits(const ConnectedUnitList& units);
    void connectGraphicsMenu();
    void showListening();

    Controls m_controls;
    DisplayUnitDesk::Sources m_sources;
    EventLog& m_log;
    SettingsKey m_lumivaneKey;
    std::optional<DisplayUnitServiceConfig> m_config;
    UnitHealthStore m_health;
    LiveDocumentStore m_liveDocument;
    bool m_servesLivePage = false;
    QString m_listenAddress; // as the service was started
    DisplayUnitDesk m_desk;
    DisplayUnitService m_service;
    DisplayCommands m_commands;
    QTimer m_healthCheck; // records units turned late or lost while listening
};

} // namespace lumivane
