/*
 * Builds the operator's main window and joins the parts that poll a meet database and feed the
 * display units. The constructor makes the controls first and then calls attachParts(), where the
 * parts receive those controls, the shared state and callbacks that look up the current database.
 * startUp() connects to a server and must succeed before the window is shown: showEvent() then
 * starts the services, opens the meet tables and has a meet chosen, which in turn loads event
 * groups and sessions. closeEvent() undoes this in reverse spirit, stopping the services before
 * the tables close. manageServers() repeats the connecting and opening steps while the window
 * stays up, so the database must be asked for again and not kept.
 */
#include "ui/main/MainWindow.h"

#include "core/LogKinds.h"
#include "core/OperatorMessages.h"
#include "core/ProgramRestart.h"
#include "core/VenueLog.h"
#include "ui/countdown/CountdownQueue.h"
#include "ui/countdown/CountdownWindow.h"
#include "ui/log/VenueLogWindow.h"
#include "ui/main/DisplayUnitAttachment.h"
#include "ui/main/DisplayUnitsPanel.h"
#include "ui/main/GeneratorRowsView.h"
#include "ui/main/GeneratorStatusBox.h"
#include "ui/main/LivePageFeed.h"
#include "ui/main/LivePageWindow.h"
#include "ui/main/LiveScoreGenerator.h"
#include "ui/main/MainRibbon.h"
#include "ui/main/MeetChooser.h"
#include "ui/main/NcaaScreenCycle.h"
#include "ui/messages/ConnectingNotice.h"
#include "ui/results/ResultsWindow.h"
#include "ui/settings/SettingsWindow.h"
#include "units/UnitHealthReport.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumivane {

namespace {

// The client area below the menu: a hidden 9 x 9 marker at 590,421 plus 8 pixels.
constexpr int ClientWidth = 607;
// Worked out from the marker: 421 + 9 + 8 = 438, and for the width 590 + 9 + 8 = 607. The
// constructor adds the menu bar's height to this one, because the menu is part of the window but
// not of the client area.
constexpr int ClientHeight = 438;

// Refills a drop-down and keeps the choice by EventID, not by position, so the selection survives
// groups being added, removed or reordered. With 7 chosen and the new rows 3, 7, 9, index 1 is
// selected; if 7 is gone, nothing is. An empty list leaves nothing chosen, which also forgets the
// old choice for the next refill.
void fillEventGroups(QComboBox* dropDown, const QList<EventGroupRow>& groups)
{
    // Clearing and adding change the current index several times, and listeners would react to
    // those passing values. The final index is silent too, so a caller that needs the generator
    // box to follow has to call applyEventGroupChoice() itself.
    const QSignalBlocker quiet(dropDown);
    // Invalid when nothing is selected. Must be read before clear(), which drops the items and
    // their data.
    const QVariant chosen = dropDown->currentData();
    dropDown->clear();
    for (const EventGroupRow& group : groups)
        dropDown->addItem(group.Group, group.EventID);
    // Adding the first item to an empty QComboBox selects it. Setting -1 takes that back when
    // there was no earlier choice, and findData() returns -1 for an EventID that no longer exists.
    dropDown->setCurrentIndex(chosen.isValid() ? dropDown->findData(chosen) : -1);
}

} // namespace

