/*
 * Builds the Display Results window and turns what its controls say into request lines for the
 * queue. The choices cascade: the meet selects an event group, the group and sessions decide the
 * levels, and the levels decide the age groups, with the lists reread through m_tables on the way.
 * Adding a line runs validateMeets and validateLine, gathers a ResultSelection, has m_builder make
 * the request body and hands the finished line to m_queue, which also runs the cycle. The controls
 * themselves hold the choices, so the small getters read them afresh and must cope with nothing
 * being chosen.
 */
#include "ui/results/ResultsWindow.h"

#include "core/OperatorMessages.h"
#include "results/RequestText.h"
#include "results/ResultRequestError.h"
#include "ui/results/ResultControls.h"
#include "ui/results/ResultMeetRows.h"
#include "ui/results/ResultQueuePanel.h"
#include "ui/results/TeamOptionsBox.h"
#include "ui/widgets/Accessibility.h"
#include "ui/widgets/CheckedComboBox.h"
#include "ui/widgets/ChoiceListModel.h"
#include "units/DisplayCommands.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lumivane {

using namespace ResultControls;

namespace {

// Caps how many rows the opened event list shows at once, not how many items it can hold.
constexpr int EventRows = 20;

const MessageText DifferentMeetsMessage{QStringLiteral("Validation Error"),
                                        QStringLiteral("Please choose different meets"), MessageIcon::Warning};

bool isUnitId(const QString& text)
{
    // Matches the empty text or exactly two upper-case digits: "" and "F1" pass, "F" and "f1" do
    // not. \z is used because $ would also accept a line break after the digits.
    static const QRegularExpression unitId(QStringLiteral("\\A(|[0-9A-F]{2})\\z"));
    return unitId.match(text).hasMatch();
}

// The values that narrow a list of choices: the checked ones when one or several (not all)
// are checked.
QStringList narrowing(const CheckedItems<QString>& items)
{
    return items.narrows() ? items.values : QStringList();
}

QString levelName(const LevelRow& level)
{
    return level.Level;
}

} // namespace

