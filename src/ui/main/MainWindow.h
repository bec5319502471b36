#pragma once

#include "core/ApplicationErrorHandler.h"
#include "core/EventLog.h"
#include "core/LumivaneOptions.h"
#include "core/MonotonicClock.h"
#include "core/SettingsKey.h"
#include "core/SupportBundle.h"
#include "core/WallClock.h"
#include "db/MeetTables.h"
#include "db/ServerConnection.h"
#include "ui/main/SharedState.h"
#include "units/DisplayUnitServiceConfig.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QStandardItemModel;

namespace lumivane {

class ConnectingNotice;
class CountdownTimer;
class DisplayUnitAttachment;
class GeneratorRowsView;
class GeneratorStatusBox;
class LivePageFeed;
class LiveScoreGenerator;
class MainRibbon;
class NcaaScreenCycle;
class OperatorMessages;
class ProgramRestart;
class ResultsWindow;
class ServerChooser;
class VenueLog;
class VenueLogWindow;

// What the main window asks of the operator and of the system; tests put scripted ones here.
struct MainWindowServices {
    OperatorMessages& messages;
    ServerChooser& serverChooser;
    ProgramRestart& restart;
    MeetDatabaseAlias alias = {};
    // Where the display-unit service listens; empty: the ports of the settings on every
    // network interface.
    std::optional<DisplayUnitServiceConfig> unitService = {};
    // The venue log the program's parts record into; null: nothing is recorded and "Venue
    // Log" is disabled.
    VenueLog* venueLog = nullptr;
};

// The main window and composition root: it owns the shared state, the settings keys, the
// connection to the meet database and the timers, builds its controls and hands each part
// the typed pieces it needs. The window itself only selects meets, event groups and
// sessions and changes the server.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Nobody may be at the PC (--start): at start-up the display-unit service listens before
    // the server connection and a server that does not answer is waited for instead of asked
    // about; after a lost connection the program resumes by itself, on `primarySession` if
    // one was asked for. "Manage Servers" asks as always: whoever clicks it is there.
    void setUnattended(bool unattended, const QString& primarySession = {});
    // Start-up: reads the settings, has a server chosen when none is set, connects to it.
    // False when the program is to end without showing the window (aborted).
    bool startUp();
    // The handler the application hands every error that escapes an event handler.
    ApplicationErrorHandler& errorHandler() { return m_errorHandler; }
    // Chooses a session of the current meet as generator 1's primary session, as the
    // operator would (the unattended start's --primary-session); false when the meet has none of
    // that code.
    bool choosePrimarySession(const QString& session);
    // Start, Stop, the pause box and the polling rounds.
    LiveScoreGenerator& liveScores() { return *m_liveScores; }

    // For the tests only: what the window holds and does, reached without its controls.
    bool aborted() const { return m_aborted; }
    SharedState& state() { return m_state; }
    // The open meet database; null before start-up and while the server is being changed.
    Database* database() const;
    // Polling timer and NCAA cycle timer; created stopped, stopped on a lost connection.
    QTimer& pollingTimer() { return m_pollingTimer; }
    QTimer& ncaaTimer() { return m_ncaaTimer; }
    // The meet chosen in dblcboMeets; null when none.
    const MeetRow* currentMeet() const;
    // The event group chosen for generator 1 or 2 (EventDisp1, EventDisp2); null when none.
    const EventGroupRow* eventGroup(int generator) const;
    // Texts of a generator's session drop-downs: primary, then x, y, z.
    QStringList sessionTexts(int generator) const;
    // The display-unit service, and the queueing operations of the screen producers.
    DisplayUnitAttachment& displayUnits() { return *m_displayUnits; }
    // The NCAA screens of Timer4 and the "NCAA Results" menu.
    NcaaScreenCycle& ncaaCycle() { return *m_ncaaCycle; }
    // A window to close before the server is changed ("Manage Servers"); the change is
    // refused while it stays open. Windows destroyed in the meantime are skipped.
    void closeBeforeServerChange(QWidget* window);
    // Reads the event groups again, keeping each generator's choice (after the settings
    // window, before a start).
    void refreshEventGroups();
    // "Manage Servers": another server, or the same one again.
    void manageServers();
    // The results window while it is open.
    ResultsWindow* resultsWindow() const;
    // "Venue Log": the one venue-log window, opened or brought back.
    void showVenueLog();
    VenueLogWindow* venueLogWindow() const;
    // "Spectators' Page...": where phones find the live page and its QR code, modal.
    void showSpectatorPage();

Q_SIGNALS:
    // First step of showing the window after a successful start-up: services start here.
    void windowShown();
    // First step of closing the window: services stop here, queued commands are dropped.
    void windowClosing();
    // Another meet was chosen (also at show time and after a change of server).
    void meetChanged(int meetId);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    QWidget* buildStatusColumn();
    void attachParts();
    void readOptions();
    void openTables();
    void closeTables();
    NcaaOptions ncaaOptions() const;
    GeneratorStatusBox& generatorBox(int generator) const;
    void recordConnection();
    void recordCountdown(const CountdownTimer& countdown, const QString& period);
    QList<SupportDocument> supportDocuments() const;
    // Caption: product version and the server in use. The same text heads the standard
    // error box, as the application title.
    void updateCaption();