// The log reference is bound once, for the window's lifetime: to the venue log, or to m_unrecorded
// when there is none, so callers can record without a null check. The casts give both branches the
// one type the conditional needs. The error handler gets callbacks for the caption and server name
// because both change later; before startUp() there is no connection and the name is empty.
MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_services(services),
      m_log(services.venueLog ? static_cast<EventLog&>(*services.venueLog) : static_cast<EventLog&>(m_unrecorded)),
      m_kestrovaKey(SettingsKey::kestrova()), m_lumivaneKey(SettingsKey::lumivane()),
      m_errorHandler(
          services.messages, services.restart, [this] { return windowTitle(); },
          [this] { return m_connection ? m_connection->serverName() : QString(); })
{
    setObjectName(QStringLiteral("frmLVMain"));
    setContextMenuPolicy(Qt::PreventContextMenu); // the ribbon cannot be hidden
    QFont small = font();
    small.setPointSizeF(7.5);
    setFont(small);

    m_pollingTimer.setObjectName(QStringLiteral("Timer1"));
    m_ncaaTimer.setObjectName(QStringLiteral("Timer4"));
    // One model serves both generator boxes, so loadSessions() refills the session lists of both
    // at once.
    m_sessionRows = new QStandardItemModel(0, 2, this);
    m_sessionRows->setObjectName(QStringLiteral("dxmemSessions"));
    m_sessionRows->setHorizontalHeaderLabels({QStringLiteral("Session"), QStringLiteral("Desc")});

    buildMenu();
    m_ribbon = new MainRibbon(m_tables);
    addToolBar(Qt::TopToolBarArea, m_ribbon);
    connect(m_ribbon->countdownButton(), &QToolButton::clicked, this, &MainWindow::openCountdown);
    connect(m_ribbon->resultsButton(), &QToolButton::clicked, this, &MainWindow::showResults);
    connect(m_ribbon->setupButton(), &QToolButton::clicked, this, &MainWindow::openSettings);
    connect(m_ribbon->serversButton(), &QToolButton::clicked, this, &MainWindow::manageServers);
    // showVenueLog() makes the same test, because it is public and can be called without the
    // button.
    m_ribbon->venueLogButton()->setEnabled(m_services.venueLog != nullptr);
    connect(m_ribbon->venueLogButton(), &QToolButton::clicked, this, &MainWindow::showVenueLog);
    connect(m_ribbon->meetChooser(), &MeetChooser::meetChosen, this, &MainWindow::applyChosenMeet);

    m_generator1 = new GeneratorStatusBox(1, *m_sessionRows);
    m_generator2 = new GeneratorStatusBox(2, *m_sessionRows);
    // Matches the unchecked dual-session box; applyDualChoice() enables it.
    m_generator2->setEnabled(false);
    connect(m_generator1, &GeneratorStatusBox::eventGroupChosen, this, &MainWindow::applyEventGroupChoice);
    connect(m_generator2, &GeneratorStatusBox::eventGroupChosen, this, &MainWindow::applyEventGroupChoice);

    m_chkDual = new QCheckBox(QStringLiteral("Enable dual-session display"));
    m_chkDual->setObjectName(QStringLiteral("chkDual"));
    // QCheckBox emits clicked for a user's click but not for setChecked(), so code that sets the
    // box has to call applyDualChoice() as well.
    connect(m_chkDual, &QCheckBox::clicked, this, &MainWindow::applyDualChoice);

    auto* second = new QVBoxLayout;
    second->setSpacing(0);
    second->addWidget(m_chkDual);
    second->addWidget(m_generator2, 1);

    auto* first = new QVBoxLayout;
    first->setSpacing(0);
    // Leaves as much room above generator 1 as the dual-session box takes above generator 2, so
    // that the two boxes start at the same height.
    first->addSpacing(m_chkDual->sizeHint().height());
    first->addWidget(m_generator1, 1);

    auto* generators = new QHBoxLayout;
    generators->setSpacing(4);
    generators->addLayout(first, 1);
    generators->addWidget(buildStatusColumn());
    generators->addLayout(second, 1);

    m_lstIP = new QListWidget;
    m_lstIP->setObjectName(QStringLiteral("lstIP"));
    // attachParts() reads this height back through maximumHeight() to give the health panel beside
    // the list the same 44 pixels.
    m_lstIP->setFixedHeight(44);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(4);
    layout->addLayout(generators, 1);
    // lstIP keeps its lines; the "Display units" panel beside it shows each unit's health.
    m_unitsRow = new QHBoxLayout;
    m_unitsRow->setSpacing(4);
    m_unitsRow->addWidget(m_lstIP, 1);
    layout->addLayout(m_unitsRow);
    setCentralWidget(central);

    // Comes after buildMenu(), since the menu bar's size hint depends on its entries. The ribbon
    // takes its room out of the client height.
    setFixedSize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
    m_connectingNotice = new ConnectingNotice(this);
    // Must stay last: it copies the control pointers into the parts, so a control created after
    // this call would be handed over as null.
    attachParts();
}

// The results window has no parent, so Qt's deletion of children does not reach it. Deleting it
// here, in the destructor's body, frees it before the connection and shared state it was built
// with. If it was already closed and freed, the QPointer is null and the delete does nothing.
MainWindow::~MainWindow()
{
    delete m_results;
}