// The order of the steps matters. The drop-downs are built on the list models, so those come
// first; the connections stand before createData so that choosing the first event group there
// already runs the cascade. With CustomizeWindowHint and only the title hint the frame has no
// close button of its own, which leaves closing to the queue's Close.
ResultsWindow::ResultsWindow(ResultsWindowServices services, std::optional<int> mainMeetId, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_services(services),
      m_tables(services.meet), m_builder(services.messages), m_mainMeetId(mainMeetId)
{
    setObjectName(QStringLiteral("frmResultsGraphic"));
    setWindowTitle(QStringLiteral("Display Results"));
    announceAsWindow(staticMetaObject);

    m_sessions = new ChoiceListModel<QString>([](const QString& session) { return session; }, this);
    m_gymAttend = new ChoiceListModel<AttendingGymRow>([](const AttendingGymRow& gym) { return gym.Short_Name; }, this);
    m_levels = new ChoiceListModel<LevelRow>(levelName, this);
    m_ageGroups = new ChoiceListModel<AgeGroupRecord>([](const AgeGroupRecord& group) { return group.Name; }, this);

    buildControls();
    connectControls();
    createData(mainMeetId);
}

// The search for children is recursive, so it reaches controls nested in the row widgets and
// panels as well as the list models, whose parent is this window.
ResultsWindow::~ResultsWindow()
{
    // The controls and lists go after this window's own members: whatever they signal while
    // they are taken down (a drop-down losing its items) must not reach these handlers.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

void ResultsWindow::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    m_meetRows = new ResultMeetRows;
    layout->addWidget(m_meetRows);
    layout->addWidget(buildSelectionRows());
    m_teamOptions = new TeamOptionsBox(m_services.kestrovaKey.subKey(QStringLiteral("Custom")));
    layout->addWidget(m_teamOptions);
    layout->addWidget(buildScreenOptions());
    // Must come after buildSelectionRows: the list copies the m_btnAddEvent pointer, which is
    // still null before that call.
    m_queue = new ResultQueuePanel({m_services.meet, m_services.commands, m_services.screen}, {m_btnAddEvent});
    layout->addWidget(m_queue, 1);

    // Fixed width; the queue list takes whatever height the window gets.
    setFixedWidth(sizeHint().width());
    setMinimumHeight(sizeHint().height());
}

// The controls are created without a parent; putting them in the grid gives them to the rows
// widget, which the window's layout takes over in turn.
QWidget* ResultsWindow::buildSelectionRows()
{
    m_dblcboEvents = new QComboBox;
    m_dblcboEvents->setObjectName(QStringLiteral("dblcboEvents"));
    m_cboEvents = new QComboBox;
    m_cboEvents->setObjectName(QStringLiteral("cboEvents"));
    m_cboEvents->setMaxVisibleItems(EventRows);
    m_chkcboSession = checkedCombo(QStringLiteral("chkcboSession"), m_sessions);
    m_chkcboLevels = checkedCombo(QStringLiteral("chkcboLevels"), m_levels);
    // Kept as a member, like m_lblGym, because it changes later: eventGroupChanged gives it the
    // group's own word for levels, while applyEnabling greys the gym label with its list.
    m_lblLevel = label(QStringLiteral("Level:"), QStringLiteral("lblLevel"));
    m_chkcboAges = checkedCombo(QStringLiteral("chkcboAges"), m_ageGroups);
    m_chkcboGyms = checkedCombo(QStringLiteral("chkcboGyms"), m_gymAttend);
    m_lblGym = label(QStringLiteral("Gym:"), QStringLiteral("lblGym"));
    m_btnAddEvent = button(QStringLiteral("btnAddEvent"), QStringLiteral("Add Each Event"));

    auto* rows = new QWidget;
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    grid->addWidget(labelControl(label(QStringLiteral("Event Group:")), m_dblcboEvents), 0, 0);
    grid->addWidget(m_dblcboEvents, 0, 1);
    grid->addWidget(labelControl(label(QStringLiteral("Event:")), m_cboEvents), 0, 2);
    grid->addWidget(m_cboEvents, 0, 3);
    grid->addWidget(m_btnAddEvent, 0, 4);
    grid->addWidget(labelControl(label(QStringLiteral("Session:")), m_chkcboSession), 1, 0);
    grid->addWidget(m_chkcboSession, 1, 1);
    grid->addWidget(labelControl(m_lblLevel, m_chkcboLevels), 1, 2);
    grid->addWidget(m_chkcboLevels, 1, 3, 1, 2);
    grid->addWidget(labelControl(label(QStringLiteral("Age Group:")), m_chkcboAges), 2, 0);
    grid->addWidget(m_chkcboAges, 2, 1);
    grid->addWidget(labelControl(m_lblGym, m_chkcboGyms), 2, 2);
    grid->addWidget(m_chkcboGyms, 2, 3, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return rows;
}

QWidget* ResultsWindow::buildScreenOptions()
{
    m_editPlaces = digitsEdit(QStringLiteral("EditPlaces"), 3);
    m_txtID = new QLineEdit;
    m_txtID->setObjectName(QStringLiteral("txtID"));
    m_txtID->setMaxLength(2);
    // Lower case is let in because the textEdited handler turns it into capitals. A single digit
    // must also be accepted, as a step towards two, so validateLine still has to check the length.
    m_txtID->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,2}")), m_txtID));
    m_txtID->setFixedWidth(m_txtID->fontMetrics().horizontalAdvance(QStringLiteral("WWW")) + 12);
    m_editTitle = new QLineEdit;
    m_editTitle->setObjectName(QStringLiteral("EditTitle"));
    m_editTitle->setMaxLength(18);
    m_chkFACannot = checkBox(QStringLiteral("chkFACannot"), QStringLiteral("FA's can't take a place"));
    m_chk2Attempt = checkBox(QStringLiteral("chk2Attempt"), QStringLiteral("Only 2 attempts"));
    m_chkNCAA = checkBox(QStringLiteral("chkNCAA"), QStringLiteral("NCAA Mode"));
    m_chkNCAA->setToolTip(QStringLiteral("NCAA Mode only counts scores for gymnasts whose event flags are checked"));
    m_chkIncExhib = checkBox(QStringLiteral("chkIncExhib"), QStringLiteral("Inc exhib athletes?"));
    // Starts ticked and greyed. applyEnabling later changes only whether it can be used, and
    // selection() reads the tick even while the box is disabled.
    m_chkIncExhib->setChecked(true);
    m_chkIncExhib->setEnabled(false);

    auto* numbers = new QGridLayout;
    numbers->setHorizontalSpacing(6);
    numbers->setVerticalSpacing(2);
    numbers->addWidget(labelControl(label(QStringLiteral("Places to show:")), m_editPlaces), 0, 0);
    numbers->addWidget(m_editPlaces, 0, 1);
    numbers->addWidget(label(QStringLiteral("(0 for all)")), 0, 2);
    numbers->addWidget(labelControl(label(QStringLiteral("Unit ID:")), m_txtID), 1, 0);
    numbers->addWidget(m_txtID, 1, 1);
    numbers->addWidget(label(QStringLiteral("(leave blank for all)")), 1, 2);
    numbers->addWidget(labelControl(label(QStringLiteral("Title:")), m_editTitle), 2, 0);
    numbers->addWidget(m_editTitle, 2, 1, 1, 2);

    auto* checks = new QVBoxLayout;
    checks->setSpacing(2);
    checks->addWidget(m_chkFACannot);
    checks->addWidget(m_chk2Attempt);
    checks->addWidget(m_chkNCAA);
    checks->addWidget(m_chkIncExhib);
    checks->addStretch(1);

    auto* options = new QWidget;
    auto* layout = new QHBoxLayout(options);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addLayout(numbers);
    layout->addLayout(checks);
    return options;
}

void ResultsWindow::connectControls()
{
    connect(m_meetRows, &ResultMeetRows::meet1Chosen, this, &ResultsWindow::meet1Changed);
    // Fires only when the index really changes; meet1Changed makes up for the case where a new
    // meet keeps the same group.
    connect(m_dblcboEvents, &QComboBox::currentIndexChanged, this, &ResultsWindow::eventGroupChanged);
    connect(m_cboEvents, &QComboBox::currentIndexChanged, this, &ResultsWindow::applyEnabling);
    // Master and details: sessions -> levels -> age groups. A change of sessions reads the
    // levels again, whose list then reloads and reports a change of levels; a change of levels
    // sets the age list's lock, then shows the age groups of the level (and session) chosen.
    connect(m_chkcboSession, &CheckedComboBox::selectChange, this, &ResultsWindow::sessionsChanged);
    // Qt calls slots in the order they were connected, so this line has to stay above the next one
    // for the lock to be set before the age groups are reloaded.
    connect(m_chkcboLevels, &CheckedComboBox::selectChange, this, &ResultsWindow::levelsChanged);
    connect(m_chkcboLevels, &CheckedComboBox::selectChange, this, &ResultsWindow::refreshAgeGroups);
    connect(m_teamOptions, &TeamOptionsBox::teamChoiceChanged, this, &ResultsWindow::applyEnabling);
    // Also when the main window's meet ticks it.
    connect(m_chkNCAA, &QCheckBox::toggled, this, &ResultsWindow::applyEnabling);
    // textEdited reports typing but not setText, so the correction does not call this handler
    // again. Typing "f" gives "F" at once.
    connect(m_txtID, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper())
            m_txtID->setText(text.toUpper());
    });
    connect(m_btnAddEvent, &QPushButton::clicked, this, &ResultsWindow::addEachEvent);
    connect(m_queue, &ResultQueuePanel::addClicked, this, &ResultsWindow::add);
    connect(m_queue, &ResultQueuePanel::clearClicked, this, &ResultsWindow::clearUnits);
    connect(m_queue, &ResultQueuePanel::closeClicked, this, &QWidget::close);
    connect(m_queue, &ResultQueuePanel::screenQueued, this, &ResultsWindow::screenQueued);
}

