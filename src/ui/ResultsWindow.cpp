/*
 * Lets the operator compose result requests, collect them as text lines in a queue and show them
 * in turn on the scoreboard units. The lists feed each other: meet 1 sets the event group, which
 * reloads the levels, which in turn reload the age groups; signal blockers and m_busy hold back
 * reactions to half-filled lists. Adding a line validates the input, gathers a ResultSelection and
 * has m_builder turn it into text. While running, each m_timer1 tick lets m_cycle fill the shared
 * screen, and only then is the display command queued. Editing the queue is disabled meanwhile.
 */
#include "ui/ResultsWindow.h"

#include "core/OperatorMessages.h"
#include "results/RequestFields.h"
#include "results/RequestText.h"
#include "results/ResultRequestError.h"
#include "ui/Accessibility.h"
#include "ui/CheckedComboBox.h"
#include "ui/RecordListModel.h"
#include "units/DisplayCommands.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumivane {

namespace {

constexpr int MeetRows = 20;
constexpr int EventRows = 20;
// The buttons before it, 0 to 2, stand for the columns Team1 to Team3, so a column's number is the
// button's index plus 1.
constexpr int TeamNone = 3; // "None" in "Team ID to use"

const MessageText DifferentMeetsMessage{QStringLiteral("Validation Error"),
                                        QStringLiteral("Please choose different meets"), MessageIcon::Warning};

QLabel* label(const QString& text, const QString& objectName = {})
{
    auto* shown = new QLabel(text);
    if (!objectName.isEmpty())
        shown->setObjectName(objectName);
    return shown;
}

// The pattern also accepts an empty text, so a field can be left blank; validateMeets replaces
// that by 0 before a line is built. With digits = 2 the operator can type 0 to 99, and no sign.
QLineEdit* digitsEdit(const QString& objectName, int digits)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setMaxLength(digits);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), edit));
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    return edit;
}

QSpinBox* spin(const QString& objectName, int minimum, int maximum, int value)
{
    auto* box = new QSpinBox;
    box->setObjectName(objectName);
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

QPushButton* button(const QString& objectName, const QString& caption)
{
    auto* pushed = new QPushButton(caption);
    pushed->setObjectName(objectName);
    return pushed;
}

QCheckBox* checkBox(const QString& objectName, const QString& caption)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(objectName);
    return box;
}

CheckedComboBox* checkedCombo(const QString& objectName, RecordListModel* records, const QString& dataField)
{
    auto* combo = new CheckedComboBox;
    combo->setObjectName(objectName);
    combo->setRecords(records);
    combo->setDataField(dataField);
    return combo;
}

// Each button's id is its position in items. Those ids are stored as settings and compared with
// constants such as TeamNone, so reordering the items changes what a stored number means. The
// group belongs to the box and is handed back through the reference.
QGroupBox* radioGroup(const QString& objectName, const QString& caption, const QStringList& items, int columns,
                      QButtonGroup*& group)
{
    auto* box = new QGroupBox(caption);
    box->setObjectName(objectName);
    group = new QButtonGroup(box);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(0);
    // Rounds up, so that a last, shorter column still fits. Four items in two columns give (4 + 1)
    // / 2 = 2 rows; the items run down each column, so item 2 lands at row 0, column 1.
    const int rows = int((items.size() + columns - 1) / columns);
    for (int i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items.at(i));
        group->addButton(radio, i);
        grid->addWidget(radio, i % rows, i / rows);
    }
    return box;
}

// An id without a button changes nothing. Checking a button this way does not raise idClicked, so
// a caller that also wants the setting stored or the controls updated must do that itself.
void checkButton(QButtonGroup* group, int id)
{
    if (QAbstractButton* chosen = group->button(id))
        chosen->setChecked(true);
}

// The values of a checked drop-down that narrow a result: the chosen ones when one or several
// (not all) are checked.
CheckedItems<QString> checkedTexts(CheckedComboBox* combo, const QString& column)
{
    // The values stay empty both when everything and when nothing is checked; the separate all
    // flag tells these two apart.
    CheckedItems<QString> items;
    items.all = combo->selectionState() == SelectionState::All;
    if (combo->selectionState() == SelectionState::One || combo->selectionState() == SelectionState::Several)
        for (const QVariant& value : combo->checkedValues(column))
            items.values << value.toString();
    return items;
}

// An empty result means that the choice does not narrow anything. The queries for levels and team
// IDs receive it as their filter.
QStringList narrowingTexts(CheckedComboBox* combo, const QString& column)
{
    const CheckedItems<QString> items = checkedTexts(combo, column);
    return items.narrows() ? items.values : QStringList();
}

// Each item carries its MeetID as data, which chosenMeet reads back. Signals are blocked because
// clearing and refilling moves the current index, and for meet 1 that would start meet1Changed on
// an incomplete list.
void fillMeetList(QComboBox* list, const RecordListModel& meets)
{
    const QSignalBlocker quiet(list);
    list->clear();
    for (int row = 0; row < meets.rowCount(); ++row)
        list->addItem(meets.value(row, QStringLiteral("Name")).toString(), meets.value(row, QStringLiteral("MeetID")));
    // Adding the first item to an empty drop-down selects it, so the selection is taken back here.
    list->setCurrentIndex(-1);
}

// Accepts an empty text or exactly two upper-case hexadecimal digits: "F1" passes, "F" and "f1" do
// not. The anchors cover the whole text, so a trailing line break fails as well.
bool isUnitId(const QString& text)
{
    static const QRegularExpression unitId(QStringLiteral("\\A(|[0-9A-F]{2})\\z"));
    return unitId.match(text).hasMatch();
}

} // namespace