// Creates the parts in order of dependence: the rows view, the live scores that use it, the
// display units that use the live scores, then the live page and the NCAA cycle, which use the
// display units. Moving one up would dereference a pointer that is still null.
void MainWindow::attachParts()
{
    m_errorHandler.recordTo(m_log);
    m_state.commandQueue.recordTo(m_log);
    // Both timers lead to work on the meet database, so they are registered with the handler to be
    // stopped when the connection is lost.
    m_errorHandler.stopOnConnectionLoss(&m_pollingTimer);
    m_errorHandler.stopOnConnectionLoss(&m_ncaaTimer);

    QComboBox* meets = m_ribbon->meetChooser()->dropDown();
    m_rows = std::make_unique<GeneratorRowsView>(
        m_tables, GeneratorRowsView::Controls{meets, {m_generator1, m_generator2}, m_chkDual, m_chkNCAA});

    // "Manage Servers" reselects the meet, its event groups and sessions: not under the rounds.
    QList<QWidget*> locked{meets, m_chkDual, m_ribbon->setupButton(), m_ribbon->countdownButton(),
                           m_ribbon->serversButton()};
    // The generators' own choice controls join the locked list, so meet, event group and session
    // cannot change under a running round.
    locked << m_generator1->choiceControls() << m_generator2->choiceControls();
    // The database is passed as a callback, not a pointer: no connection exists yet while the
    // window is being constructed, and the answer may differ after a change of server.
    m_liveScores =
        new LiveScoreGenerator({m_btnScoreStart,
                                m_btnScoreStop,
                                m_chkPause,
                                m_chkDual,
                                m_chkNCAA,
                                m_grpStatus,
                                {m_generator1, m_generator2},
                                locked},
                               {[this] { return database(); }, m_services.messages, m_state.liveScores,
                                m_state.settings, m_clock, *m_rows, m_pollingTimer, m_ncaaTimer, m_log, m_wallClock},
                               this);
    // Brings the event groups up to date before a start, so the first round does not work with
    // rows read when the tables were opened.
    connect(m_liveScores, &LiveScoreGenerator::aboutToStart, this, &MainWindow::refreshEventGroups);

    m_displayUnits = new DisplayUnitAttachment(
        {m_lstIP, m_mnuDisplayGraphic, m_mnuClearGraphics, m_mnuRestartAdCycle, this},
        {m_state.connectedUnits, m_state.commandQueue, m_state.settings, m_state.screens, m_state.liveScores},
        *m_liveScores, m_clock, m_log, m_lumivaneKey, m_services.unitService, this);
    // In an unattended run startUp() has already called start(), so this signal makes it the
    // second call.
    connect(this, &MainWindow::windowShown, m_displayUnits, &DisplayUnitAttachment::start);
    connect(this, &MainWindow::windowClosing, m_displayUnits, &DisplayUnitAttachment::stop);
    auto* unitHealth = new DisplayUnitsPanel(m_displayUnits->health());
    unitHealth->setFixedHeight(m_lstIP->maximumHeight());
    m_unitsRow->addWidget(unitHealth, 1);

    m_livePage = new LivePageFeed({*m_liveScores, *m_rows, m_state.liveScores, [this] { return database(); },
                                   m_kestrovaKey.subKey(QStringLiteral("Custom")),
                                   [this] { return m_displayUnits->servesLivePage(); }},
                                  m_displayUnits->liveDocument(), this);
    // Whether the live page is served depends on the service listening, so the feed is updated
    // when that begins and not just when scores change.
    connect(&m_displayUnits->service(), &DisplayUnitService::httpListening, m_livePage, &LivePageFeed::update);

    // Shares m_ncaaTimer with the live score generator, which was given the same timer above.
    m_ncaaCycle =
        new NcaaScreenCycle({m_mnuSynchronizeTeamResults, m_mnuNCAABoth, m_mnuNCAAEventsOnly, m_mnuNCAATeamResultsOnly},
                            {[this] { return database(); }, *m_rows, m_state.liveScores, m_state.screens,
                             m_state.settings, m_displayUnits->commands(), m_ncaaTimer, m_log},
                            this);
}

