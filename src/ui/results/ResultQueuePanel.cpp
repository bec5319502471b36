/*
 * Keeps a list of result requests as text lines and, while running, puts one screen after another
 * on display at a fixed interval. The operator edits the list while it is stopped; start() locks
 * the editing and sets the timer going. Each tick passes the lines to m_cycle, which fills the
 * shared screen and says which line it used. The panel then marks that line, queues the command
 * for its display unit and emits screenQueued(). m_running separates the two states, and every
 * change of it has to be followed by updateMoveButtons().
 */
#include "ui/results/ResultQueuePanel.h"

#include "results/RequestFields.h"
#include "results/RequestText.h"
#include "ui/results/ResultControls.h"
#include "ui/widgets/Accessibility.h"
#include "units/DisplayCommands.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumivane {

using namespace ResultControls;

// The callback handed to m_cycle computes the rows of a request when it is called, and uses
// m_computation through `this`. The queueing controls are widgets outside the panel's own layout
// that are locked along with it; they must live as long as the panel can be started or stopped.
ResultQueuePanel::ResultQueuePanel(ResultQueueServices services, QList<QWidget*> queueingControls, QWidget* parent)
    : QWidget(parent), m_services(services), m_computation(services.meet), m_cycle([this](const QString& request) {
          m_computation.computeRows(request);
          return m_computation.rows();
      }),
      m_queueingControls(std::move(queueingControls))
{
    m_timer1.setObjectName(QStringLiteral("Timer1"));
    m_timer1.setSingleShot(false);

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
    m_lstQueue->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lstQueue->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_lstQueue->setMinimumHeight(80);
    m_spinTime = spin(QStringLiteral("spinTime"), 5, 99, 5);
    m_btnStart = button(QStringLiteral("btnStart"), QStringLiteral("Start"));
    m_btnStop = button(QStringLiteral("btnStop"), QStringLiteral("Stop"));
    m_btnStop->setEnabled(false);
    m_btnClear = button(QStringLiteral("btnClear"), QStringLiteral("Clear"));
    m_btnClose = button(QStringLiteral("btnClose"), QStringLiteral("Close"));
    // Needs the list and both arrow buttons to exist. Nothing is selected yet, so both start
    // disabled.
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

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(queue, 1);
    layout->addLayout(timing);

    connect(m_btnAdd, &QPushButton::clicked, this, &ResultQueuePanel::addClicked);
    connect(m_btnRemove, &QPushButton::clicked, this, &ResultQueuePanel::removeLines);
    connect(m_sbtnUp, &QToolButton::clicked, this, [this] { moveLine(-1); });
    connect(m_sbtnDown, &QToolButton::clicked, this, [this] { moveLine(1); });
    connect(m_lstQueue, &QListWidget::itemSelectionChanged, this, &ResultQueuePanel::updateMoveButtons);
    connect(m_btnStart, &QPushButton::clicked, this, &ResultQueuePanel::start);
    connect(m_btnStop, &QPushButton::clicked, this, &ResultQueuePanel::stop);
    connect(m_btnClear, &QPushButton::clicked, this, &ResultQueuePanel::clearClicked);
    connect(m_btnClose, &QPushButton::clicked, this, &ResultQueuePanel::closeClicked);
    connect(&m_timer1, &QTimer::timeout, this, &ResultQueuePanel::showNextScreen);
}

void ResultQueuePanel::appendLine(const QString& line)
{
    auto* item = new QListWidgetItem(line);
    m_lstQueue->addItem(item);
    // An item can be selected only once it is in the list. Lines selected before stay selected, so
    // the arrows work only if this is the single one.
    item->setSelected(true);
}

void ResultQueuePanel::removeLines()
{
    // Runs from the bottom up, because taking a row shifts those below it; going down the list
    // would skip lines. takeItem() hands the item over, so it has to be deleted here.
    for (int row = m_lstQueue->count() - 1; row >= 0; --row)
        if (m_lstQueue->item(row)->isSelected())
            delete m_lstQueue->takeItem(row);
    updateMoveButtons();
}