ResultsWindow::ResultsWindow(ResultsWindowServices services, std::optional<int> mainMeetId, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_services(services),
      m_custom(services.kestrovaKey.subKey(QStringLiteral("Custom"))), m_tables(services.meet),
      m_computation(services.meet), m_builder(services.messages), m_cycle([this](const QString& request) {
          m_computation.computeRows(request);
          return m_computation.rows();
      }),
      m_mainMeetId(mainMeetId)
{
    setObjectName(QStringLiteral("frmResultsGraphic"));
    setWindowTitle(QStringLiteral("Display Results"));
    announceAsWindow(staticMetaObject);
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setSingleShot(false);

    // The models must exist before buildControls, which hands them to the drop-downs, and before
    // connectControls, which listens to them. As children of the window they are deleted with it.
    m_meets = new RecordListModel(this);
    m_events = new RecordListModel(this);
    m_sessions = new RecordListModel(this);
    m_gymAttend = new RecordListModel(this);
    m_levels = new RecordListModel(this);
    m_ageGrp = new RecordListModel(this);
    m_sessAgeGrp = new RecordListModel(this);
    m_teamIds = new RecordListModel(this);

    buildControls();
    connectControls();
    // Comes last because it relies on the connections: choosing the default event group in there
    // has to reach eventGroupChanged.
    createData(mainMeetId);
}

ResultsWindow::~ResultsWindow()
{
    // The controls and lists go after this window's own members: whatever they signal while
    // they are taken down (a drop-down losing its items) must not reach these handlers.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

// The helpers return widgets without a parent; adding them to the layout makes this window their
// owner.
void ResultsWindow::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(buildMeetRows());
    layout->addWidget(buildSelectionRows());
    layout->addWidget(buildTeamOptions());
    layout->addWidget(buildQueueRows(), 1);

    // Fixed width; the queue list takes whatever height the window gets.
    setFixedWidth(sizeHint().width());
    setMinimumHeight(sizeHint().height());
}

// The arrays count from 0 while names and captions count from 1, so m_dblcboMeet[0] is
// "dblcboMeet1". Meet 1 is always part of a request and gets no check box, which is why loops over
// m_chkMeet start at index 1.
QWidget* ResultsWindow::buildMeetRows()
{
    auto* rows = new QWidget;
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    for (int m = 0; m < 4; ++m) {
        const int number = m + 1;
        m_dblcboMeet[m] = new QComboBox;
        m_dblcboMeet[m]->setObjectName(QStringLiteral("dblcboMeet%1").arg(number));
        m_dblcboMeet[m]->setMaxVisibleItems(MeetRows);
        m_dblcboMeet[m]->setMinimumWidth(260);
        m_editPct[m] = spin(QStringLiteral("EditPct%1").arg(number), 1, 100, 100);
        m_editPct[m]->setSuffix(QStringLiteral(" %"));
        nameControl(m_editPct[m], QStringLiteral("Meet #%1 percentage").arg(number));
        if (m == 0) {
            grid->addWidget(labelControl(label(QStringLiteral("Meet #1")), m_dblcboMeet[m]), 0, 0);
        } else {
            nameControl(m_dblcboMeet[m], QStringLiteral("Meet #%1").arg(number));
            m_chkMeet[m] = checkBox(QStringLiteral("chkMeet%1").arg(number), QStringLiteral("Meet #%1").arg(number));
            // At first only meet 2 can be ticked; chainMeet opens each further meet once the one
            // before it is ticked.
            m_chkMeet[m]->setEnabled(m == 1);
            m_dblcboMeet[m]->setEnabled(false);
            m_editPct[m]->setEnabled(false);
            grid->addWidget(m_chkMeet[m], m, 0);
        }
        grid->addWidget(m_dblcboMeet[m], m, 1);
        grid->addWidget(m_editPct[m], m, 2);
    }
    grid->setColumnStretch(1, 1);
    return rows;
}

QWidget* ResultsWindow::buildSelectionRows()
{
    m_dblcboEvents = new QComboBox;
    m_dblcboEvents->setObjectName(QStringLiteral("dblcboEvents"));
    m_cboEvents = new QComboBox;
    m_cboEvents->setObjectName(QStringLiteral("cboEvents"));
    m_cboEvents->setMaxVisibleItems(EventRows);
    m_chkcboSession = checkedCombo(QStringLiteral("chkcboSession"), m_sessions, QStringLiteral("Session"));
    m_chkcboLevels = checkedCombo(QStringLiteral("chkcboLevels"), m_levels, QStringLiteral("Level"));
    m_lblLevel = label(QStringLiteral("Level:"), QStringLiteral("lblLevel"));
    m_chkcboAges = checkedCombo(QStringLiteral("chkcboAges"), m_ageGrp, QStringLiteral("Name"));
    // The list shows short names, but selection() asks the same records for GymID, so the records
    // need both columns.
    m_chkcboGyms = checkedCombo(QStringLiteral("chkcboGyms"), m_gymAttend, QStringLiteral("Short_Name"));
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

QWidget* ResultsWindow::buildTeamOptions()
{
    // The order must match TeamRankingRequest::Designation (by gym 0, by ID 1, by AA 2), because
    // selection() casts the button's id straight to that type.
    m_rgrpDesignate =
        radioGroup(QStringLiteral("rgrpDesignate"), QStringLiteral("Designate Teams"),
                   {QStringLiteral("by Gym"), QStringLiteral("by ID"), QStringLiteral("by AA")}, 1, m_designate);
    m_rgrpTeam = radioGroup(
        QStringLiteral("rgrpTeam"), QStringLiteral("Team ID to use"),
        {QStringLiteral("Team1"), QStringLiteral("Team2"), QStringLiteral("Team3"), QStringLiteral("None")}, 2, m_team);
    // Starts without a column: which of Team1 to Team3 it shows depends on the team field, and
    // refreshTeamIdList sets it later.
    m_chkcboTeamID = checkedCombo(QStringLiteral("chkcboTeamID"), m_teamIds, QString());
    m_lblSpecific = label(QStringLiteral("Specific"), QStringLiteral("lblSpecific"));
    m_lblIdToUse = label(QStringLiteral("ID to use:"), QStringLiteral("lblIDToUse"));
    m_editAA = digitsEdit(QStringLiteral("EditAA"), 2);
    m_lblAllAA = label(QStringLiteral("(0 = all)"), QStringLiteral("lblAllAA"));
    m_editCount = digitsEdit(QStringLiteral("EditCount"), 3);
    m_lblCount = label(QStringLiteral("# Scores to count:"), QStringLiteral("lblCount"));
    m_lblAllCount = label(QStringLiteral("(0 for all)"), QStringLiteral("lblAllCount"));
    m_editPlaces = digitsEdit(QStringLiteral("EditPlaces"), 3);
    m_txtID = new QLineEdit;
    m_txtID->setObjectName(QStringLiteral("txtID"));
    m_txtID->setMaxLength(2);
    // Lower-case letters and a single digit can still be typed. The textEdited handler raises the
    // case, and validateLine refuses a single digit when a line is added.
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
    m_chkIncExhib->setChecked(true);

    // These depend on the chosen event and team options, so they stay off until applyEnabling has
    // a choice to work from.
    for (QWidget* off :
         std::initializer_list<QWidget*>{m_rgrpDesignate, m_rgrpTeam, m_chkcboTeamID, m_lblSpecific, m_lblIdToUse,
                                         m_editAA, m_lblAllAA, m_editCount, m_lblCount, m_lblAllCount, m_chkIncExhib})
        off->setEnabled(false);

    auto* teamIds = new QVBoxLayout;
    teamIds->setSpacing(2);
    teamIds->addWidget(m_lblSpecific);
    teamIds->addWidget(labelControl(m_lblIdToUse, m_chkcboTeamID));
    teamIds->addWidget(m_chkcboTeamID);
    teamIds->addStretch(1);

    auto* numbers = new QGridLayout;
    numbers->setHorizontalSpacing(6);
    numbers->setVerticalSpacing(2);
    numbers->addWidget(labelControl(m_lblCount, m_editCount), 0, 0);
    numbers->addWidget(m_editCount, 0, 1);
    numbers->addWidget(m_lblAllCount, 0, 2);
    numbers->addWidget(labelControl(label(QStringLiteral("All-arounders:")), m_editAA), 1, 0);
    numbers->addWidget(m_editAA, 1, 1);
    numbers->addWidget(m_lblAllAA, 1, 2);
    numbers->addWidget(labelControl(label(QStringLiteral("Places to show:")), m_editPlaces), 2, 0);
    numbers->addWidget(m_editPlaces, 2, 1);
    numbers->addWidget(label(QStringLiteral("(0 for all)")), 2, 2);
    numbers->addWidget(labelControl(label(QStringLiteral("Unit ID:")), m_txtID), 3, 0);
    numbers->addWidget(m_txtID, 3, 1);
    numbers->addWidget(label(QStringLiteral("(leave blank for all)")), 3, 2);
    numbers->addWidget(labelControl(label(QStringLiteral("Title:")), m_editTitle), 4, 0);
    numbers->addWidget(m_editTitle, 4, 1, 1, 2);

    auto* checks = new QVBoxLayout;
    checks->setSpacing(2);
    checks->addWidget(m_chkFACannot);
    checks->addWidget(m_chk2Attempt);
    checks->addWidget(m_chkNCAA);
    checks->addWidget(m_chkIncExhib);
    checks->addStretch(1);

    auto* teams = new QHBoxLayout;
    teams->setSpacing(6);
    teams->addWidget(m_rgrpDesignate);
    teams->addWidget(m_rgrpTeam);
    teams->addLayout(teamIds, 1);

    auto* options = new QWidget;
    auto* grid = new QGridLayout(options);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->addLayout(teams, 0, 0, 1, 2);
    grid->addLayout(numbers, 1, 0);
    grid->addLayout(checks, 1, 1);
    return options;
}

QWidget* ResultsWindow::buildQueueRows()
{
    m_btnAdd = button(QStringLiteral("btnAdd"), QStringLiteral("Add"));
    m_btnRemove = button(QStringLiteral("btnRemove"), QStringLiteral("Remove"));
    m_sbtnUp = new QToolButton;
    m_sbtnUp->setObjectName(QStringLiteral("sbtnUp"));
    m_sbtnUp->setArrowType(Qt::UpArrow);
    m_sbtnUp->setToolTip(QStringLiteral("Move up"));
    m_sbtnDown = new QToolButton;
    m_sbtnDown->setObjectName(QStringLiteral("sbtnDown"));
    m_sbtnDown->setArrowType(Qt::DownArrow);
    m_sbtnDown->setToolTip(QStringLiteral("Move down"));
    m_lstQueue = new QListWidget;
    m_lstQueue->setObjectName(QStringLiteral("lstQueue"));
    // Several lines can be selected and removed together, while the move buttons need exactly one.
    m_lstQueue->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lstQueue->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_lstQueue->setMinimumHeight(80);
    m_spinTime = spin(QStringLiteral("spinTime"), 5, 99, 5);
    m_btnStart = button(QStringLiteral("btnStart"), QStringLiteral("Start"));
    m_btnStop = button(QStringLiteral("btnStop"), QStringLiteral("Stop"));
    m_btnStop->setEnabled(false);
    m_btnClear = button(QStringLiteral("btnClear"), QStringLiteral("Clear"));
    m_btnClose = button(QStringLiteral("btnClose"), QStringLiteral("Close"));
    // Reads the queue's selection and sets both arrow buttons, so it must come after all three are
    // created. With the queue still empty it turns both off.
    updateMoveButtons();

    auto* queueButtons = new QVBoxLayout;
    queueButtons->setSpacing(4);
    queueButtons->addWidget(m_btnAdd);
    queueButtons->addWidget(m_btnRemove);
    queueButtons->addWidget(m_sbtnUp, 0, Qt::AlignHCenter);
    queueButtons->addWidget(m_sbtnDown, 0, Qt::AlignHCenter);
    queueButtons->addStretch(1);

    auto* queue = new QHBoxLayout;
    queue->setSpacing(6);
    queue->addWidget(m_lstQueue, 1);
    queue->addLayout(queueButtons);

    auto* timing = new QHBoxLayout;
    timing->setSpacing(6);
    timing->addWidget(labelControl(label(QStringLiteral("Time between result screens:")), m_spinTime));
    timing->addWidget(m_spinTime);
    timing->addWidget(label(QStringLiteral("(5-99 seconds)")));
    timing->addStretch(1);
    timing->addWidget(m_btnStart);
    timing->addWidget(m_btnStop);
    timing->addWidget(m_btnClear);
    timing->addWidget(m_btnClose);

    auto* rows = new QWidget;
    auto* layout = new QVBoxLayout(rows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(queue, 1);
    layout->addLayout(timing);
    return rows;
}

void ResultsWindow::connectControls()
{
    // Only meet 1 drives the other lists. The choices for meets 2 to 4 are read when a line is
    // validated and built.
    connect(m_dblcboMeet[0], &QComboBox::currentIndexChanged, this, &ResultsWindow::meet1Changed);
    connect(m_dblcboEvents, &QComboBox::currentIndexChanged, this, &ResultsWindow::eventGroupChanged);
    connect(m_cboEvents, &QComboBox::currentIndexChanged, this, &ResultsWindow::applyEnabling);
    for (int m = 1; m < 4; ++m)
        connect(m_chkMeet[m], &QCheckBox::toggled, this, [this, m](bool ticked) { chainMeet(m, ticked); });

    connect(m_sessions, &RecordListModel::recordsChanged, this, [this] { reloadUnlessBusy(m_chkcboSession); });
    connect(m_gymAttend, &RecordListModel::recordsChanged, this, [this] { reloadUnlessBusy(m_chkcboGyms); });
    connect(m_levels, &RecordListModel::recordsChanged, this, [this] { reloadUnlessBusy(m_chkcboLevels); });
    connect(m_teamIds, &RecordListModel::recordsChanged, this, [this] { reloadUnlessBusy(m_chkcboTeamID); });
    // Both age group models stay connected, although the drop-down shows one of them at a time;
    // reloadAgesFrom ignores the other.
    connect(m_ageGrp, &RecordListModel::recordsChanged, this, [this] { reloadAgesFrom(m_ageGrp); });
    connect(m_sessAgeGrp, &RecordListModel::recordsChanged, this, [this] { reloadAgesFrom(m_sessAgeGrp); });
    // The age groups follow the current level (and session) as details follow their master.
    connect(m_levels, &RecordListModel::recordsChanged, this, &ResultsWindow::refreshMeetAgeGroups);
    // A new level affects both age group lists. A new session affects only the session's own list,
    // since the meet's list is queried without a session.
    connect(m_levels, &RecordListModel::recordsChanged, this, &ResultsWindow::refreshSessionAgeGroups);
    connect(m_sessions, &RecordListModel::recordsChanged, this, &ResultsWindow::refreshSessionAgeGroups);

    connect(m_chkcboSession, &CheckedComboBox::selectChange, this, &ResultsWindow::sessionsChanged);
    connect(m_chkcboLevels, &CheckedComboBox::selectChange, this, &ResultsWindow::levelsChanged);
    // idClicked reports clicks, not buttons checked from code, so restoring the stored choice in
    // createData does not write it back.
    connect(m_designate, &QButtonGroup::idClicked, this, &ResultsWindow::designationClicked);
    connect(m_team, &QButtonGroup::idClicked, this, &ResultsWindow::teamFieldClicked);
    // Also when the main window's meet ticks it.
    connect(m_chkNCAA, &QCheckBox::toggled, this, &ResultsWindow::applyEnabling);
    // Every change is stored at once, including the 0 that validateMeets fills in. An emptied
    // field is stored as 0, because toInt gives 0 for an empty text.
    connect(m_editAA, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_custom.writeInteger(QStringLiteral("TeamScoresAA"), text.toInt()); });
    connect(m_editCount, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_custom.writeInteger(QStringLiteral("TeamScoresCount"), text.toInt()); });
    // textEdited is raised by typing but not by setText, so writing the upper-case text back does
    // not call this handler again.
    connect(m_txtID, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper())
            m_txtID->setText(text.toUpper());
    });

    connect(m_btnAdd, &QPushButton::clicked, this, &ResultsWindow::add);
    connect(m_btnAddEvent, &QPushButton::clicked, this, &ResultsWindow::addEachEvent);
    connect(m_btnRemove, &QPushButton::clicked, this, &ResultsWindow::removeLines);
    connect(m_sbtnUp, &QToolButton::clicked, this, [this] { moveLine(-1); });
    connect(m_sbtnDown, &QToolButton::clicked, this, [this] { moveLine(1); });
    connect(m_lstQueue, &QListWidget::itemSelectionChanged, this, &ResultsWindow::updateMoveButtons);
    connect(m_btnStart, &QPushButton::clicked, this, &ResultsWindow::start);
    connect(m_btnStop, &QPushButton::clicked, this, &ResultsWindow::stop);
    connect(m_btnClear, &QPushButton::clicked, this, &ResultsWindow::clearUnits);
    connect(m_btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(&m_timer1, &QTimer::timeout, this, &ResultsWindow::showNextScreen);
}