// Creates the menus and keeps pointers to the actions that attachParts() later hands to the
// display units and the NCAA cycle. It therefore has to run before attachParts().
void MainWindow::buildMenu()
{
    QMenu* graphics = menuBar()->addMenu(QStringLiteral("&Graphics"));
    graphics->setObjectName(QStringLiteral("mnuGraphics"));
    const auto item = [](QMenu* menu, const QString& objectName, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(objectName);
        return action;
    };
    m_mnuDisplayGraphic = item(graphics, QStringLiteral("mnuDisplayGraphic"), QStringLiteral("&Display Graphic..."));
    item(graphics, QStringLiteral("mnuDisplayText"), QStringLiteral("Display &Text Message..."));
    m_mnuClearGraphics = item(graphics, QStringLiteral("mnuClearGraphics"), QStringLiteral("&Clear Graphics/Text"));
    m_mnuRestartAdCycle = item(graphics, QStringLiteral("mnuRestartAdCycle"), QStringLiteral("Restart &Ad Cycle"));
    graphics->addSeparator();
    QMenu* ncaa = graphics->addMenu(QStringLiteral("NCAA Results"));
    ncaa->setObjectName(QStringLiteral("mnuNCAAResults"));
    m_mnuSynchronizeTeamResults =
        item(ncaa, QStringLiteral("mnuSynchronizeTeamResults"), QStringLiteral("Synchronize Team Results"));
    ncaa->addSeparator();
    m_mnuNCAABoth = item(ncaa, QStringLiteral("mnuNCAABoth"), QStringLiteral("Show Events and Team Results"));
    m_mnuNCAAEventsOnly = item(ncaa, QStringLiteral("mnuNCAAEventsOnly"), QStringLiteral("Show Events Only"));
    m_mnuNCAATeamResultsOnly =
        item(ncaa, QStringLiteral("mnuNCAATeamResultsOnly"), QStringLiteral("Show Team Results Only"));
    for (QAction* action : {m_mnuSynchronizeTeamResults, m_mnuNCAABoth, m_mnuNCAAEventsOnly, m_mnuNCAATeamResultsOnly})
        action->setCheckable(true);
    // A starting value; readOptions() replaces it with the stored choice after a successful
    // connection.
    m_mnuNCAABoth->setChecked(true);

    // Beside the design's menu; the ribbon has no room left beside the meet chooser.
    QMenu* spectators = menuBar()->addMenu(QStringLiteral("&Spectators"));
    spectators->setObjectName(QStringLiteral("mnuSpectators"));
    connect(item(spectators, QStringLiteral("mnuSpectatorPage"), QStringLiteral("Spectators' &Page...")),
            &QAction::triggered, this, &MainWindow::showSpectatorPage);
}

// Makes the controls that LiveScoreGenerator later drives; nothing is connected here. The column
// is returned without a parent and gets one when the layout holding it is installed on the central
// widget.
QWidget* MainWindow::buildStatusColumn()
{
    m_chkPause = new QCheckBox(QStringLiteral("Pause Scoreboard Display"));
    m_chkPause->setObjectName(QStringLiteral("chkPause"));

    m_grpStatus = new QLabel;
    m_grpStatus->setObjectName(QStringLiteral("grpStatus"));
    m_grpStatus->setAlignment(Qt::AlignCenter);
    // A QLabel does not fill its own background by default; with this the background colour of its
    // palette becomes visible.
    m_grpStatus->setAutoFillBackground(true);
    m_grpStatus->setFrameShape(QFrame::Panel);
    m_grpStatus->setFrameShadow(QFrame::Sunken);
    m_grpStatus->setMinimumHeight(30);
    QFont bold = m_grpStatus->font();
    bold.setBold(true);
    bold.setPointSizeF(10.0);
    m_grpStatus->setFont(bold);

    m_btnScoreStart = new QPushButton(QStringLiteral("Start"));
    m_btnScoreStart->setObjectName(QStringLiteral("btnScoreStart"));
    m_btnScoreStop = new QPushButton(QStringLiteral("Stop"));
    m_btnScoreStop->setObjectName(QStringLiteral("btnScoreStop"));

    m_chkNCAA = new QCheckBox(QStringLiteral("NCAA Mode"));
    m_chkNCAA->setObjectName(QStringLiteral("chkNCAA"));

    auto* column = new QWidget;
    column->setFixedWidth(150);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_chkPause);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("Shinewell is:")));
    layout->addWidget(m_grpStatus);
    layout->addSpacing(8);
    layout->addWidget(new QLabel(QStringLiteral("Click to:")));
    layout->addWidget(m_btnScoreStart);
    layout->addWidget(m_btnScoreStop);
    layout->addSpacing(8);
    layout->addWidget(m_chkNCAA);
    // Takes up the spare height, so the controls stay together at the top.
    layout->addStretch(1);
    return column;
}

// Has to be called before startUp(), which reads the flag to decide how to connect. The error
// handler keeps its own copy for the time after a lost connection.
void MainWindow::setUnattended(bool unattended, const QString& primarySession)
{
    m_unattended = unattended;
    m_errorHandler.setUnattended(unattended, primarySession);
}

