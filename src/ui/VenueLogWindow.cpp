/*
 * Shows log records from the files in a filtered table, keeps it current as lines are written, and
 * writes the support zip. Reading the files fills m_read, the unfiltered list for the chosen
 * hours; the kind, unit and number filters then only pick from that list into the model, without
 * touching the files. Newly written lines go into both, so a later filter change still finds them.
 * The zip is written on a worker thread, and its outcome is reported back on the window's own
 * thread.
 */
#include "ui/VenueLogWindow.h"

#include "core/LogKinds.h"
#include "core/LogLine.h"
#include "core/LogReader.h"
#include "core/OperatorMessages.h"
#include "core/VenueLog.h"
#include "core/WallClock.h"
#include "ui/VenueLogModel.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

namespace lumivane {

namespace {

// 24 * 31 = 744 hours, the furthest the hours box can look back.
constexpr int MostHours = 24 * 31;

} // namespace

// The controls come first, because reload reads the hours box and applyFilter fills the model, and
// both exist only after buildControls.
VenueLogWindow::VenueLogWindow(VenueLogWindowServices services, QWidget* parent)
    : QWidget(parent, Qt::Window), m_services(std::move(services))
{
    setObjectName(QStringLiteral("frmVenueLog"));
    setWindowTitle(QStringLiteral("Venue log"));
    buildControls();
    connect(&m_services.log, &VenueLog::linesWritten, this, &VenueLogWindow::addWritten);
    reload();
}

void VenueLogWindow::buildControls()
{
    m_spinHours = new QSpinBox;
    m_spinHours->setObjectName(QStringLiteral("spinHours"));
    m_spinHours->setRange(1, MostHours);
    // Set before valueChanged is connected below, so the default does not start a reading; the
    // constructor's own reload does the first one.
    m_spinHours->setValue(DefaultHours);
    m_spinHours->setSuffix(QStringLiteral(" h"));

    m_cboKind = new QComboBox;
    m_cboKind->setObjectName(QStringLiteral("cboKind"));
    m_cboKind->addItem(QStringLiteral("All kinds"));
    m_cboKind->addItems(LogKinds::filterChoices());

    m_txtUnit = new QLineEdit;
    m_txtUnit->setObjectName(QStringLiteral("txtUnit"));
    m_txtUnit->setPlaceholderText(QStringLiteral("any"));
    m_txtUnit->setMaxLength(100);

    m_txtNum = new QLineEdit;
    m_txtNum->setObjectName(QStringLiteral("txtNum"));
    m_txtNum->setPlaceholderText(QStringLiteral("any"));
    // The upper bound of nine digits stays within an int, so toInt in filter cannot overflow on an
    // accepted number.
    m_txtNum->setValidator(new QIntValidator(0, 999999999, m_txtNum));

    auto* filters = new QHBoxLayout;
    filters->addWidget(new QLabel(QStringLiteral("Last")));
    filters->addWidget(m_spinHours);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QStringLiteral("Kind")));
    filters->addWidget(m_cboKind, 1);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QStringLiteral("Unit")));
    filters->addWidget(m_txtUnit);
    filters->addSpacing(12);
    filters->addWidget(new QLabel(QStringLiteral("Number")));
    filters->addWidget(m_txtNum);

    m_model = new VenueLogModel(this);
    m_grdLog = new QTableView;
    m_grdLog->setObjectName(QStringLiteral("grdLog"));
    m_grdLog->setModel(m_model);
    m_grdLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdLog->setWordWrap(false);
    m_grdLog->verticalHeader()->hide();
    m_grdLog->verticalHeader()->setDefaultSectionSize(m_grdLog->fontMetrics().height() + 6);
    m_grdLog->horizontalHeader()->setStretchLastSection(true);
    // Column widths can only be set once the model is attached, since the header has no sections
    // before that. The details column takes the remaining width as the last, stretched section.
    m_grdLog->setColumnWidth(VenueLogModel::TimeColumn, 170);
    m_grdLog->setColumnWidth(VenueLogModel::KindColumn, 170);

    m_lblSkipped = new QLabel;
    m_lblSkipped->setObjectName(QStringLiteral("lblSkipped"));
    m_btnSaveForSupport = new QPushButton(QStringLiteral("Save for support…"));
    m_btnSaveForSupport->setObjectName(QStringLiteral("btnSaveForSupport"));
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("btnClose"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_lblSkipped, 1);
    buttons->addWidget(m_btnSaveForSupport);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filters);
    layout->addWidget(m_grdLog, 1);
    layout->addLayout(buttons);
    resize(900, 520);

    // Only the hours need the files read again, as a longer span may reach records that m_read
    // does not hold. The other three controls just filter what was read.
    connect(m_spinHours, &QSpinBox::valueChanged, this, &VenueLogWindow::reload);
    connect(m_cboKind, &QComboBox::currentIndexChanged, this, &VenueLogWindow::applyFilter);
    connect(m_txtUnit, &QLineEdit::textChanged, this, &VenueLogWindow::applyFilter);
    connect(m_txtNum, &QLineEdit::textChanged, this, &VenueLogWindow::applyFilter);
    connect(m_btnSaveForSupport, &QPushButton::clicked, this, &VenueLogWindow::saveForSupport);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void VenueLogWindow::reload()
{
    LogFilter since;
    // Hours become seconds counted back from the clock: the default 12 gives -43200. Only the time
    // goes into this filter, so m_read holds every kind, unit and number of the span.
    since.since = m_services.clock.now().addSecs(-qint64(m_spinHours->value()) * 3600);
    QList<LogEntry> read;
    m_damaged =
        LogReader(m_services.log.folder()).read(since, [&](LogEntry&& entry) { read.append(std::move(entry)); });
    // The records are collected in reading order and turned round, since m_read and the model keep
    // the newest first.
    std::reverse(read.begin(), read.end());
    m_read = std::move(read);
    m_lblSkipped->setText(m_damaged == 0 ? QString() : QStringLiteral("%1 damaged line(s) skipped").arg(m_damaged));
    applyFilter();
}

