#pragma once

#include "core/SettingsKey.h"
#include "results/ResultChoiceRules.h"
#include "results/ResultChoiceTables.h"
#include "results/ResultComputation.h"
#include "results/ResultRequestBuilder.h"
#include "results/ResultScreenCycle.h"
#include "results/ResultSelection.h"

#include <QTimer>
#include <QWidget>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace lumivane {

class CheckedComboBox;
class Database;
class DisplayCommands;
class OperatorMessages;
class RecordListModel;
struct ResultsScreen;

// What the results window reads, writes and asks through.
struct ResultsWindowServices {
    Database& meet;             // the meet database, only read
    OperatorMessages& messages; // validation and age-group messages
    DisplayCommands& commands;  // queues the screens (1022) and the clear command (1007)
    ResultsScreen& screen;      // the results screen the display units read when polled
    SettingsKey kestrovaKey;    // the team options live in its section "Custom"
};

// "Display Results": the operator composes result screens (meets, event group, event,
// all-around or teams, sessions, levels, age groups, gyms, team IDs, places, title, unit),
// queues each as a result request line, and Start shows the queue's screens on the display
// units one by one, round and round until Stop. The choices and the computation are the
// results core's; this window reads its controls, calls the core and shows the outcome.
class ResultsWindow : public QWidget {
    Q_OBJECT
public:
    // `mainMeetId`: the main window's meet, shown first; none when it has none.
    ResultsWindow(ResultsWindowServices services, std::optional<int> mainMeetId, QWidget* parent = nullptr);
    ~ResultsWindow() override;

    // The main window's meet changed: show it as meet 1, with its NCAA mode.
    void syncMeet(int meetId);
    // One screen of the cycle (the Timer1 tick). An error computing the request stops the
    // cycle with the window still running and passes on to the application's handler.
    void showNextScreen();
    // The cycle's timer, stopped by the main window when the server connection is lost.
    QTimer& cycleTimer() { return m_timer1; }
    bool isRunning() const { return m_running; }

Q_SIGNALS:
    // A result screen of `request` was queued for `unitId` (empty: every unit).
    void screenQueued(const QString& request, const ResultsScreen& screen, const QString& unitId);
    // The clear command was queued for `unitId` ("Clear", or the window closing).
    void unitsCleared(const QString& unitId);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    QWidget* buildMeetRows();
    QWidget* buildSelectionRows();
    QWidget* buildTeamOptions();
    QWidget* buildQueueRows();
    void connectControls();
    void createData(std::optional<int> mainMeetId);

    // The cascade of the choices.
    void meet1Changed();
    void eventGroupChanged();
    void sessionsChanged();
    void levelsChanged();
    void chooseAgeSource();
    void refreshAgeGroups();
    void refreshMeetAgeGroups();
    void refreshSessionAgeGroups();
    void refreshLevelList();
    void refreshTeamIdList();
    void reloadUnlessBusy(CheckedComboBox* combo);
    void reloadAgesFrom(const RecordListModel* source);
    void applyEnabling();
    void designationClicked();
    void teamFieldClicked();
    void chainMeet(int meet, bool ticked);

    // The queue.
    bool validateMeets();
    bool validateLine();
    bool addLine();
    void add();
    void addEachEvent();
    void removeLines();
    void moveLine(int step);
    void updateMoveButtons();
    void start();
    void stop();
    void clearUnits();

    ResultSelection selection();
    ResultChoiceRules::EventChoice eventChoice() const;
    std::optional<int> chosenMeet(int meet) const;
    int chosenEventGroup() const;
    QVariant meetValue(std::optional<int> meetId, const QString& column) const;
    QVariant eventGroupValue(const QString& column) const;
    bool showsTeam() const;
    int designation() const;
    int teamFieldIndex() const;

    ResultsWindowServices m_services;
    SettingsKey m_custom;
    ResultChoiceTables m_tables;
    ResultComputation m_computation;
    ResultRequestBuilder m_builder;
    ResultScreenCycle m_cycle;
    QTimer m_timer1;
    bool m_busy = true;
    bool m_running = false;
    bool m_placed = false; // centred on the screen when first shown
    bool m_sessionAgeSource = false;
    std::optional<int> m_mainMeetId;

    RecordListModel* m_meets = nullptr;
    RecordListModel* m_events = nullptr;
    RecordListModel* m_sessions = nullptr;
    RecordListModel* m_gymAttend = nullptr;
    RecordListModel* m_levels = nullptr;
    RecordListModel* m_ageGrp = nullptr;
    RecordListModel* m_sessAgeGrp = nullptr;
    RecordListModel* m_teamIds = nullptr;

    QComboBox* m_dblcboMeet[4] = {};
    QSpinBox* m_editPct[4] = {};
    QCheckBox* m_chkMeet[4] = {}; // [0] unused: meet 1 is always used
    QComboBox* m_dblcboEvents = nullptr;
    QComboBox* m_cboEvents = nullptr;
    CheckedComboBox* m_chkcboSession = nullptr;
    CheckedComboBox* m_chkcboLevels = nullptr;
    QLabel* m_lblLevel = nullptr;
    CheckedComboBox* m_chkcboAges = nullptr;
    CheckedComboBox* m_chkcboGyms = nullptr;
    QLabel* m_lblGym = nullptr;
    QPushButton* m_btnAddEvent = nullptr;
    QGroupBox* m_rgrpDesignate = nullptr;
    QButtonGroup* m_designate = nullptr;
    QGroupBox* m_rgrpTeam = nullptr;
    QButtonGroup* m_team = nullptr;
    CheckedComboBox* m_chkcboTeamID = nullptr;
    QLabel* m_lblSpecific = nullptr;
    QLabel* m_lblIdToUse = nullptr;
    QLineEdit* m_editAA = nullptr;
    QLabel* m_lblAllAA = nullptr;
    QLineEdit* m_editCount = nullptr;
    QLabel* m_lblCount = nullptr;
    QLabel* m_lblAllCount = nullptr;
    QLineEdit* m_editPlaces = nullptr;
    QLineEdit* m_txtID = nullptr;
    QLineEdit* m_editTitle = nullptr;
    QCheckBox* m_chkFACannot = nullptr;
    QCheckBox* m_chk2Attempt = nullptr;
    QCheckBox* m_chkNCAA = nullptr;
    QCheckBox* m_chkIncExhib = nullptr;
    QPushButton* m_btnAdd = nullptr;
    QPushButton* m_btnRemove = nullptr;
    QToolButton* m_sbtnUp = nullptr;
    QToolButton* m_sbtnDown = nullptr;
    QListWidget* m_lstQueue = nullptr;
    QSpinBox* m_spinTime = nullptr;
    QPushButton* m_btnStart = nullptr;
    QPushButton* m_btnStop = nullptr;
    QPushButton* m_btnClear = nullptr;
    QPushButton* m_btnClose = nullptr;
};

} // namespace lumivane