// Fills the window once, at construction. The meets are read first because findMeet searches
// m_meets, and the pointer it returns stays usable here since the list is not filled again.
void ResultsWindow::createData(std::optional<int> mainMeetId)
{
    m_editPlaces->setText(QStringLiteral("0"));
    m_meets = m_tables.meets();
    const ResultMeetRow* mainMeet = findMeet(mainMeetId);
    // Ticking the box already runs applyEnabling while no event group is loaded, which works
    // because eventChoice accepts a missing group.
    m_chkNCAA->setChecked(mainMeet && mainMeet->NCAAMode);
    m_meetRows->showMeets(m_meets, mainMeetId);
    m_eventGroups = m_tables.eventGroups();
    {
        // A drop-down selects its first item by itself when it is filled from empty. Without the
        // blocker that would run the cascade for a group nobody chose; resetting to -1 afterwards
        // makes the real choice below count as a change.
        const QSignalBlocker quiet(m_dblcboEvents);
        for (const ResultEventGroupRow& group : std::as_const(m_eventGroups))
            m_dblcboEvents->addItem(group.Group, group.EventID);
        m_dblcboEvents->setCurrentIndex(-1);
    }
    m_gymAttend->setRows(m_tables.attendingGyms(meet1()));
    m_sessions->setRows(m_tables.sessions(meet1()));
    // With no main meet this looks for group 0. If no group has the ID, findData gives -1, the
    // index does not change and the event list stays empty.
    m_dblcboEvents->setCurrentIndex(m_dblcboEvents->findData(mainMeet ? mainMeet->Def_EventID : 0));
    m_txtID->setText(QStringLiteral("F1"));

    // Only the starting state: levelsChanged works the lock out again whenever the checked levels
    // change.
    if (!mainMeet || !mainMeet->UseAgeDiv) {
        m_chkcboAges->setAllLocked(true);
        m_chkcboAges->setEnabled(false);
    }
    // Needed for the case where no group was found above, since eventGroupChanged, which ends with
    // the same call, has then not run.
    applyEnabling();
}

void ResultsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A window can be shown more than once. Centring it only the first time keeps the place the
    // operator has moved it to.
    if (m_placed)
        return;
    m_placed = true;
    // Subtracting the two centres gives the top left corner: a 600 x 800 window on a free area of
    // 1920 x 1040 at the origin has centres (299, 399) and (959, 519), so it moves to (660, 120).
    if (QScreen* shownOn = screen())
        move(shownOn->availableGeometry().center() - rect().center());
}

// Gives null both for no ID and for an ID that is not in the list, so callers test one thing. The
// pointer leads into m_meets and would dangle if that list were read again.
const ResultMeetRow* ResultsWindow::findMeet(std::optional<int> meetId) const
{
    if (!meetId)
        return nullptr;
    for (const ResultMeetRow& meet : m_meets)
        if (meet.MeetID == *meetId)
            return &meet;
    return nullptr;
}

// Relies on the drop-down's rows and m_eventGroups having the same order, as createData fills
// them. Sorting or filtering one alone would pick the wrong group. Row -1, nothing chosen, gives
// null.
const ResultEventGroupRow* ResultsWindow::chosenGroup() const
{
    const int row = m_dblcboEvents->currentIndex();
    return row < 0 || row >= m_eventGroups.size() ? nullptr : &m_eventGroups.at(row);
}

// No chosen meet becomes 0 for the table queries, so code that must tell the two apart, such as
// validateLine, asks chosenMeet(1) itself.
int ResultsWindow::meet1() const
{
    return m_meetRows->chosenMeet(1).value_or(0);
}

int ResultsWindow::chosenEventGroup() const
{
    const ResultEventGroupRow* group = chosenGroup();
    return group ? group->EventID : 0;
}

CheckedItems<QString> ResultsWindow::chosenSessions() const
{
    return checkedItems(*m_chkcboSession, *m_sessions);
}

CheckedItems<QString> ResultsWindow::chosenLevels() const
{
    return checkedItems(*m_chkcboLevels, *m_levels, levelName);
}

// The state is tested first because constFirst needs a list that is not empty; One guarantees that
// a checked row exists.
std::optional<QString> ResultsWindow::oneSession() const
{
    if (m_chkcboSession->selectionState() != SelectionState::One)
        return std::nullopt;
    return m_sessions->row(m_chkcboSession->checkedRows().constFirst());
}