// Connects first and reads the stored options only after success. On refusal, failure or an
// exception m_aborted is set, which also keeps showEvent() from opening anything if the window is
// shown all the same. Exceptions do not leave this method; they are shown to the operator and
// become false.
bool MainWindow::startUp()
{
    m_aborted = false;
    updateCaption();

    try {
        m_connection = std::make_unique<ServerConnection>(m_kestrovaKey, m_services.messages, m_services.serverChooser,
                                                          m_services.alias);
        connect(m_connection.get(), &ServerConnection::serverChosen, this, &MainWindow::updateCaption);
        connect(m_connection.get(), &ServerConnection::connectingStarted, m_connectingNotice, &ConnectingNotice::begin);
        connect(m_connection.get(), &ServerConnection::connectingEnded, m_connectingNotice, &ConnectingNotice::end);
        // Connected before the first attempt so that it is timed as well. A further attempt
        // overwrites the value, so recordConnection() logs the duration of the last one.
        connect(m_connection.get(), &ServerConnection::connectingStarted, this,
                [this] { m_connectingSince = m_clock.now(); });
        connect(m_connection.get(), &ServerConnection::connectingEnded, this,
                [this] { m_connectingMs = m_clock.now() - m_connectingSince; });
        // The operator is asked for a server only when none is stored. Declining counts as an
        // outcome of its own below, and no connection is tried.
        const bool chosen = !m_connection->serverName().isEmpty() || m_connection->selectServer();
        if (m_unattended) {
            // The units keep their last screen (a unit with nothing to do gets 1001) while a
            // server that is down is waited for, instead of finding nobody there.
            m_displayUnits->start();
        }
        using Outcome = ServerConnection::Outcome;
        const Outcome outcome = !chosen        ? Outcome::Declined
                                : m_unattended ? m_connection->connectUnattended(m_clock)
                                               : m_connection->connectToServer();
        m_aborted = outcome != Outcome::Connected;
    } catch (...) {
        // Covers errors thrown while the connection is created as well as while connecting. The
        // exception is turned into text here, inside the handler, because std::current_exception()
        // is null outside it.
        m_aborted = true;
        m_services.messages.showMessage({QStringLiteral("Application Error"),
                                         ApplicationErrorHandler::errorText(std::current_exception()),
                                         MessageIcon::Error});
    }
    if (m_aborted)
        return false;

    // Safe to dereference the database from here on, as the outcome was Connected.
    recordConnection();
    updateCaption();
    readOptions();
    return true;
}

// Requires an open connection, since database() is used without a null check; both callers come
// here after the outcome Connected. A dialect that is not PostgreSQL is logged as SQLite.
void MainWindow::recordConnection()
{
    const Database* db = database();
    m_log.record(LogKinds::DatabaseConnected,
                 {{"server", m_connection->serverName()},
                  {"engine", db->dialect().isPostgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite")},
                  {"database", db->target().displayName()},
                  {"connectMs", m_connectingMs}});
}

// Replaces the NCAA box and menu marks with the stored values. ncaaOptions() is the reverse and
// closeEvent() stores its result, so an option added to one needs adding to the other.
void MainWindow::readOptions()
{
    const LumivaneOptions options(m_lumivaneKey);
    m_state.settings = options.readOperatorSettings();
    const NcaaOptions ncaa = options.readNcaaOptions();
    m_chkNCAA->setChecked(ncaa.NCAAMode);
    m_mnuSynchronizeTeamResults->setChecked(ncaa.NCAASync);
    m_mnuNCAABoth->setChecked(ncaa.NCAABoth);
    m_mnuNCAAEventsOnly->setChecked(ncaa.NCAAEventsOnly);
    m_mnuNCAATeamResultsOnly->setChecked(ncaa.NCAATeamOnly);
}

NcaaOptions MainWindow::ncaaOptions() const
{
    // Filled by position: mode, synchronize, both, events only, team only. All five are bools, so
    // a changed order would still compile and store the marks under the wrong options.
    return {m_chkNCAA->isChecked(), m_mnuSynchronizeTeamResults->isChecked(), m_mnuNCAABoth->isChecked(),
            m_mnuNCAAEventsOnly->isChecked(), m_mnuNCAATeamResultsOnly->isChecked()};
}

// Runs again whenever a server is chosen. Both texts go into one arg() call, which replaces them
// in a single pass, so a percent sign in a server name is not taken for a placeholder.
void MainWindow::updateCaption()
{
    setWindowTitle(
        QStringLiteral("Lumivane v%1 - Remote Scoreboard Generator, Server: %2")
            .arg(QStringLiteral(LUMIVANE_VERSION_TEXT), m_connection ? m_connection->serverName() : QString()));
}

Database* MainWindow::database() const
{
    return m_connection ? m_connection->database() : nullptr;
}

// Qt also sends show events later, for instance when a minimized window is restored; m_shown
// limits the opening steps to the first one. They are skipped as well after an aborted start-up or
// without a database.
void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_shown || m_aborted || !database())
        return;
    m_shown = true;
    // Centres the window in the screen area left free by task bars. On a free area of 1920 x 1040
    // at 0,0 with a window of 607 x 460, the centres are 959,519 and 303,229, so it moves to
    // 656,290.
    move(screen()->availableGeometry().center() - rect().center());
    // Sent before the tables open, so the display-unit service is already started when choosing a
    // meet sets off further work.
    Q_EMIT windowShown();
    openTables();
    m_ribbon->meetChooser()->chooseMeetToSelect();
}

