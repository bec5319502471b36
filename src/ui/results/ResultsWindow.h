#pragma once

#include "core/SettingsKey.h"
#include "results/ResultChoiceRules.h"
#include "results/ResultChoiceTables.h"
#include "results/ResultRequestBuilder.h"
#include "results/ResultSelection.h"

#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace lumivane {

class CheckedComboBox;
class Database;
class DisplayCommands;
class OperatorMessages;
template <typename Row>
class ChoiceListModel;
class ResultMeetRows;
class ResultQueuePanel;
class TeamOptionsBox;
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
// units one by one, round and round until Stop. The window keeps the choices, how they
// follow each other and the selection they make; the meets, the team options and the queue
// with its cycle are parts of their own (ResultMeetRows, TeamOptionsBox, ResultQueuePanel).
// The choices and the computation are the results core's; the window reads its controls,
// calls the core and shows the outcome.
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
    QTimer& cycleTimer();
    bool isRunning() const;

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
    QWidget* buildSelectionRows();
    QWidget* buildScreenOptions();
    void connectControls();
    void createData(std::optional<int> mainMeetId);

    // The cascade of the choices.
    void meet1Changed();
    void eventGroupChanged();
    void sessionsChanged();
    void levelsChanged();
    void refreshAgeGroups();
    void refreshLevelList();
    void refreshTeamIdList();
    void applyEnabling();

    // Queueing.
    bool validateMeets();
    bool validateLine();
    bool addLine();
    void add();
    void addEachEvent();
    void clearUnits();

    ResultSelection selection();
    ResultChoiceRules::EventChoice eventChoice() const;
    int meet1() const;
    const ResultMeetRow* findMeet(std::optional<int> meetId) const;
    // The event group chosen in dblcboEvents; null when none.
    const ResultEventGroupRow* chosenGroup() const;
    int chosenEventGroup() const;
    CheckedItems<QString> chosenSessions() const;
    CheckedItems<QString> chosenLevels() const;
    // The one session or level checked; none when several or none are.
    std::optional<QString> oneSession() const;
    std::optional<LevelRow> oneLevel() const;
    bool showsTeam() const;
    bool teamIdsShown() const;

    ResultsWindowServices m_services;
    ResultChoiceTables m_tables;
    ResultRequestBuilder m_builder;
    bool m_closed = false; // closed: it follows the main window's meet no more
    bool m_placed = false; // centred on the screen when first shown
    std::optional<int> m_mainMeetId;

    QList<ResultMeetRow> m_meets;
    QList<ResultEventGroupRow> m_eventGroups;
    ChoiceListModel<QString>* m_sessions = nullptr;
    ChoiceListModel<AttendingGymRow>* m_gymAttend = nullptr;
    ChoiceListModel<LevelRow>* m_levels = nullptr;
    ChoiceListModel<AgeGroupRecord>* m_ageGroups = nullptr; // AgeGrp, or SessAgeGrp of the one session

    ResultMeetRows* m_meetRows = nullptr;
    QComboBox* m_dblcboEvents = nullptr;
    QComboBox* m_cboEvents = nullptr;
    CheckedComboBox* m_chkcboSession = nullptr;
    CheckedComboBox* m_chkcboLevels = nullptr;
    QLabel* m_lblLevel = nullptr;
    CheckedComboBox* m_chkcboAges = nullptr;
    CheckedComboBox* m_chkcboGyms = nullptr;
    QLabel* m_lblGym = nullptr;
    QPushButton* m_btnAddEvent = nullptr;
    TeamOptionsBox* m_teamOptions = nullptr;
    QLineEdit* m_editPlaces = nullptr;
    QLineEdit* m_txtID = nullptr;
    QLineEdit* m_editTitle = nullptr;
    QCheckBox* m_chkFACannot = nullptr;
    QCheckBox* m_chk2Attempt = nullptr;
    QCheckBox* m_chkNCAA = nullptr;
    QCheckBox* m_chkIncExhib = nullptr;
    ResultQueuePanel* m_queue = nullptr;
};

} // namespace lumivane