// Returns the whole row, as refreshAgeGroups needs its Events as well as its Level.
std::optional<LevelRow> ResultsWindow::oneLevel() const
{
    if (m_chkcboLevels->selectionState() != SelectionState::One)
        return std::nullopt;
    return m_levels->row(m_chkcboLevels->checkedRows().constFirst());
}

bool ResultsWindow::showsTeam() const
{
    return ResultChoiceRules::isTeam(eventChoice());
}

// Lets the cascade skip reading team IDs that are not on show. When they come into use later,
// applyEnabling reads them.
bool ResultsWindow::teamIdsShown() const
{
    return m_teamOptions->teamFieldIndex() != TeamOptionsBox::NoTeamField && showsTeam();
}

ResultChoiceRules::EventChoice ResultsWindow::eventChoice() const
{
    ResultChoiceRules::EventChoice choice;
    choice.eventIndex = m_cboEvents->currentIndex();
    // eventGroupChanged puts "AA" and "Team" after the events, hence the 2. Six items mean four
    // events at 0 to 3, "AA" at 4 and "Team" at 5. An empty list would give -2, which qMax turns
    // into 0. Adding another fixed item there means changing this number.
    choice.numEvents = qMax(0, m_cboEvents->count() - 2);
    choice.twoScore = chosenGroup() ? chosenGroup()->TwoScore : 0;
    choice.designation = m_teamOptions->designation();
    choice.teamFieldNone = m_teamOptions->teamFieldIndex() == TeamOptionsBox::NoTeamField;
    choice.ncaaMode = m_chkNCAA->isChecked();
    return choice;
}

void ResultsWindow::syncMeet(int meetId)
{
    // Stored before meet 1 is changed, because levelsChanged, which that change can set off, reads
    // the main meet to decide the age list's lock.
    m_mainMeetId = meetId;
    const ResultMeetRow* meet = findMeet(meetId);
    // NCAA mode follows only the main window's meet. When the operator picks another meet 1,
    // meet1Changed leaves the tick alone.
    m_chkNCAA->setChecked(meet && meet->NCAAMode);
    m_meetRows->chooseMeet1(meetId);
}

void ResultsWindow::meet1Changed()
{
    // A closed window ignores the change, so a later syncMeet does not read the tables again
    // through here.
    if (m_closed)
        return;
    const ResultMeetRow* meet = findMeet(m_meetRows->chosenMeet(1));
    const int group = m_dblcboEvents->findData(meet ? meet->Def_EventID : 0);
    // Setting the index it already has would signal nothing and leave the levels of the previous
    // meet in the list, so the handler is called directly. Otherwise the signal calls it, and
    // calling it here too would do the work twice.
    if (group == m_dblcboEvents->currentIndex())
        eventGroupChanged();
    else
        m_dblcboEvents->setCurrentIndex(group);
    m_sessions->setRows(m_tables.sessions(meet1()));
    m_gymAttend->setRows(m_tables.attendingGyms(meet1()));
}

void ResultsWindow::eventGroupChanged()
{
    refreshLevelList();
    // The event list still holds the previous group's items here; the applyEnabling at the end
    // decides again with the new ones.
    if (teamIdsShown())
        refreshTeamIdList();
    const ResultEventGroupRow* group = chosenGroup();
    const QString levelsCalled = group ? group->Level_Name : QString();
    m_lblLevel->setText(m_eventGroups.isEmpty() ? QStringLiteral("Level:") : levelsCalled + QLatin1Char(':'));
    labelControl(m_lblLevel, m_chkcboLevels);

    // Clearing and refilling would otherwise run applyEnabling on half-filled lists: with one item
    // added, eventChoice would count no events at all. The single call at the end sees the
    // finished list.
    const QSignalBlocker quiet(m_cboEvents);
    m_cboEvents->clear();
    if (group) {
        // The bound keeps the index below MaxEvents whatever count the table holds; a negative
        // count gives no events, just "AA" and "Team".
        for (int event = 0; event < qBound(0, group->NumEvents, MaxEvents); ++event)
            m_cboEvents->addItem(group->EventNames.at(event));
        m_cboEvents->addItem(QStringLiteral("AA"));
        m_cboEvents->addItem(QStringLiteral("Team"));
        m_cboEvents->setCurrentIndex(0);
    }
    applyEnabling();
}