// Loads the stored settings and the first records while m_busy is set, which keeps meet1Changed
// and the reloads of the checked lists quiet. These lists are then filled from records already in
// place. The order matters: the meets must be there before meetValue can answer, and meet 1 must
// be chosen before its gyms and sessions are queried.
void ResultsWindow::createData(std::optional<int> mainMeetId)
{
    m_busy = true;
    m_editPlaces->setText(QStringLiteral("0"));
    {
        // Blocked because the textChanged handlers would write the values just read back to the
        // settings.
        const QSignalBlocker quietCount(m_editCount);
        const QSignalBlocker quietAA(m_editAA);
        m_editCount->setText(QString::number(m_custom.readInteger(QStringLiteral("TeamScoresCount"), 0)));
        m_editAA->setText(QString::number(m_custom.readInteger(QStringLiteral("TeamScoresAA"), 0)));
    }
    // A stored number outside the range is pulled to the nearest button: 7 gives designation 2
    // here and team field 3 (None) on the next line.
    checkButton(m_designate, qBound(0, m_custom.readInteger(QStringLiteral("TeamDesignate"), 0), 2));
    checkButton(m_team, qBound(0, m_custom.readInteger(QStringLiteral("TeamID"), TeamNone), TeamNone));

    m_meets->setRecords(m_tables.meets());
    // Without a main meet, or with one missing from the list, meetValue returns an invalid value,
    // which reads as false and leaves the box unticked.
    m_chkNCAA->setChecked(meetValue(mainMeetId, QStringLiteral("NCAAMode")).toBool());
    for (QComboBox* list : m_dblcboMeet) {
        fillMeetList(list, *m_meets);
        // The blocker inside fillMeetList ended when that call returned, so choosing the meet
        // needs its own. An ID that findData does not find gives -1, which leaves the list without
        // a choice.
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(mainMeetId ? list->findData(*mainMeetId) : -1);
    }
    // The flag and the model shown by the age list must agree, since reloadAgesFrom goes by the
    // flag to tell which model's changes matter.
    m_sessionAgeSource = false;
    m_chkcboAges->setRecords(m_ageGrp);
    m_events->setRecords(m_tables.eventGroups());
    {
        const QSignalBlocker quiet(m_dblcboEvents);
        for (int row = 0; row < m_events->rowCount(); ++row)
            m_dblcboEvents->addItem(m_events->value(row, QStringLiteral("Group")).toString(),
                                    m_events->value(row, QStringLiteral("EventID")));
        // The first item added became current by itself. Going back to -1 makes the choice of a
        // default group further down a real change of index, even when that group is row 0.
        m_dblcboEvents->setCurrentIndex(-1);
    }
    const std::optional<int> meet1 = chosenMeet(1);
    m_gymAttend->setRecords(m_tables.attendingGyms(meet1.value_or(0)));
    m_sessions->setRecords(m_tables.sessions(meet1.value_or(0)));
    // Deliberately not blocked: the change of index runs eventGroupChanged, which loads the levels
    // and fills the event list. If the default group is not found, the index stays -1, no signal
    // follows and the event list stays empty.
    m_dblcboEvents->setCurrentIndex(
        m_dblcboEvents->findData(meetValue(mainMeetId, QStringLiteral("Def_EventID")).toInt()));
    m_txtID->setText(QStringLiteral("F1"));
    m_busy = false;

    // The changes reported above were ignored while m_busy was set, so the lists are filled here,
    // after the flag is cleared.
    m_chkcboGyms->reloadItems(true);
    m_chkcboAges->reloadItems(true);
    m_chkcboSession->reloadItems(true);
    // This is the starting state only; levelsChanged decides it again from the checked levels and
    // the main meet's setting.
    if (!meetValue(mainMeetId, QStringLiteral("UseAgeDiv")).toBool()) {
        m_chkcboAges->setAllLocked(true);
        m_chkcboAges->setEnabled(false);
    }
    applyEnabling();
}