    // The operator chose a meet: its default event group for both generators, its sessions.
    void applyChosenMeet();
    void loadSessions();
    void applyEventGroupChoice(int generator);
    void applyDualChoice();
    // "Timer": the countdown window, modal.
    void openCountdown();
    // "Setup": the settings window, modal; then the event groups and the four settings are
    // read again.
    void openSettings();
    // "Results": the one results window, opened or brought back.
    void showResults();

    MainWindowServices m_services;
    UnrecordedEventLog m_unrecorded;
    EventLog& m_log; // the venue log, or m_unrecorded
    SharedState m_state;
    SettingsKey m_kestrovaKey;
    SettingsKey m_lumivaneKey;
    std::unique_ptr<ServerConnection> m_connection;
    ApplicationErrorHandler m_errorHandler;
    MeetTables m_tables;
    QTimer m_pollingTimer;
    QTimer m_ncaaTimer;
    bool m_unattended = false;
    bool m_aborted = false;
    bool m_shown = false;
    QList<QPointer<QWidget>> m_closeBeforeServerChange;
    SteadyClock m_clock;
    SystemWallClock m_wallClock;
    qint64 m_connectingSince = 0; // monotonic clock
    qint64 m_connectingMs = 0;    // the last attempt to connect

    QStandardItemModel* m_sessionRows = nullptr; // dxmemSessions
    MainRibbon* m_ribbon = nullptr;
    GeneratorStatusBox* m_generator1 = nullptr;
    GeneratorStatusBox* m_generator2 = nullptr;
    QCheckBox* m_chkDual = nullptr;
    QCheckBox* m_chkPause = nullptr;
    QLabel* m_grpStatus = nullptr;
    QPushButton* m_btnScoreStart = nullptr;
    QPushButton* m_btnScoreStop = nullptr;
    QCheckBox* m_chkNCAA = nullptr;
    QListWidget* m_lstIP = nullptr;
    QHBoxLayout* m_unitsRow = nullptr;              // lstIP and the "Display units" panel
    ConnectingNotice* m_connectingNotice = nullptr; // a window of its own
    QAction* m_mnuDisplayGraphic = nullptr;
    QAction* m_mnuClearGraphics = nullptr;
    QAction* m_mnuRestartAdCycle = nullptr;
    QAction* m_mnuSynchronizeTeamResults = nullptr;
    QAction* m_mnuNCAABoth = nullptr;
    QAction* m_mnuNCAAEventsOnly = nullptr;
    QAction* m_mnuNCAATeamResultsOnly = nullptr;

    std::unique_ptr<GeneratorRowsView> m_rows;
    LiveScoreGenerator* m_liveScores = nullptr;      // a child of the window
    DisplayUnitAttachment* m_displayUnits = nullptr; // a child of the window
    NcaaScreenCycle* m_ncaaCycle = nullptr;          // a child of the window
    LivePageFeed* m_livePage = nullptr;              // a child of the window
    QPointer<ResultsWindow> m_results;               // a window of its own, freed when closed
    QPointer<VenueLogWindow> m_venueLogWindow;       // a window of its own, freed when closed
};

} // namespace lumivane