// The meet's age groups of the one chosen level, or that session's own when one session is
// chosen and has groups of its own for the level; none unless exactly one level is chosen.
void ResultsWindow::refreshAgeGroups()
{
    const std::optional<LevelRow> level = oneLevel();
    if (!level) {
        // Emptying the list keeps the groups of a level chosen earlier from being checked for a
        // different one.
        m_ageGroups->setRows({});
        return;
    }
    std::optional<QString> session = oneSession();
    if (session) {
        const int groups = m_tables.sessionAgeGroupCount(meet1(), *session, chosenEventGroup(), level->Level);
        // Dropping the session makes the query below fall back to the meet's own groups for the
        // level.
        if (!ResultChoiceRules::useSessionAgeGroups(SelectionState::One, groups))
            session.reset();
    }
    m_ageGroups->setRows(m_tables.ageGroups(meet1(), level->Events, level->Level, session));
}

void ResultsWindow::sessionsChanged()
{
    refreshLevelList();
    if (teamIdsShown())
        refreshTeamIdList();
}

void ResultsWindow::levelsChanged()
{
    if (teamIdsShown())
        refreshTeamIdList();
    // The main window's meet decides whether age groups are in use, not the meet chosen as meet 1.
    const ResultMeetRow* mainMeet = findMeet(m_mainMeetId);
    const bool locked =
        ResultChoiceRules::ageListLocked(m_chkcboLevels->selectionState(), mainMeet && mainMeet->UseAgeDiv);
    m_chkcboAges->setAllLocked(locked);
    m_chkcboAges->setEnabled(!locked);
}

// The reload reports a change of levels, so calling this from levelsChanged would set the two
// going round in a loop.
void ResultsWindow::refreshLevelList()
{
    m_levels->setRows(m_tables.levels(meet1(), chosenEventGroup(), narrowing(chosenSessions())));
}

void ResultsWindow::refreshTeamIdList()
{
    const int field = m_teamOptions->teamFieldIndex();
    // Without this return the + 1 below would turn the marker for no field into a field number.
    if (field == TeamOptionsBox::NoTeamField)
        return;
    // The options box counts team fields from 0 and the table query from 1, so index 0 asks for
    // field 1. selection() makes the same shift, and the two must agree for the listed IDs to
    // belong to the requested field.
    m_teamOptions->showTeamIds(m_tables.teamIds(field + 1, meet1(), chosenEventGroup(), narrowing(chosenSessions()),
                                                narrowing(chosenLevels())));
}

// Works everything out from the present choices, so it can be called at any time and in any order.
// It switches controls on and off but leaves their ticks and texts as they are.
void ResultsWindow::applyEnabling()
{
    const ResultChoiceRules::Enabled on = ResultChoiceRules::enabled(eventChoice());
    m_teamOptions->applyEnabled(on);
    for (QWidget* control : std::initializer_list<QWidget*>{m_chkFACannot, m_chkcboGyms, m_lblGym})
        control->setEnabled(on.gyms);
    // Covers the moment the operator switches to teams, when the list has not been read for the
    // present meet, sessions and levels.
    if (on.teamIds)
        refreshTeamIdList();
    m_chk2Attempt->setEnabled(on.onlyTwoAttempts);
    m_chkIncExhib->setEnabled(on.includeExhibition);
}

// Also tidies the input: blank number boxes are filled before anything is read, with 0 places
// meaning all. Callers run it before validateLine for that reason.
bool ResultsWindow::validateMeets()
{
    if (m_editPlaces->text().isEmpty())
        m_editPlaces->setText(QStringLiteral("0"));
    m_teamOptions->fillEmptyCounts();
    QList<std::optional<int>> moreMeets;
    // An unused row adds an empty entry instead of being left out, so entry m - 2 belongs to row
    // m. A ticked row with no meet is empty as well and is refused later by validateLine.
    for (int m = 2; m <= ResultMeetRows::Meets; ++m)
        moreMeets << (m_meetRows->isUsed(m) ? m_meetRows->chosenMeet(m) : std::nullopt);
    if (ResultChoiceRules::meetsDiffer(meet1(), moreMeets))
        return true;
    m_services.messages.showMessage(DifferentMeetsMessage);
    return false;
}

