/*
 * Builds and drives one generator's group box: the event-group drop-down, the session drop-downs
 * and a grid of event rows. The constructor creates the rows for MaxEvents events once and hides
 * them; showEventGroup then reveals as many as the group has, while showScore and clearRows write
 * into fields that already exist. Choosing an event group only emits eventGroupChosen with the
 * generator's number; the rows change when showEventGroup is called. Events count from 1, the
 * stored rows from 0.
 */
#include "ui/main/GeneratorStatusBox.h"

#include "db/MeetTables.h"
#include "generator/ScoreRowText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

namespace lumivane {

namespace {

// One suffix per session drop-down: generator 2 gets cboSession2, cboSession2x, cboSession2y and
// cboSession2z.
const char* const SessionSuffixes[GeneratorStatusBox::SessionDropDowns] = {"", "x", "y", "z"};
constexpr int SessionRows = 20;
constexpr int RowHeight = 20;

// The values serve as grid column numbers, so their order is the order on screen. LineColumn holds
// only the vertical line.
enum Column { DisplayColumn, NameColumn, CompColumn, ScoreColumn, WaitingColumn, LineColumn, PauseColumn };

QLabel* smallLabel(const QString& text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* label = new QLabel(text);
    label->setAlignment(alignment);
    return label;
}

QLineEdit* readOnlyBox(const QString& objectName, int width, Qt::Alignment alignment)
{
    auto* box = new QLineEdit;
    box->setObjectName(objectName);
    box->setReadOnly(true);
    // A read-only field would still take the focus by Tab or click; NoFocus leaves the keyboard to
    // the controls that accept input.
    box->setFocusPolicy(Qt::NoFocus);
    box->setFixedSize(width, RowHeight);
    box->setAlignment(alignment);
    return box;
}

} // namespace

GeneratorStatusBox::GeneratorStatusBox(int generator, QAbstractItemModel& sessions, QWidget* parent)
    : QGroupBox(QStringLiteral("Generator Status"), parent), m_generator(generator)
{
    setObjectName(QStringLiteral("grpGenerator%1").arg(generator));

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(3);
    top->setVerticalSpacing(1);
    m_eventGroup = new QComboBox;
    m_eventGroup->setObjectName(QStringLiteral("dblcboEvent%1").arg(generator));
    m_eventGroup->setProperty("tag", generator);
    // currentIndexChanged also fires when code changes the index, for instance while the list is
    // filled, so eventGroupChosen does not prove that the operator chose something.
    connect(m_eventGroup, &QComboBox::currentIndexChanged, this, [this] { Q_EMIT eventGroupChosen(m_generator); });
    top->addWidget(smallLabel(QStringLiteral("Events to Display:")), 0, 0, 1, 2);
    top->addWidget(m_eventGroup, 0, 2, 1, 2);
    addSessionDropDowns(top, sessions);

    // m_grid must be set before addEventRows runs, because that ends in showEventGroup, which
    // works on m_grid and not on a parameter.
    m_grid = new QGridLayout;
    m_grid->setHorizontalSpacing(2);
    m_grid->setVerticalSpacing(1);
    addEventRows(m_grid);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 2, 5, 4);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addLayout(m_grid);
    layout->addStretch(1);
}

// The event number comes before the generator's: "chkEvent" for event 3 of generator 2 gives
// chkEvent32.
QString GeneratorStatusBox::rowName(const char* base, int event) const
{
    return QStringLiteral("%1%2%3").arg(QLatin1String(base)).arg(event).arg(m_generator);
}