// Centres the window the first time it is shown. Later show events leave it where the operator has
// moved it.
void ResultsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // Taking the window's own centre from the centre of the usable screen area gives the top-left
    // corner that move() expects.
    if (QScreen* shownOn = screen())
        move(shownOn->availableGeometry().center() - rect().center());
}

// Returns an invalid value when there is no meet or the ID is not in the list. Callers build on
// this: such a value reads as 0, false or an empty text, so they need no check of their own.
QVariant ResultsWindow::meetValue(std::optional<int> meetId, const QString& column) const
{
    if (!meetId)
        return {};
    for (int row = 0; row < m_meets->rowCount(); ++row)
        if (m_meets->value(row, QStringLiteral("MeetID")).toInt() == *meetId)
            return m_meets->value(row, column);
    return {};
}

// The drop-down's index is used as the row in m_events. This holds because createData adds one
// item per record in the same order; sorting or filtering one of them alone would return values of
// another group.
QVariant ResultsWindow::eventGroupValue(const QString& column) const
{
    const int row = m_dblcboEvents->currentIndex();
    return row < 0 ? QVariant() : m_events->value(row, column);
}

// Takes the meet's number from 1 to 4, not its array index, so loops over the arrays call it with
// m + 1. A list without a choice has no current data and gives an empty result.
std::optional<int> ResultsWindow::chosenMeet(int meet) const
{
    const QVariant id = m_dblcboMeet[meet - 1]->currentData();
    return id.isValid() ? std::optional<int>(id.toInt()) : std::nullopt;
}