// What the request line itself must be able to hold: a bracket in the title would shift
// every later field, and the units answer only to two hexadecimal digits.
bool ResultsWindow::validateLine()
{
    // Returns false so that a check can report and leave in one statement; the operator sees one
    // message at a time, for the first check that fails.
    const auto refuse = [this](const QString& text) {
        m_services.messages.showMessage({QStringLiteral("Validation Error"), text, MessageIcon::Warning});
        return false;
    };
    if (!m_meetRows->chosenMeet(1) || m_dblcboEvents->currentIndex() < 0 || m_cboEvents->currentIndex() < 0)
        return refuse(QStringLiteral("Please choose a meet, an event group and an event"));
    for (int m = 2; m <= ResultMeetRows::Meets; ++m)
        if (m_meetRows->isUsed(m) && !m_meetRows->chosenMeet(m))
            return refuse(QStringLiteral("Please choose meet #%1 or untick it").arg(m));
    // Catches what the box's validator lets through as unfinished, such as a lone "F".
    if (!isUnitId(m_txtID->text()))
        return refuse(QStringLiteral("The unit ID must be two hexadecimal characters (0-9, A-F), or blank for "
                                     "every unit"));
    if (m_editTitle->text().contains(QLatin1Char('[')) || m_editTitle->text().contains(QLatin1Char(']')))
        return refuse(QStringLiteral("The title cannot contain \"[\" or \"]\""));
    return true;
}

// Takes a snapshot of the controls for the request builder. It expects validateMeets and
// validateLine to have passed; the fallbacks to 0 and to an empty row only keep it defined when
// something is missing.
ResultSelection ResultsWindow::selection()
{
    ResultSelection chosen;
    chosen.meet1 = {meet1(), m_meetRows->percent(1)};
    // Row 2 goes to entry 0, row 3 to entry 1. Rows that are not ticked leave their entry as it
    // was constructed.
    for (int m = 2; m <= ResultMeetRows::Meets; ++m)
        if (m_meetRows->isUsed(m))
            chosen.moreMeets[m - 2] = SelectedMeet{m_meetRows->chosenMeet(m).value_or(0), m_meetRows->percent(m)};
    if (const ResultMeetRow* meet = findMeet(m_meetRows->chosenMeet(1))) {
        chosen.meet1ScoreMethod = meet->ScoreMethod;
        chosen.meet1InternationalStyle = meet->InternationalStyle;
    }
    if (const ResultEventGroupRow* group = chosenGroup()) {
        chosen.eventGroup = group->EventID;
        chosen.twoScore = group->TwoScore;
        chosen.numEvents = group->NumEvents;
    }

    const ResultChoiceRules::EventChoice event = eventChoice();
    // The team test comes first and decides alone; only then is all-around considered, and what
    // remains is a single event.
    chosen.choice = ResultChoiceRules::isTeam(event)        ? ResultSelection::Choice::Team
                    : ResultChoiceRules::isAllAround(event) ? ResultSelection::Choice::AllAround
                                                            : ResultSelection::Choice::Event;
    chosen.eventIndex = event.eventIndex;
    chosen.eventName = m_cboEvents->currentText();

    chosen.levels = chosenLevels();
    chosen.gyms = checkedItems(*m_chkcboGyms, *m_gymAttend, [](const AttendingGymRow& gym) { return gym.GymID; });
    chosen.sessions = chosenSessions();
    chosen.ageGroups = checkedItems(*m_chkcboAges, *m_ageGroups);
    // The date is read only when the age groups really narrow the result. Groups are listed only
    // for exactly one checked level, so oneLevel() has a value in that case.
    if (chosen.ageGroups.narrows())
        chosen.ageDate =
            m_tables.ageDate(chosen.eventGroup, oneLevel().value_or(LevelRow()).Level, chosen.meet1.meetId);

    chosen.places = m_editPlaces->text().toInt();
    chosen.faCannotPlace = m_chkFACannot->isChecked();
    chosen.ncaaMode = m_chkNCAA->isChecked();
    chosen.onlyTwoAttempts = m_chk2Attempt->isChecked();
    chosen.includeExhibition = m_chkIncExhib->isChecked();

    chosen.scoresToCount = m_teamOptions->scoresToCount();
    // A plain cast from the option's number, so the order of the choices in TeamOptionsBox has to
    // match the values of the Designation enum.
    chosen.designation = TeamRankingRequest::Designation(m_teamOptions->designation());
    const int field = m_teamOptions->teamFieldIndex();
    chosen.teamField = field == TeamOptionsBox::NoTeamField ? TeamRankingRequest::NoTeamField : field + 1;
    // Without a team field, or when the box gives no team IDs, teamIds keeps its default.
    if (chosen.teamField != TeamRankingRequest::NoTeamField)
        if (const std::optional<CheckedItems<QString>> teamIds = m_teamOptions->chosenTeamIds())
            chosen.teamIds = *teamIds;
    chosen.allAroundCount = m_teamOptions->allAroundCount();
    return chosen;
}