// The closing steps run once per showing. Listeners stop first, while the meet rows still exist;
// the tables close after that. Clearing m_shown makes a second close do nothing and lets a later
// show open everything again.
void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_shown) {
        Q_EMIT windowClosing();
        m_pollingTimer.stop();
        closeTables();
        // The NCAA choices are stored here, from the marks as they stand at closing.
        LumivaneOptions(m_lumivaneKey).writeNcaaOptions(ncaaOptions());
        m_shown = false;
    }
    event->accept();
}

// Requires a database: showEvent() checks for one and manageServers() arrives with a new
// connection. The event groups are filled without signals and without a choice; applying a meet
// selects its default group.
void MainWindow::openTables()
{
    m_tables.open(*database());
    m_ribbon->meetChooser()->showMeets();
    fillEventGroups(m_generator1->eventGroupDropDown(), m_tables.eventGroups());
    fillEventGroups(m_generator2->eventGroupDropDown(), m_tables.eventGroups());
}

// Filling the drop-downs with an empty list also drops the chosen EventID, so an ID from the old
// database is not carried over to the next one.
void MainWindow::closeTables()
{
    m_tables.close();
    m_ribbon->meetChooser()->clear();
    fillEventGroups(m_generator1->eventGroupDropDown(), {});
    fillEventGroups(m_generator2->eventGroupDropDown(), {});
}

// Does nothing while no tables are open. The refill is silent, so both boxes are told explicitly;
// a group may have new details, or be gone, even though the operator chose nothing.
void MainWindow::refreshEventGroups()
{
    if (!database() || !m_tables.isOpen())
        return;
    m_tables.reloadEventGroups(*database());
    fillEventGroups(m_generator1->eventGroupDropDown(), m_tables.eventGroups());
    fillEventGroups(m_generator2->eventGroupDropDown(), m_tables.eventGroups());
    applyEventGroupChoice(1);
    applyEventGroupChoice(2);
}

const MeetRow* MainWindow::currentMeet() const
{
    return m_rows->currentMeet();
}

// Any number other than 2 gives generator 1.
GeneratorStatusBox& MainWindow::generatorBox(int generator) const
{
    return generator == 2 ? *m_generator2 : *m_generator1;
}

const EventGroupRow* MainWindow::eventGroup(int generator) const
{
    return m_rows->eventGroup(generator);
}

QStringList MainWindow::sessionTexts(int generator) const
{
    return generatorBox(generator).sessionTexts();
}

// Entries are not removed. A destroyed window leaves a null QPointer behind, which manageServers()
// skips, so each newly opened window can simply be appended.
void MainWindow::closeBeforeServerChange(QWidget* window)
{
    m_closeBeforeServerChange.append(window);
}

// Overrides the event group of both generators with the meet's default; if that EventID is not in
// the list, findData() gives -1 and no group is selected. meetChanged is sent before the sessions
// are reloaded, so a listener still sees the previous session rows.
void MainWindow::applyChosenMeet()
{
    const MeetRow* meet = currentMeet();
    if (!meet)
        return;
    for (GeneratorStatusBox* box : {m_generator1, m_generator2}) {
        QComboBox* dropDown = box->eventGroupDropDown();
        dropDown->setCurrentIndex(dropDown->findData(meet->Def_EventID));
    }
    Q_EMIT meetChanged(meet->MeetID);
    loadSessions();
}