int ResultsWindow::chosenEventGroup() const
{
    return eventGroupValue(QStringLiteral("EventID")).toInt();
}

bool ResultsWindow::showsTeam() const
{
    return ResultChoiceRules::isTeam(eventChoice());
}

// checkedId() is -1 while no button is checked; that counts as 0, teams by gym.
int ResultsWindow::designation() const
{
    return qMax(0, m_designate->checkedId());
}

// With no button checked the answer is None, so that a column is used only when one was chosen.
int ResultsWindow::teamFieldIndex() const
{
    const int id = m_team->checkedId();
    return id < 0 ? TeamNone : id;
}

ResultChoiceRules::EventChoice ResultsWindow::eventChoice() const
{
    ResultChoiceRules::EventChoice choice;
    choice.eventIndex = m_cboEvents->currentIndex();
    // The last two items are "AA" and "Team". A group of four events has six items and gives 4; an
    // empty list would give -2 and is raised to 0.
    choice.numEvents = qMax(0, m_cboEvents->count() - 2);
    choice.twoScore = eventGroupValue(QStringLiteral("TwoScore")).toInt();
    choice.designation = designation();
    choice.teamFieldNone = teamFieldIndex() == TeamNone;
    choice.ncaaMode = m_chkNCAA->isChecked();
    return choice;
}

void ResultsWindow::syncMeet(int meetId)
{
    // Stored before the lists change, because levelsChanged takes the age division setting from
    // this meet and not from the one chosen as meet 1.
    m_mainMeetId = meetId;
    m_chkNCAA->setChecked(meetValue(meetId, QStringLiteral("NCAAMode")).toBool());
    const int index = m_dblcboMeet[0]->findData(meetId);
    // Setting the index a drop-down already has raises no signal. The handler is then called
    // directly, so the lists are read again even when the meet stays the same.
    if (index == m_dblcboMeet[0]->currentIndex())
        meet1Changed();
    else
        m_dblcboMeet[0]->setCurrentIndex(index);
}

void ResultsWindow::meet1Changed()
{
    // Set while createData fills the window, which loads these lists itself, and again once the
    // window has been closed.
    if (m_busy)
        return;
    const std::optional<int> meet1 = chosenMeet(1);
    const int group = m_dblcboEvents->findData(meetValue(meet1, QStringLiteral("Def_EventID")).toInt());
    // Two meets can share a default event group. The index then does not change and no signal
    // comes, yet the levels depend on the meet too, so the handler is called directly.
    if (group == m_dblcboEvents->currentIndex())
        eventGroupChanged();
    else
        m_dblcboEvents->setCurrentIndex(group);
    // The session and gym drop-downs are not touched here: they reload when their models report
    // the new records.
    m_sessions->setRecords(m_tables.sessions(meet1.value_or(0)));
    m_gymAttend->setRecords(m_tables.attendingGyms(meet1.value_or(0)));
}

void ResultsWindow::eventGroupChanged()
{
    refreshLevelList();
    // The event list still holds the previous group's items at this point. applyEnabling at the
    // end looks again with the new list and loads the team IDs if they apply.
    if (teamFieldIndex() != TeamNone && showsTeam())
        refreshTeamIdList();
    const QString levelName = eventGroupValue(QStringLiteral("Level_Name")).toString();
    m_lblLevel->setText(m_events->rowCount() == 0 ? QStringLiteral("Level:") : levelName + QLatin1Char(':'));
    labelControl(m_lblLevel, m_chkcboLevels);

    // Without this, clearing and adding items would run applyEnabling on a half-filled list, from
    // which eventChoice would derive a wrong number of events.
    const QSignalBlocker quiet(m_cboEvents);
    m_cboEvents->clear();
    // Kept within 0 to 6, so a stored 8 reads only the columns Event1 to Event6, and a negative
    // number adds no event.
    const int numEvents = qBound(0, eventGroupValue(QStringLiteral("NumEvents")).toInt(), 6);
    if (m_dblcboEvents->currentIndex() >= 0) {
        for (int event = 1; event <= numEvents; ++event)
            m_cboEvents->addItem(eventGroupValue(QStringLiteral("Event%1").arg(event)).toString());
        // These two must stay the last items, because eventChoice gets the number of events by
        // taking two off the count.
        m_cboEvents->addItem(QStringLiteral("AA"));
        m_cboEvents->addItem(QStringLiteral("Team"));
        m_cboEvents->setCurrentIndex(0);
    }
    // Called directly, since the blocked signals did not report the new current event.
    applyEnabling();
}

// m_busy leaves the first filling to createData and stops reloads after closing. The isLoading
// test keeps a change reported in the middle of a reload from starting a second one inside it.
void ResultsWindow::reloadUnlessBusy(CheckedComboBox* combo)
{
    if (!m_busy && !combo->isLoading())
        combo->reloadItems(true);
}

void ResultsWindow::reloadAgesFrom(const RecordListModel* source)
{
    // True when the reporting model is the one in use. For m_sessAgeGrp the comparison gives true,
    // so the flag must be true; for m_ageGrp it gives false, so the flag must be false.
    const bool bound = (source == m_sessAgeGrp) == m_sessionAgeSource;
    if (bound)
        reloadUnlessBusy(m_chkcboAges);
}

// Decides whether the age list shows the meet's groups or those of one session. The database is
// asked for a count only when exactly one session is checked; in the other cases the meet's groups
// are used.
void ResultsWindow::chooseAgeSource()
{
    bool sessionGroups = false;
    if (m_chkcboSession->selectionState() == SelectionState::One) {
        const int groups = m_tables.sessionAgeGroupCount(
            chosenMeet(1).value_or(0), m_sessions->current(QStringLiteral("Session")).toString(), chosenEventGroup(),
            m_levels->current(QStringLiteral("Level")).toString());
        sessionGroups = ResultChoiceRules::useSessionAgeGroups(SelectionState::One, groups);
    }
    // Set before the list changes its model, so that a change reported during the switch is judged
    // by the new source.
    m_sessionAgeSource = sessionGroups;
    m_chkcboAges->setRecords(sessionGroups ? m_sessAgeGrp : m_ageGrp);
}