void GeneratorStatusBox::addSessionDropDowns(QGridLayout* grid, QAbstractItemModel& sessions)
{
    m_primaryNote = smallLabel(QString(), Qt::AlignCenter);
    m_primaryNote->setObjectName(QStringLiteral("lblPrimaryNote%1").arg(m_generator));
    // The label has to exist by now, since setPrimaryRequired writes into it. Generator 2 starts
    // with "(Required)", any other with "(Optional)".
    setPrimaryRequired(m_generator == 2);

    grid->addWidget(smallLabel(QStringLiteral("Session:")), 1, 0, 1, SessionDropDowns);
    grid->addWidget(smallLabel(QStringLiteral("Primary"), Qt::AlignCenter), 2, 0);
    grid->addWidget(smallLabel(QStringLiteral("-------- Additional --------"), Qt::AlignCenter), 2, 1, 1, 3);
    for (int i = 0; i < SessionDropDowns; ++i) {
        auto* dropDown = new QComboBox;
        dropDown->setObjectName(
            QStringLiteral("cboSession%1%2").arg(m_generator).arg(QLatin1String(SessionSuffixes[i])));
        // A tree view can show several model columns under a header, where the default popup lists
        // one. Without root decoration and expanding it looks like a flat table. Model column 0 is
        // what the closed box shows and what currentText() returns.
        auto* list = new QTreeView(dropDown);
        list->setRootIsDecorated(false);
        list->setItemsExpandable(false);
        list->setAllColumnsShowFocus(true);
        list->header()->setMinimumSectionSize(30);
        list->header()->setStretchLastSection(true);
        list->header()->setDefaultSectionSize(54);
        list->setMinimumWidth(230);
        dropDown->setView(list);
        // The drop-downs share the caller's model, so a change to its rows reaches them together,
        // while each keeps its own current row.
        dropDown->setModel(&sessions);
        dropDown->setModelColumn(0);
        dropDown->setMaxVisibleItems(SessionRows);
        dropDown->setMinimumContentsLength(2);
        dropDown->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        m_sessions.append(dropDown);
        grid->addWidget(dropDown, 3, i);
    }
    grid->addWidget(m_primaryNote, 4, 0);
    grid->addWidget(smallLabel(QStringLiteral("-------- (Optional) --------"), Qt::AlignCenter), 4, 1, 1, 3);
}

void GeneratorStatusBox::addEventRows(QGridLayout* grid)
{
    grid->addWidget(smallLabel(QStringLiteral("Display"), Qt::AlignCenter), 0, DisplayColumn, 1, 2);
    grid->addWidget(smallLabel(QStringLiteral("Comp"), Qt::AlignCenter), 0, CompColumn);
    grid->addWidget(smallLabel(QStringLiteral("Score"), Qt::AlignCenter), 0, ScoreColumn);
    grid->addWidget(smallLabel(QStringLiteral("Waiting"), Qt::AlignCenter), 0, WaitingColumn);
    grid->addWidget(smallLabel(QStringLiteral("Pause"), Qt::AlignCenter), 0, PauseColumn);

    for (int event = 1; event <= MaxEvents; ++event) {
        EventRow& row = m_rows.at(event - 1);
        row.display = new QCheckBox;
        row.display->setObjectName(rowName("chkEvent", event));
        row.display->setChecked(true);
        row.name = new QLabel;
        row.name->setObjectName(rowName("lblEvent", event));
        row.name->setTextFormat(Qt::PlainText); // event names come from the meet database
        row.name->setMinimumWidth(32);
        row.comp = readOnlyBox(rowName("EditNum", event), 34, Qt::AlignRight);
        row.score = readOnlyBox(rowName("EditScore", event), 40, Qt::AlignRight);
        row.waiting = readOnlyBox(rowName("EditWait", event), 36, Qt::AlignCenter);
        row.pause = new QCheckBox;
        row.pause->setObjectName(rowName("chkPause", event));
        if (event == 1)
            row.pause->setToolTip(QStringLiteral("Check the box to pause display of scores for this event"));

        // The headings take grid row 0, so an event's number is also its grid row.
        grid->addWidget(row.display, event, DisplayColumn);
        grid->addWidget(row.name, event, NameColumn);
        grid->addWidget(row.comp, event, CompColumn);
        grid->addWidget(row.score, event, ScoreColumn);
        grid->addWidget(row.waiting, event, WaitingColumn);
        grid->addWidget(row.pause, event, PauseColumn, Qt::AlignCenter);
        grid->setRowMinimumHeight(event, RowHeight);
    }

    m_line = new QFrame;
    m_line->setObjectName(QStringLiteral("linPause%1").arg(m_generator));
    m_line->setFrameShape(QFrame::VLine);
    m_line->setFrameShadow(QFrame::Sunken);
    grid->addWidget(m_line, 1, LineColumn, MaxEvents, 1);
    // With no group yet, this hides the event rows and the line just added, so the box starts with
    // headings only.
    showEventGroup(nullptr);
}

