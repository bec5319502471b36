#pragma once

#include "app/ApplicationErrorHandler.h"
#include "app/LumivaneOptions.h"
#include "app/MonotonicClock.h"
#include "app/MeetTables.h"
#include "app/RegistryKey.h"
#include "app/SharedState.h"
#include "db/ServerConnection.h"
#include "units/DisplayUnitServiceConfig.h"
#include "generator/GeneratorControl.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStandardItemModel;
class QToolButton;

namespace lumivane {

class DisplayUnitAttachment;
class GeneratorStatusBox;
class LiveScoreGenerator;
class OperatorMessages;
class ProgramRestart;
class ServerChooser;

// What the main window asks of the operator and of the system; tests put scripted ones here.
struct MainWindowServices {
    OperatorMessages& messages;
    ServerChooser& serverChooser;
    ProgramRestart& restart;
    MeetDatabaseAlias alias = {};
    // Where the display-unit service listens; empty: the ports of the settings on every
    // network interface.
    std::optional<DisplayUnitServiceConfig> unitService = {};
};

// The main window and composition root: it owns the shared state, the settings keys, the
// connection to the meet database and the timers, and hands them to the parts that plug
// into it. The live-score generator and the display-unit service attach to its signals
// and controls; the window itself only selects meets, event groups and sessions.
class TfrmLVMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int Timer1Interval = 4000;

    explicit TfrmLVMain(MainWindowServices services, QWidget* parent = nullptr);
    ~TfrmLVMain() override;

    // Start-up: reads the settings, has a server chosen when none is set, connects to it.
    // False when the program is to end without showing the window (Aborted).
    bool FormCreate();
    bool Aborted() const { return m_aborted; }
    // Caption: product version and the server in use. The same text heads the standard
    // error box, as the application title.
    void UpdateCaption();

    // --- for the parts that plug in ---
    SharedState& state() { return m_state; }
    // The open meet database; null before start-up and while the server is being changed.
    Database* database() const;
    ApplicationErrorHandler& errorHandler() { return m_errorHandler; }
    OperatorMessages& messages() { return m_services.messages; }
    RegistryKey& KestrovaKey() { return m_kestrovaKey; }
    RegistryKey& LumivaneKey() { return m_lumivaneKey; }
    // Polling timer (4000 ms) and NCAA cycle timer; created stopped, stopped on a lost
    // connection.
    QTimer& Timer1() { return m_timer1; }
    QTimer& Timer4() { return m_timer4; }
    // The meet chosen in dblcboMeets; null when none.
    const MeetRow* currentMeet() const;
    // The event group chosen for generator 1 or 2 (EventDisp1, EventDisp2); null when none.
    const EventGroupRow* eventGroup(int generator) const;
    // Texts of a generator's session drop-downs: primary, then x, y, z.
    QStringList sessionTexts(int generator) const;
    GeneratorStatusBox& generatorBox(int generator) const;
    // The display-unit service, and the queueing operations of the screen producers.
    DisplayUnitAttachment& displayUnits() { return *m_displayUnits; }
    void ClearGeneratorBoxes(int generator);
    void showGeneratorStatus(GeneratorState status);
    // Start, Stop, the pause box and the polling rounds.
    LiveScoreGenerator& liveScores() { return *m_liveScores; }
    // A window to close before the server is changed ("Manage Servers"); the change is
    // refused while it stays open. Windows destroyed in the meantime are skipped.
    void closeBeforeServerChange(QWidget* window);
    // Reads the event groups again, keeping each generator's choice (after the settings
    // window, before a start).
    void refreshEventGroups();

    // --- event handlers ---
    void dblcboMeetsChange();
    void LoadSessionList();
    void dblcboEventChange(int generator);
    void chkDualClick();
    void dxbtnLocateServerClick();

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void buildRibbon();
    QWidget* buildStatusColumn();
    void readOptions();
    void openTables();
    void closeTables();
    void selectLastMeet();
    NcaaOptions ncaaOptions() const;

    MainWindowServices m_services;
    SharedState m_state;
    RegistryKey m_kestrovaKey;
    RegistryKey m_lumivaneKey;
    std::unique_ptr<ServerConnection> m_connection;
    ApplicationErrorHandler m_errorHandler;
    MeetTables m_tables;
    QTimer m_timer1;
    QTimer m_timer4;
    bool m_aborted = false;
    bool m_shown = false;
    QList<QPointer<QWidget>> m_closeBeforeServerChange;
    std::unique_ptr<DisplayUnitAttachment> m_displayUnits;
    SteadyClock m_clock;

    QStandardItemModel* m_dxmemSessions = nullptr;
    QComboBox* m_dblcboMeets = nullptr;
    GeneratorStatusBox* m_generator1 = nullptr;
    GeneratorStatusBox* m_generator2 = nullptr;
    QCheckBox* m_chkDual = nullptr;
    QCheckBox* m_chkPause = nullptr;
    QLabel* m_grpStatus = nullptr;
    QPushButton* m_btnScoreStart = nullptr;
    QPushButton* m_btnScoreStop = nullptr;
    QCheckBox* m_chkNCAA = nullptr;
    QListWidget* m_lstIP = nullptr;
    QAction* m_mnuSynchronizeTeamResults = nullptr;
    QAction* m_mnuNCAABoth = nullptr;
    QAction* m_mnuNCAAEventsOnly = nullptr;
    QAction* m_mnuNCAATeamResultsOnly = nullptr;
    LiveScoreGenerator* m_liveScores = nullptr; // a child of the window
};

} // namespace lumivane