void ResultsWindow::refreshAgeGroups()
{
    if (m_sessionAgeSource)
        refreshSessionAgeGroups();
    else
        refreshMeetAgeGroups();
}

// The event group comes from the current level record's Events column, not from the event group
// drop-down, so the level list must be up to date first.
void ResultsWindow::refreshMeetAgeGroups()
{
    m_ageGrp->setRecords(m_tables.ageGroups(chosenMeet(1).value_or(0),
                                            m_levels->current(QStringLiteral("Events")).toInt(),
                                            m_levels->current(QStringLiteral("Level")).toString()));
}

// The same query, narrowed to the current session. The result reaches the drop-down through
// reloadAgesFrom, and only while the session's groups are the chosen source.
void ResultsWindow::refreshSessionAgeGroups()
{
    m_sessAgeGrp->setRecords(m_tables.ageGroups(chosenMeet(1).value_or(0),
                                                m_levels->current(QStringLiteral("Events")).toInt(),
                                                m_levels->current(QStringLiteral("Level")).toString(),
                                                m_sessions->current(QStringLiteral("Session")).toString()));
}

// The order follows the dependencies: the levels are narrowed by the sessions, the team IDs by
// sessions and levels, and the age source is counted for the current session and level. Refreshing
// the age groups comes last, once their source is known.
void ResultsWindow::sessionsChanged()
{
    refreshLevelList();
    if (teamFieldIndex() != TeamNone && showsTeam())
        refreshTeamIdList();
    chooseAgeSource();
    refreshAgeGroups();
}

void ResultsWindow::levelsChanged()
{
    if (teamFieldIndex() != TeamNone && showsTeam())
        refreshTeamIdList();
    // Taken from the main window's meet, which can differ from the one chosen here as meet 1.
    const bool usesAgeDivisions = meetValue(m_mainMeetId, QStringLiteral("UseAgeDiv")).toBool();
    const bool locked = ResultChoiceRules::ageListLocked(m_chkcboLevels->selectionState(), usesAgeDivisions);
    m_chkcboAges->setAllLocked(locked);
    m_chkcboAges->setEnabled(!locked);
    // The level matters to the choice of source only when one session is checked; otherwise
    // sessionsChanged has already settled on the meet's groups.
    if (m_chkcboSession->selectionState() == SelectionState::One)
        chooseAgeSource();
    refreshAgeGroups();
}

void ResultsWindow::refreshLevelList()
{
    m_levels->suspend();
    try {
        const QStringList sessions = narrowingTexts(m_chkcboSession, QStringLiteral("Session"));
        m_levels->setRecords(m_tables.levels(chosenMeet(1).value_or(0), chosenEventGroup(), sessions));
    } catch (...) {
        // Every suspend() needs its resume(), also when the query throws; otherwise the level list
        // would be left suspended after a database error. The error itself still goes on to the
        // caller.
        m_levels->resume();
        throw;
    }
    m_levels->resume();
}

void ResultsWindow::refreshTeamIdList()
{
    const int field = teamFieldIndex();
    if (field == TeamNone)
        return;
    // Button 0 stands for Team1, so 1 is added here and for the query below. None, which would
    // give a fourth column, has already returned.
    const QString column = QStringLiteral("Team%1").arg(field + 1);
    const QStringList sessions = narrowingTexts(m_chkcboSession, QStringLiteral("Session"));
    const QStringList levels = narrowingTexts(m_chkcboLevels, QStringLiteral("Level"));
    // The column is set before the rows arrive, so that their arrival fills the list from it.
    m_chkcboTeamID->setDataField(column);
    m_teamIds->setRecords(m_tables.teamIds(field + 1, chosenMeet(1).value_or(0), chosenEventGroup(), sessions, levels));
}

// Works everything out afresh from eventChoice, so it can be called after any change and as often
// as needed. Disabling a control keeps its value, and selection() reads the values without looking
// at whether their controls are enabled.
void ResultsWindow::applyEnabling()
{
    const ResultChoiceRules::Enabled on = ResultChoiceRules::enabled(eventChoice());
    for (QWidget* control : std::initializer_list<QWidget*>{m_lblCount, m_lblAllCount, m_editCount, m_rgrpDesignate})
        control->setEnabled(on.teamCount);
    m_rgrpTeam->setEnabled(on.teamField);
    m_editAA->setEnabled(on.allAroundCount);
    m_lblAllAA->setEnabled(on.allAroundCount);
    for (QWidget* control : std::initializer_list<QWidget*>{m_chkFACannot, m_chkcboGyms, m_lblGym})
        control->setEnabled(on.gyms);
    for (QWidget* control : std::initializer_list<QWidget*>{m_lblSpecific, m_lblIdToUse, m_chkcboTeamID})
        control->setEnabled(on.teamIds);
    // The IDs are loaded each time the list is usable, so switching to "Team" shows those for the
    // present meet, sessions and levels and not an earlier set.
    if (on.teamIds)
        refreshTeamIdList();
    m_chk2Attempt->setEnabled(on.onlyTwoAttempts);
    m_chkIncExhib->setEnabled(on.includeExhibition);
}

void ResultsWindow::designationClicked()
{
    const int chosen = designation();
    m_custom.writeInteger(QStringLiteral("TeamDesignate"), chosen);
    // Teams formed from all-arounders go without a team ID column. None is stored explicitly,
    // because checking the button from code does not run teamFieldClicked.
    if (chosen == ResultChoiceRules::ByAllAround) {
        checkButton(m_team, TeamNone);
        m_custom.writeInteger(QStringLiteral("TeamID"), TeamNone);
    }
    applyEnabling();
}

void ResultsWindow::teamFieldClicked()
{
    // The button's index is stored, not the column's number: Team2 is written as 1 and None as 3,
    // as createData reads it back.
    m_custom.writeInteger(QStringLiteral("TeamID"), teamFieldIndex());
    applyEnabling();
}

// Here meet is an array index, so 1 is meet #2. Ticking a meet opens the box of the next one,
// which keeps the ticked meets an unbroken run from meet 2 on.
void ResultsWindow::chainMeet(int meet, bool ticked)
{
    m_dblcboMeet[meet]->setEnabled(ticked);
    m_editPct[meet]->setEnabled(ticked);
    if (meet + 1 < 4) {
        m_chkMeet[meet + 1]->setEnabled(ticked);
        // Unticking the next box raises its own toggled signal and so calls this function for that
        // meet. With meets 2, 3 and 4 ticked, unticking 2 clears 3, which clears 4.
        if (!ticked)
            m_chkMeet[meet + 1]->setChecked(false);
    }
}