QStringList GeneratorStatusBox::sessionTexts() const
{
    QStringList texts;
    for (const QComboBox* dropDown : m_sessions)
        texts << dropDown->currentText();
    return texts;
}

void GeneratorStatusBox::clearSessions()
{
    // Index -1 means nothing is chosen; sessionTexts then returns an empty string for each
    // drop-down.
    for (QComboBox* dropDown : std::as_const(m_sessions))
        dropDown->setCurrentIndex(-1);
}

bool GeneratorStatusBox::choosePrimarySession(const QString& session)
{
    QComboBox* primary = m_sessions.first();
    // An empty name is turned away before the search, so a blank row in the list cannot match it.
    // findText gives -1 for an unknown session, and the present choice then stays as it was.
    const int row = session.isEmpty() ? -1 : primary->findText(session, Qt::MatchExactly);
    if (row < 0)
        return false;
    primary->setCurrentIndex(row);
    return true;
}

QList<QWidget*> GeneratorStatusBox::choiceControls() const
{
    // The event group comes first, then the sessions from primary to last additional.
    QList<QWidget*> controls{m_eventGroup};
    for (QComboBox* dropDown : m_sessions)
        controls << dropDown;
    return controls;
}

void GeneratorStatusBox::focusPrimarySession()
{
    m_sessions.first()->setFocus();
}

void GeneratorStatusBox::showEventGroup(const EventGroupRow* group)
{
    // A null group shows no rows. With shown = 3, events 1 to 3 take their names from entries 0 to
    // 2 of EventNames, and later rows lose their name and are hidden. The comp, score and waiting
    // texts are left alone, so those of an earlier group remain until clearRows or showScore
    // replaces them.
    const int shown = group ? group->shownEvents() : 0;
    for (int event = 1; event <= MaxEvents; ++event) {
        const EventRow& row = m_rows.at(event - 1);
        const bool visible = event <= shown;
        row.name->setText(visible ? group->EventNames.at(event - 1) : QString());
        for (QWidget* control :
             std::initializer_list<QWidget*>{row.display, row.name, row.comp, row.score, row.waiting, row.pause})
            control->setVisible(visible);
    }
    // The line between Waiting and Pause ends at the last row shown.
    m_grid->removeWidget(m_line);
    // With shown = 4 the line covers grid rows 1 to 4. A span needs at least one row, so with none
    // shown it takes row 1 and is hidden.
    m_grid->addWidget(m_line, 1, LineColumn, qMax(1, shown), 1);
    m_line->setVisible(shown > 0);
}

void GeneratorStatusBox::clearRows()
{
    // Only the three text fields are emptied; event names and the Display and Pause ticks stay as
    // they are.
    for (const EventRow& row : m_rows) {
        row.comp->clear();
        row.score->clear();
        row.waiting->clear();
    }
}

void GeneratorStatusBox::showScore(int event, const ScoreRowText& row)
{
    // `event` must lie between 1 and MaxEvents. Nothing checks whether the row is visible: a
    // hidden row takes the texts too and has them when it is shown again.
    const EventRow& controls = m_rows.at(event - 1);
    controls.comp->setText(row.comp);
    controls.score->setText(row.score);
    controls.waiting->setText(row.waiting);
}

void GeneratorStatusBox::setPrimaryRequired(bool required)
{
    // Only the note changes; nothing here makes the operator choose a primary session.
    m_primaryNote->setText(required ? QStringLiteral("(Required)") : QStringLiteral("(Optional)"));
}

} // namespace lumivane