LogFilter VenueLogWindow::filter() const
{
    LogFilter chosen;
    // Index 0 is "All kinds", which leaves the list of kinds empty instead of naming one.
    if (m_cboKind->currentIndex() > 0)
        chosen.kinds << m_cboKind->currentText();
    chosen.unit = m_txtUnit->text().trimmed();
    bool isNumber = false;
    const int num = m_txtNum->text().toInt(&isNumber);
    // An empty box does not convert, so num stays unset; a typed 0 does convert and is a number to
    // filter by.
    if (isNumber)
        chosen.num = num;
    return chosen;
}

// Filters m_read afresh each time and replaces the model's whole list. copy_if keeps the order, so
// the result is newest first without sorting.
void VenueLogWindow::applyFilter()
{
    const LogFilter chosen = filter();
    QList<LogEntry> shown;
    std::copy_if(m_read.cbegin(), m_read.cend(), std::back_inserter(shown),
                 [&](const LogEntry& entry) { return chosen.matches(entry); });
    m_model->setEntries(std::move(shown));
}

// Takes a batch of written lines and puts its records on top of both lists. The batch is walked
// backwards: lines A, B, C become C, B, A, ahead of what was already there. A line that does not
// parse is left out.
void VenueLogWindow::addWritten(const QList<QByteArray>& lines)
{
    const LogFilter chosen = filter();
    QList<LogEntry> added;
    QList<LogEntry> shown;
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        std::optional<LogEntry> entry = LogLine::parse(*line);
        if (!entry)
            continue;
        // The copy for the model has to be made before the entry is moved into the unfiltered list
        // below, which leaves it emptied.
        if (chosen.matches(*entry))
            shown.append(*entry);
        added.append(std::move(*entry));
    }
    m_read = added + m_read;
    m_model->prepend(shown);
}

// Asks for a path, gathers everything the zip needs on this thread, then leaves the writing to a
// worker. A cancelled dialog gives an empty path and changes nothing.
void VenueLogWindow::saveForSupport()
{
    const QString suggested = QStringLiteral("lumivane-support-%1.zip")
                                  .arg(m_services.clock.now().toString(QStringLiteral("yyyy-MM-dd-HHmm")));
    const QString path = m_services.askZipPath(suggested);
    if (path.isEmpty())
        return;
    // What was recorded until now belongs in the zip.
    m_services.log.waitUntilWritten(2000);
    const QList<SupportDocument> documents = m_services.supportDocuments();
    const LogFolder folder = m_services.log.folder();
    // Stays disabled until reportSupportZip runs, so a second zip cannot be started from this
    // window while one is being written.
    m_btnSaveForSupport->setEnabled(false);
    // Compressing a month of logs takes seconds: not on the thread that answers the units.
    auto error = std::make_shared<QString>();
    // The worker captures copies of the path, folder and documents and uses no member of the
    // window. It shares only the error text, which is read after the thread has finished.
    QThread* worker = QThread::create([=] { *error = SupportBundle::write(path, folder, documents); });
    // With the window as context the report runs on the window's thread, and is dropped if the
    // window has been destroyed by then. The thread object deletes itself through the next
    // connection either way.
    connect(worker, &QThread::finished, this, [this, path, error] { reportSupportZip(path, *error); });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

// An empty error means the zip was written. The button comes back in both cases, so a failed save
// can be tried again.
void VenueLogWindow::reportSupportZip(const QString& path, const QString& error)
{
    m_btnSaveForSupport->setEnabled(true);
    if (error.isEmpty())
        m_services.messages.showMessage({QStringLiteral("Save for Support"),
                                         QStringLiteral("The venue log, the settings and the display units' health "
                                                        "have been saved in\n%1")
                                             .arg(QDir::toNativeSeparators(path)),
                                         MessageIcon::Information});
    else
        m_services.messages.showMessage({QStringLiteral("Save for Support"),
                                         QStringLiteral("The file for support could not be saved.\n%1").arg(error),
                                         MessageIcon::Error});
}

} // namespace lumivane