// Besides comparing the meets, it turns empty number fields into 0. It therefore has to run before
// a line is built, and its changes remain even when the meets are refused.
bool ResultsWindow::validateMeets()
{
    for (QLineEdit* edit : {m_editPlaces, m_editCount, m_editAA})
        if (edit->text().isEmpty())
            edit->setText(QStringLiteral("0"));
    QList<std::optional<int>> moreMeets;
    // A ticked meet without a choice goes in as empty, just like an unticked one; validateLine
    // asks for the missing choice afterwards.
    for (int m = 1; m < 4; ++m)
        moreMeets << (m_chkMeet[m]->isChecked() ? chosenMeet(m + 1) : std::nullopt);
    if (ResultChoiceRules::meetsDiffer(chosenMeet(1).value_or(0), moreMeets))
        return true;
    m_services.messages.showMessage(DifferentMeetsMessage);
    return false;
}

// What the request line itself must be able to hold: a bracket in the title would shift
// every later field, and the units answer only to two hexadecimal digits.
bool ResultsWindow::validateLine()
{
    const auto refuse = [this](const QString& text) {
        m_services.messages.showMessage({QStringLiteral("Validation Error"), text, MessageIcon::Warning});
        return false;
    };
    // Checked first because selection() has no way to report a gap: a missing meet or event group
    // would go into the request as ID 0.
    if (!chosenMeet(1) || m_dblcboEvents->currentIndex() < 0 || m_cboEvents->currentIndex() < 0)
        return refuse(QStringLiteral("Please choose a meet, an event group and an event"));
    for (int m = 1; m < 4; ++m)
        if (m_chkMeet[m]->isChecked() && !chosenMeet(m + 1))
            return refuse(QStringLiteral("Please choose meet #%1 or untick it").arg(m + 1));
    if (!isUnitId(m_txtID->text()))
        return refuse(QStringLiteral("The unit ID must be two hexadecimal characters (0-9, A-F), or blank for "
                                     "every unit"));
    if (m_editTitle->text().contains(QLatin1Char('[')) || m_editTitle->text().contains(QLatin1Char(']')))
        return refuse(QStringLiteral("The title cannot contain \"[\" or \"]\""));
    return true;
}

// Reads the controls as they stand and expects validateMeets and validateLine to have passed. It
// can reach the database for the age date, and it moves the current record of the age group list.
ResultSelection ResultsWindow::selection()
{
    ResultSelection chosen;
    chosen.meet1 = {chosenMeet(1).value_or(0), m_editPct[0]->value()};
    // Meet 2 goes to moreMeets[0], meet 4 to moreMeets[2]. Entries of unticked meets are left as
    // they were created.
    for (int m = 1; m < 4; ++m)
        if (m_chkMeet[m]->isChecked())
            chosen.moreMeets[m - 1] = SelectedMeet{chosenMeet(m + 1).value_or(0), m_editPct[m]->value()};
    // Score method and style are taken from meet 1 alone, also when further meets are combined
    // with it.
    chosen.meet1ScoreMethod = meetValue(chosenMeet(1), QStringLiteral("ScoreMethod")).toInt();
    chosen.meet1InternationalStyle = meetValue(chosenMeet(1), QStringLiteral("InternationalStyle")).toBool();
    chosen.eventGroup = chosenEventGroup();
    chosen.twoScore = eventGroupValue(QStringLiteral("TwoScore")).toInt();
    chosen.numEvents = eventGroupValue(QStringLiteral("NumEvents")).toInt();

    const ResultChoiceRules::EventChoice event = eventChoice();
    // Team is tested first, then all-around; whatever is left is a single event, identified by its
    // index and name.
    chosen.choice = ResultChoiceRules::isTeam(event)        ? ResultSelection::Choice::Team
                    : ResultChoiceRules::isAllAround(event) ? ResultSelection::Choice::AllAround
                                                            : ResultSelection::Choice::Event;
    chosen.eventIndex = event.eventIndex;
    chosen.eventName = m_cboEvents->currentText();

    chosen.levels = checkedTexts(m_chkcboLevels, QStringLiteral("Level"));
    // The drop-down delivers texts, while the request wants numeric gym IDs, hence the conversion
    // below.
    const CheckedItems<QString> gyms = checkedTexts(m_chkcboGyms, QStringLiteral("GymID"));
    chosen.gyms.all = gyms.all;
    for (const QString& gym : gyms.values)
        chosen.gyms.values << gym.toInt();
    chosen.sessions = checkedTexts(m_chkcboSession, QStringLiteral("Session"));
    const SelectionState ages = m_chkcboAges->selectionState();
    chosen.ageGroups.all = ages == SelectionState::All;
    // The groups are listed only when some but not all are checked. With all or none of them the
    // list stays empty, and the all flag tells which case it is.
    if (ages == SelectionState::One || ages == SelectionState::Several) {
        RecordListModel* groups = m_chkcboAges->records();
        for (int i = 0; i < m_chkcboAges->count(); ++i) {
            if (!m_chkcboAges->isItemChecked(i))
                continue;
            // Makes the item's record the current one. The reads below use current(), so without
            // this call they would return the same group for each item.
            m_chkcboAges->locateItem(i);
            AgeGroupRecord group;
            group.Name = groups->current(QStringLiteral("Name")).toString();
            group.Use_Dates = groups->current(QStringLiteral("Use_Dates")).toBool();
            group.Start_Date = groups->current(QStringLiteral("Start_Date")).toDate();
            group.End_Date = groups->current(QStringLiteral("End_Date")).toDate();
            group.Low_Age = groups->current(QStringLiteral("Low_Age")).toInt();
            group.High_Age = groups->current(QStringLiteral("High_Age")).toInt();
            chosen.ageGroups.values << group;
        }
        // Looked up only when age groups narrow the result. It depends on the event group, the
        // current level and meet 1.
        chosen.ageDate = m_tables.ageDate(chosen.eventGroup, m_levels->current(QStringLiteral("Level")).toString(),
                                          chosen.meet1.meetId);
    }

    chosen.places = m_editPlaces->text().toInt();
    chosen.faCannotPlace = m_chkFACannot->isChecked();
    chosen.ncaaMode = m_chkNCAA->isChecked();
    chosen.onlyTwoAttempts = m_chk2Attempt->isChecked();
    chosen.includeExhibition = m_chkIncExhib->isChecked();

    chosen.scoresToCount = m_editCount->text().toInt();
    chosen.designation = TeamRankingRequest::Designation(designation());
    // Turns the button's index into the request's numbering: None (3) becomes -1, while 0, 1 and 2
    // become columns 1, 2 and 3.
    chosen.teamField = teamFieldIndex() == TeamNone ? TeamRankingRequest::NoTeamField : teamFieldIndex() + 1;
    // The list has no column until refreshTeamIdList has run for the first time; until then there
    // are no IDs to read from it.
    if (chosen.teamField != TeamRankingRequest::NoTeamField && !m_chkcboTeamID->dataField().isEmpty())
        chosen.teamIds = checkedTexts(m_chkcboTeamID, m_chkcboTeamID->dataField());
    chosen.allAroundCount = m_editAA->text().toInt();
    return chosen;
}