void MainWindow::loadSessions()
{
    // Removes rows and not the whole content, because clear() would also drop the column headers
    // set in the constructor.
    m_sessionRows->removeRows(0, m_sessionRows->rowCount());
    // Without a meet or database the model stays entirely empty. A meet with three sessions gives
    // four rows, the blank one first.
    if (const MeetRow* meet = currentMeet(); meet && database()) {
        // A blank first row lets the operator take a session back out of a drop-down.
        m_sessionRows->appendRow({new QStandardItem, new QStandardItem});
        for (const SessionRow& session : MeetTables::readSessions(*database(), meet->MeetID))
            m_sessionRows->appendRow({new QStandardItem(session.Session), new QStandardItem(session.Desc)});
    }
    // After the refill: a drop-down given rows picks the first one by itself.
    m_generator1->clearSessions();
    m_generator2->clearSessions();
}

// Passes null on when no group is chosen, so that the box can show that state too.
void MainWindow::applyEventGroupChoice(int generator)
{
    generatorBox(generator).showEventGroup(eventGroup(generator));
}

// With two sessions shown, generator 1 is told that its primary session is required; turning the
// box off lifts this again.
void MainWindow::applyDualChoice()
{
    const bool dual = m_chkDual->isChecked();
    m_generator2->setEnabled(dual);
    m_generator1->setPrimaryRequired(dual);
}

bool MainWindow::choosePrimarySession(const QString& session)
{
    return m_generator1->choosePrimarySession(session);
}

ResultsWindow* MainWindow::resultsWindow() const
{
    return m_results;
}

// Keeps a single results window. It frees itself when closed, which empties m_results, so the next
// click builds a new one with the database and meet of that moment. Without a database a new one
// is not opened.
void MainWindow::showResults()
{
    if (!m_results) {
        Database* meet = database();
        if (!meet)
            return;
        const MeetRow* shown = currentMeet();
        m_results = new ResultsWindow(
            {*meet, m_services.messages, m_displayUnits->commands(), m_state.screens.results, m_kestrovaKey},
            shown ? std::optional<int>(shown->MeetID) : std::nullopt);
        m_results->setAttribute(Qt::WA_DeleteOnClose);
        // The window is built on the current database object, so it has to be gone before
        // manageServers() replaces the connection.
        closeBeforeServerChange(m_results);
        m_errorHandler.stopOnConnectionLoss(&m_results->cycleTimer());
        connect(this, &MainWindow::meetChanged, m_results, &ResultsWindow::syncMeet);
        connect(m_results, &ResultsWindow::screenQueued, this,
                [this](const QString& request, const ResultsScreen& screen, const QString& unitId) {
                    m_log.record(
                        LogKinds::ResultScreen,
                        {{"unit", unitId}, {"title", screen.Title}, {"event", screen.EvName}, {"request", request}});
                });
        connect(m_results, &ResultsWindow::unitsCleared, this, [this](const QString& unitId) {
            m_log.record(LogKinds::GraphicsCleared, {{"unit", unitId}, {"from", QStringLiteral("results window")}});
        });
        // The window has no parent, so closing the main window would otherwise leave it open.
        connect(this, &MainWindow::windowClosing, m_results, &QWidget::close);
    }
    // show() alone would leave a minimized window minimized.
    if (m_results->isMinimized())
        m_results->showNormal();
    m_results->show();
    m_results->raise();
    m_results->activateWindow();
}

VenueLogWindow* MainWindow::venueLogWindow() const
{
    return m_venueLogWindow;
}

void MainWindow::showVenueLog()
{
    if (!m_services.venueLog)
        return;
    if (!m_venueLogWindow) {
        // Called when the operator saves, by which time m_venueLogWindow is set and can be the
        // dialog's parent. Cancelling the dialog returns an empty path.
        const auto askZipPath = [this](const QString& suggestedName) {
            const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
            return QFileDialog::getSaveFileName(m_venueLogWindow, QStringLiteral("Save for support"),
                                                documents + QLatin1Char('/') + suggestedName,
                                                QStringLiteral("Zip archives (*.zip)"));
        };
        // The support documents come through a callback, so they describe the moment of saving and
        // not of opening. The window gets no database and is therefore not registered with
        // closeBeforeServerChange().
        m_venueLogWindow = new VenueLogWindow({*m_services.venueLog, m_wallClock, m_services.messages, askZipPath,
                                               [this] { return supportDocuments(); }});
        m_venueLogWindow->setAttribute(Qt::WA_DeleteOnClose);
        connect(this, &MainWindow::windowClosing, m_venueLogWindow, &QWidget::close);
    }
    if (m_venueLogWindow->isMinimized())
        m_venueLogWindow->showNormal();
    m_venueLogWindow->show();
    m_venueLogWindow->raise();
    m_venueLogWindow->activateWindow();
}