// Builds one line from the present choices and appends it only after the builder has succeeded, so
// a refused request leaves the queue unchanged. Only ResultRequestError is turned into a message
// and false; other exceptions pass on to the caller.
bool ResultsWindow::addLine()
{
    QString body;
    try {
        const ResultSelection chosen = selection();
        body = chosen.choice == ResultSelection::Choice::Team ? m_builder.buildTeamRequest(chosen)
                                                              : m_builder.buildEventRequest(chosen);
    } catch (const ResultRequestError& error) {
        m_services.messages.showMessage({QStringLiteral("Validation Error"), error.message(), MessageIcon::Warning});
        return false;
    }
    m_queue->appendLine(requestLine(m_txtID->text(), m_editTitle->text(), body));
    return true;
}

void ResultsWindow::add()
{
    if (!validateMeets() || !validateLine())
        return;
    addLine();
    // appendLine keeps earlier lines selected, so one selected line can become two, and Up and
    // Down must then be switched off.
    m_queue->updateMoveButtons();
}

// Goes through the event list itself, "AA" and "Team" included: a group with four events queues
// six lines.
void ResultsWindow::addEachEvent()
{
    if (!validateMeets() || !validateLine())
        return;
    const int remembered = m_cboEvents->currentIndex();
    for (int item = 0; item < m_cboEvents->count(); ++item) {
        // The choice is made in the control because addLine reads it from there. The change also
        // runs applyEnabling, so the team options and the team ID list are up to date before the
        // "Team" line is built.
        m_cboEvents->setCurrentIndex(item);
        // Stops at the first refused request, so the operator gets one message and not one for
        // each event. Lines already queued stay.
        if (!addLine())
            break;
    }
    // Reached after a refusal too, so the operator's own event comes back either way.
    m_cboEvents->setCurrentIndex(remembered);
    m_queue->updateMoveButtons();
}

void ResultsWindow::showNextScreen()
{
    m_queue->showNextScreen();
}

QTimer& ResultsWindow::cycleTimer()
{
    return m_queue->cycleTimer();
}

bool ResultsWindow::isRunning() const
{
    return m_queue->isRunning();
}

// Uses the unit ID in the box at this moment, not the units named in the queued lines; a blank box
// stands for every unit.
void ResultsWindow::clearUnits()
{
    m_services.commands.queueClear(m_txtID->text());
    Q_EMIT unitsCleared(m_txtID->text());
}

// Closing clears the units and stops the timer, so no further tick puts a screen back on them.
// m_closed is never reset here, so the window stays cut off from changes of meet even if the
// object lives on.
void ResultsWindow::closeEvent(QCloseEvent* event)
{
    clearUnits();
    m_closed = true;
    m_queue->cycleTimer().stop();
    event->accept();
}

} // namespace lumivane