void ResultQueuePanel::moveLine(int step)
{
    const QList<QListWidgetItem*> selected = m_lstQueue->selectedItems();
    if (selected.isEmpty())
        return;
    int first = m_lstQueue->count();
    // selectedItems() promises no order, so the topmost selected row is searched for. Only that
    // line moves.
    for (QListWidgetItem* item : selected)
        first = qMin(first, m_lstQueue->row(item));
    const int target = first + step;
    // The top line cannot go up nor the bottom line down; the list stays as it was.
    if (target < 0 || target >= m_lstQueue->count())
        return;
    QListWidgetItem* moved = m_lstQueue->takeItem(first);
    // The target counts in the list without the moved line. In A, B, C, moving B down takes it out
    // of row 1 and inserts it at row 2 behind C; moving it up inserts it at row 0.
    m_lstQueue->insertItem(target, moved);
    // Taking the item out can pass the selection to a neighbour. Clearing it leaves just the moved
    // line selected, so the arrow can be pressed again.
    m_lstQueue->clearSelection();
    moved->setSelected(true);
    m_lstQueue->setCurrentItem(moved);
}

void ResultQueuePanel::updateMoveButtons()
{
    // The running state has to be tested as well: showNextScreen() selects exactly one line on
    // each turn, which would otherwise enable the arrows.
    const bool one = !m_running && m_lstQueue->selectedItems().size() == 1;
    m_sbtnUp->setEnabled(one);
    m_sbtnDown->setEnabled(one);
}

void ResultQueuePanel::lockWhileRunning(bool running)
{
    m_running = running;
    // The arrows are left out because they also depend on the selection; callers run
    // updateMoveButtons() afterwards. Stop always gets the opposite state.
    QList<QWidget*> locked{m_spinTime, m_btnStart, m_btnAdd, m_btnRemove, m_btnClear, m_btnClose, m_lstQueue};
    locked << m_queueingControls;
    for (QWidget* control : std::as_const(locked))
        control->setEnabled(!running);
    m_btnStop->setEnabled(running);
}

void ResultQueuePanel::start()
{
    if (m_lstQueue->count() == 0)
        return;
    // Locking comes first so that the selection change below already finds m_running set.
    lockWhileRunning(true);
    m_lstQueue->clearSelection();
    updateMoveButtons();
    m_cycle.restart();
    // The spin box counts seconds, the timer milliseconds: 5 becomes 5000. The first screen
    // appears after one full interval, not at once. The time is read only here, and its box is
    // locked during the run.
    m_timer1.setInterval(m_spinTime->value() * 1000);
    m_timer1.start();
}

void ResultQueuePanel::stop()
{
    m_timer1.stop();
    lockWhileRunning(false);
    updateMoveButtons();
}

void ResultQueuePanel::showNextScreen()
{
    // The timer rests while a screen is prepared, so the interval counts from the end of that work
    // and slow computing cannot pile up ticks.
    m_timer1.stop();
    // A tick after stop() ends here without starting the timer again, which also covers a stop()
    // called by a receiver of screenQueued().
    if (!m_running || m_lstQueue->count() == 0)
        return;
    // The lines are copied in list order, so the index that comes back fits both `queue` and the
    // list rows.
    QStringList queue;
    for (int row = 0; row < m_lstQueue->count(); ++row)
        queue << m_lstQueue->item(row)->text();
    // A failure leaves the timer off and the queue running: Stop returns it to editing.
    const int shown = m_cycle.fillNextScreen(queue, m_services.screen);
    m_lstQueue->clearSelection();
    m_lstQueue->item(shown)->setSelected(true);
    const QString unitId = requestField(queue.at(shown), RequestField::UnitId);
    // The screen is already filled when the command is queued, and the command is queued before
    // the signal goes out, so receivers find both done.
    m_services.commands.queueResults(unitId);
    Q_EMIT screenQueued(queue.at(shown), m_services.screen, unitId);
    // Starts again with the interval set in start().
    m_timer1.start();
}

} // namespace lumivane