// Settings and unit health are read at each call. The names with a slash put the two settings
// texts in a folder of their own.
QList<SupportDocument> MainWindow::supportDocuments() const
{
    return {{QStringLiteral("version.txt"), SupportBundle::versionText(m_wallClock.now())},
            {QStringLiteral("settings/Lumivane.txt"), SupportBundle::settingsText(m_lumivaneKey)},
            {QStringLiteral("settings/Kestrova.txt"), SupportBundle::settingsText(m_kestrovaKey)},
            {QStringLiteral("units-health.json"),
             QJsonDocument(unitHealthReport(m_displayUnits->health())).toJson(QJsonDocument::Indented)}};
}

// Needs the connection made by startUp(). Nothing is changed until the registered windows are
// closed; after that the tables close, the server is chosen and everything is opened again as at
// show time.
void MainWindow::manageServers()
{
    for (const QPointer<QWidget>& window : std::as_const(m_closeBeforeServerChange)) {
        if (window && window->isVisible())
            window->close();
    }
    // A window may refuse to close, so the list is checked again. Visibility decides and not the
    // pointer alone, because Qt deletes a WA_DeleteOnClose window later, from the event loop, and
    // the pointer can still be set here.
    const bool stillOpen = std::any_of(m_closeBeforeServerChange.cbegin(), m_closeBeforeServerChange.cend(),
                                       [](const QPointer<QWidget>& window) { return window && window->isVisible(); });
    if (stillOpen) {
        m_services.messages.showMessage({QStringLiteral("Open Window Warning"),
                                         QStringLiteral("All windows must be closed before the server can be "
                                                        "changed.\n\nPlease save any changes and close any open "
                                                        "windows and then try again."),
                                         MessageIcon::Warning});
        return;
    }

    // Closed before the choice, while the old database is still there.
    closeTables();
    // Cancel keeps the server: the connection below opens the same one again.
    m_connection->selectServer();
    // The old tables are already closed, so there is nothing to return to and the program ends.
    if (m_connection->connectToServer() != ServerConnection::Outcome::Connected) {
        m_services.restart.terminate();
        return;
    }
    recordConnection();
    openTables();
    m_ribbon->meetChooser()->chooseMeetToSelect();
    // The drop-downs were refilled without signals, so the boxes are brought in line by hand.
    applyEventGroupChoice(1);
    applyEventGroupChoice(2);
}

void MainWindow::openCountdown()
{
    // Declared before the window that uses it, so it is destroyed after it. Both live until exec()
    // returns.
    CountdownQueue output(m_displayUnits->commands());
    CountdownWindow window(m_clock, m_state.screens.countdown, output, this);
    const CountdownTimer& countdown = window.countdown();
    connect(&countdown, &CountdownTimer::periodStarted, this,
            [this, &countdown](const QString& period) { recordCountdown(countdown, period); });
    connect(&countdown, &CountdownTimer::stopped, this, [this] {
        m_log.record(LogKinds::CountdownStop, {{"unit", m_state.settings.UnitID}});
    });
    window.exec();
}

// Logs the length and lines of the period that is starting: those of the countdown, or those of
// the restart wait for any other period. Seconds are padded to two digits and minutes are not, so
// 5 minutes 7 seconds becomes "5:07".
void MainWindow::recordCountdown(const CountdownTimer& countdown, const QString& period)
{
    const CountdownSetup& setup = countdown.setup();
    const bool counting = countdown.period() == CountdownTimer::Period::Countdown;
    const CountdownLength& length = counting ? setup.countdown : setup.restartWait;
    m_log.record(LogKinds::CountdownStart,
                 {{"unit", m_state.settings.UnitID},
                  {"period", period},
                  {"length", QStringLiteral("%1:%2").arg(length.minutes).arg(length.seconds, 2, 10, QLatin1Char('0'))},
                  {"text", QJsonArray::fromStringList(counting ? setup.countdownLines : setup.restartLines)}});
}

// Reads everything again however the dialog was closed, since its result is not looked at. The
// Setup button is among the locked controls, so this does not happen during the rounds.
void MainWindow::openSettings()
{
    SettingsWindow window(m_lumivaneKey, m_services.messages, this);
    window.exec();
    refreshEventGroups();
    m_state.settings = LumivaneOptions(m_lumivaneKey).readOperatorSettings();
}

// The addresses are taken once, when the window opens.
void MainWindow::showSpectatorPage()
{
    LivePageWindow window(m_displayUnits->spectatorAddresses(), this);
    window.exec();
}

} // namespace lumivane
