/*
 * Ties the main window to the display-unit service. The service starts when the window is shown
 * and stops when it closes; in between, signals carry the list of units and the listening state
 * into the list box, and menu actions put commands on the queue. The window's controls are found
 * by object name, so renaming one in the window breaks the link here without a compile error.
 */
#include "units/DisplayUnitAttachment.h"

#include "app/TfrmLVMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QInputDialog>
#include <QListWidget>

namespace lumivane {

namespace {

// Searches all descendants of the window, and the object must also be of the type asked for. The
// assertion works in debug builds only.
template <typename Control>
Control* control(const TfrmLVMain& window, const char* name)
{
    Control* found = window.findChild<Control*>(QString::fromLatin1(name));
    Q_ASSERT(found);
    return found;
}

} // namespace

// The controls are looked up once and the pointers kept, so this object must not be used after the
// window's controls are gone.
DisplayUnitAttachment::WindowGeneratorState::WindowGeneratorState(TfrmLVMain& window)
    : m_btnScoreStop(control<QAbstractButton>(window, "btnScoreStop")),
      m_chkNCAA(control<QCheckBox>(window, "chkNCAA")),
      m_chkDual(control<QCheckBox>(window, "chkDual"))
{
}

bool DisplayUnitAttachment::WindowGeneratorState::runningOrPaused() const
{
    // Hidden, not invisible: a minimised window still runs.
    return !m_btnScoreStop->isHidden();
}

bool DisplayUnitAttachment::WindowGeneratorState::ncaaMode() const
{
    return m_chkNCAA->isChecked();
}

bool DisplayUnitAttachment::WindowGeneratorState::dualSession() const
{
    return m_chkDual->isChecked();
}

// The generator goes into the desk and the desk into the service, so the members must be declared
// in that order. The mirror is connected here, before start() can run, so that the service's first
// signals are not missed.
DisplayUnitAttachment::DisplayUnitAttachment(TfrmLVMain& window, std::optional<DisplayUnitServiceConfig> config)
    : m_window(window),
      m_config(std::move(config)),
      m_generator(window),
      m_desk(window.state(), m_generator),
      m_service(m_desk),
      m_commands(window.state()),
      m_lstIP(control<QListWidget>(window, "lstIP"))
{
    connect(&window, &TfrmLVMain::windowShown, this, &DisplayUnitAttachment::start);
    connect(&window, &TfrmLVMain::windowClosing, this, &DisplayUnitAttachment::stop);
    mirrorConnectedUnits();
    connectGraphicsMenu();
}

void DisplayUnitAttachment::start()
{
    // A configuration given to the constructor wins over the settings. value_or() evaluates its
    // argument either way, so the Options key is read in both cases.
    m_service.start(m_config.value_or(
        DisplayUnitServiceConfig::fromSettings(m_window.LumivaneKey().subKey(QStringLiteral("Options")))));
}

void DisplayUnitAttachment::stop()
{
    m_service.stop();
    // Commands still waiting are dropped and do not carry over to a later start().
    m_window.state().CommandQueue.clear();
}

void DisplayUnitAttachment::mirrorConnectedUnits()
{
    const ConnectedUnitList& units = m_window.state().connectedUnits;
    // Only changes are carried over, by row number. The list box must therefore start level with
    // the units and must not be sorted or filled from elsewhere.
    connect(&units, &ConnectedUnitList::lineAdded, m_lstIP, [this](const QString& text) { m_lstIP->addItem(text); });
    // takeItem() hands the item over to the caller, which has to delete it.
    connect(&units, &ConnectedUnitList::lineRemoved, m_lstIP, [this](int index) { delete m_lstIP->takeItem(index); });
    connect(&units, &ConnectedUnitList::lineChanged, m_lstIP,
            [this](int index, const QString& text) { m_lstIP->item(index)->setText(text); });
    // A port that stays taken is no reason for a message box at every attempt; the list of
    // units says why it stays empty.
    connect(&m_service, &DisplayUnitService::listenFailed, m_lstIP,
            [this](const QString& message) { m_lstIP->setToolTip(message); });
    connect(&m_service, &DisplayUnitService::udpListening, this, &DisplayUnitAttachment::showListening);
    connect(&m_service, &DisplayUnitService::httpListening, this, &DisplayUnitAttachment::showListening);
}

void DisplayUnitAttachment::showListening()
{
    // Either listener may come up first; the text waits until both ports are known and then
    // replaces any earlier failure message.
    if (m_service.udpPort() != 0 && m_service.httpPort() != 0)
        m_lstIP->setToolTip(QStringLiteral("Display units find Lumivane on UDP port %1 and call it on TCP port %2.")
                                .arg(m_service.udpPort())
                                .arg(m_service.httpPort()));
}

void DisplayUnitAttachment::connectGraphicsMenu()
{
    const auto action = [this](const char* name) { return control<QAction>(m_window, name); };
    connect(action("mnuDisplayGraphic"), &QAction::triggered, this, &DisplayUnitAttachment::mnuDisplayGraphicClick);
    // The unit ID is read at the click, so a changed setting applies at once.
    connect(action("mnuClearGraphics"), &QAction::triggered, this,
            [this] { m_commands.QueueClear(m_window.state().settings.UnitID); });
    connect(action("mnuRestartAdCycle"), &QAction::triggered, this, [this] { m_commands.QueueRestartAdCycle(); });
    // "Display Text Message..." has no action.
}

void DisplayUnitAttachment::mnuDisplayGraphicClick()
{
    bool ok = false;
    const QString fileName = QInputDialog::getText(&m_window, QStringLiteral("Enter a file name to display"),
                                                   QStringLiteral("BMP File Name"), QLineEdit::Normal, QString(), &ok);
    // The flag tells Cancel from an empty entry, which is still passed on.
    if (ok)
        m_commands.QueueGraphic(fileName);
}

} // namespace lumivane