// Builds one line from the current controls and appends it to the queue. Returns false after
// showing the message when the choice cannot be expressed as a request; other errors, such as a
// failed query, pass on to the caller.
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
    // The queue keeps nothing but this text, with unit ID and title included. Later changes to the
    // controls therefore leave lines already queued as they are.
    auto* line = new QListWidgetItem(requestLine(m_txtID->text(), m_editTitle->text(), body));
    m_lstQueue->addItem(line);
    line->setSelected(true);
    return true;
}

void ResultsWindow::add()
{
    // validateMeets comes first because it also fills empty number fields; when it fails, the
    // second check is skipped and one message is shown.
    if (!validateMeets() || !validateLine())
        return;
    addLine();
    updateMoveButtons();
}

void ResultsWindow::addEachEvent()
{
    if (!validateMeets() || !validateLine())
        return;
    const int remembered = m_cboEvents->currentIndex();
    // Runs over the whole list, so all-around and team lines are added too: a group with four
    // events gives six lines. Each step makes the item current, because selection() reads the
    // event from the drop-down.
    for (int item = 0; item < m_cboEvents->count(); ++item) {
        m_cboEvents->setCurrentIndex(item);
        // Stops at the first refusal, which has already been reported, so the message does not
        // come up again for each remaining item. Lines added before it stay in the queue.
        if (!addLine())
            break;
    }
    // Reached after a refusal as well, so the operator's own choice of event comes back in both
    // cases.
    m_cboEvents->setCurrentIndex(remembered);
    updateMoveButtons();
}

void ResultsWindow::removeLines()
{
    // Goes from the bottom up, because taking a row out shifts the rows below it and a downward
    // walk would skip lines. takeItem hands over ownership, so the item must be deleted.
    for (int row = m_lstQueue->count() - 1; row >= 0; --row)
        if (m_lstQueue->item(row)->isSelected())
            delete m_lstQueue->takeItem(row);
    updateMoveButtons();
}

void ResultsWindow::moveLine(int step)
{
    const QList<QListWidgetItem*> selected = m_lstQueue->selectedItems();
    if (selected.isEmpty())
        return;
    // selectedItems() promises no order, so the topmost selected row is searched for. It starts at
    // count(), which is above every valid row.
    int first = m_lstQueue->count();
    for (QListWidgetItem* item : selected)
        first = qMin(first, m_lstQueue->row(item));
    // Moving row 0 up gives -1, and moving the last of three rows down gives 3; both are outside
    // the list and leave it unchanged.
    const int target = first + step;
    if (target < 0 || target >= m_lstQueue->count())
        return;
    // The target needs no correction for the removed row: moving row 1 down takes it out, row 2
    // slides to 1, and inserting at 2 puts the line right behind it.
    QListWidgetItem* moved = m_lstQueue->takeItem(first);
    m_lstQueue->insertItem(target, moved);
    m_lstQueue->clearSelection();
    moved->setSelected(true);
    m_lstQueue->setCurrentItem(moved);
}

// Needs calling after each change to the queue, its selection or m_running, since both arrows
// depend on all of these.
void ResultsWindow::updateMoveButtons()
{
    const bool one = !m_running && m_lstQueue->selectedItems().size() == 1;
    m_sbtnUp->setEnabled(one);
    m_sbtnDown->setEnabled(one);
}

void ResultsWindow::start()
{
    if (m_lstQueue->count() == 0)
        return;
    m_running = true;
    // stop() enables this same set again, so a control added here must be added there too. The
    // queue is locked because each tick reads its lines anew and uses the returned position as a
    // row.
    for (QWidget* control : std::initializer_list<QWidget*>{m_spinTime, m_btnStart, m_btnAdd, m_btnAddEvent,
                                                            m_btnRemove, m_btnClear, m_btnClose, m_lstQueue})
        control->setEnabled(false);
    m_btnStop->setEnabled(true);
    m_lstQueue->clearSelection();
    updateMoveButtons();
    m_cycle.restart();
    // The spin box holds seconds, the timer wants milliseconds: 5 becomes 5000. The first screen
    // comes after one full interval, not at once.
    m_timer1.setInterval(m_spinTime->value() * 1000);
    m_timer1.start();
}

// The way back from a run to editing. The queue's lines are kept, so Start can run them again.
void ResultsWindow::stop()
{
    m_timer1.stop();
    m_running = false;
    for (QWidget* control : std::initializer_list<QWidget*>{m_spinTime, m_btnStart, m_btnAdd, m_btnAddEvent,
                                                            m_btnRemove, m_btnClear, m_btnClose, m_lstQueue})
        control->setEnabled(true);
    m_btnStop->setEnabled(false);
    updateMoveButtons();
}

void ResultsWindow::showNextScreen()
{
    // The timer repeats by itself, so it is stopped while the screen is computed and started again
    // at the end. The interval then counts from the moment a screen is queued, however long the
    // query took.
    m_timer1.stop();
    // A tick may still arrive after the run has ended, and an empty queue has no line to show; in
    // both cases the timer stays off.
    if (!m_running || m_lstQueue->count() == 0)
        return;
    QStringList queue;
    for (int row = 0; row < m_lstQueue->count(); ++row)
        queue << m_lstQueue->item(row)->text();
    // A failure leaves the timer off and the window running: Stop returns it to editing.
    const int shown = m_cycle.fillNextScreen(queue, m_services.screen);
    // Selects the line being shown. The list is disabled during a run, but this affects only the
    // operator's input, not selection from code.
    m_lstQueue->clearSelection();
    m_lstQueue->item(shown)->setSelected(true);
    // Taken from the queued line and not from the unit ID field, so each line goes to the unit it
    // was written for, whatever the field says now.
    const QString unitId = requestField(queue.at(shown), RequestField::UnitId);
    // The screen has been filled by this point; queued any earlier, the command could go out with
    // the previous result.
    m_services.commands.queueResults(unitId);
    Q_EMIT screenQueued(queue.at(shown), m_services.screen, unitId);
    m_timer1.start();
}

// Uses the field's present unit ID, not those of the queued lines. A blank field stands for every
// unit.
void ResultsWindow::clearUnits()
{
    m_services.commands.queueClear(m_txtID->text());
    Q_EMIT unitsCleared(m_txtID->text());
}

// Clears the units on the way out. Setting m_busy afterwards keeps late signals from the lists
// from starting reloads, and stopping the timer ends a run still under way.
void ResultsWindow::closeEvent(QCloseEvent* event)
{
    clearUnits();
    m_busy = true;
    m_timer1.stop();
    event->accept();
}

} // namespace lumivane
