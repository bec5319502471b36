/*
 * Ties the display-unit service to the main window's controls. start() completes a service
 * configuration and begins listening; the service's port signals then lead to showListening, which
 * updates the list's tooltip and the address code in the live document. Changes among the
 * connected units arrive as signals and are copied line by line into the list widget. The Graphics
 * menu's actions queue commands and record them in the log. stop() ends the listening and empties
 * the command queue.
 */
#include "ui/main/DisplayUnitAttachment.h"

#include "core/LogKinds.h"
#include "core/OperatorSettings.h"
#include "units/ConnectedUnitList.h"
#include "units/LivePageAddresses.h"
#include "units/QrCode.h"
#include "units/UnitCommandQueue.h"

#include <QAction>
#include <QInputDialog>
#include <QListWidget>

namespace lumivane {

// Members are built in the order the header declares them: m_desk takes a pointer to m_health and
// m_service takes m_desk, so those declarations must stay in that order. Destruction runs in
// reverse, so the service goes before the desk it was given.
DisplayUnitAttachment::DisplayUnitAttachment(Controls controls, DisplayUnitDesk::Sources sources,
                                             const GeneratorStateView& generator, const MonotonicClock& clock,
                                             EventLog& log, SettingsKey lumivaneKey,
                                             std::optional<DisplayUnitServiceConfig> config, QObject* parent)
    : QObject(parent), m_controls(controls), m_sources(sources), m_log(log), m_lumivaneKey(std::move(lumivaneKey)),
      m_config(std::move(config)), m_health(clock), m_desk(sources, generator, &m_health), m_service(m_desk),
      m_commands(sources.commandQueue, sources.connectedUnits, sources.settings)
{
    m_health.recordTo(log);
    m_healthCheck.setInterval(HealthCheckIntervalMs);
    connect(&m_healthCheck, &QTimer::timeout, this, [this] { m_health.recordLateAndLost(); });
    mirrorConnectedUnits(sources.connectedUnits);
    connectGraphicsMenu();
}

void DisplayUnitAttachment::start()
{
    // An unattended start listens before the window shows: its units keep their connections.
    if (m_service.isRunning())
        return;
    DisplayUnitServiceConfig config =
        m_config.value_or(DisplayUnitServiceConfig::fromSettings(m_lumivaneKey.subKey(QStringLiteral("Options"))));
    // These three replace whatever the given configuration carried, on a local copy; m_config
    // itself stays as it was for the next start.
    config.health = &m_health;
    config.liveDocument = &m_liveDocument;
    config.log = &m_log;
    // showListening reads both values through spectatorAddresses, so they are set before the
    // service starts and can signal a port.
    m_servesLivePage = config.livePage;
    m_listenAddress = config.bindAddress;
    m_service.start(config);
    m_healthCheck.start();
}

void DisplayUnitAttachment::stop()
{
    // The timer stops first, so units that can no longer reach the service are not recorded as
    // late or lost.
    m_healthCheck.stop();
    m_service.stop();
    m_sources.commandQueue.clear();
}

void DisplayUnitAttachment::mirrorConnectedUnits(const ConnectedUnitList& units)
{
    QListWidget* list = m_controls.units;
    connect(&units, &ConnectedUnitList::lineAdded, list, [list](const QString& text) { list->addItem(text); });
    // takeItem hands the item over to the caller, so it has to be deleted here.
    connect(&units, &ConnectedUnitList::lineRemoved, list, [list](int index) { delete list->takeItem(index); });
    connect(&units, &ConnectedUnitList::lineChanged, list,
            [list](int index, const QString& text) { list->item(index)->setText(text); });
    // A port that stays taken is no reason for a message box at every attempt; the list of
    // units says why it stays empty.
    connect(&m_service, &DisplayUnitService::listenFailed, list,
            [list](const QString& message) { list->setToolTip(message); });
    // Both signals lead to the same slot because either port may come first; the tooltip is
    // written once both are nonzero.
    connect(&m_service, &DisplayUnitService::udpListening, this, &DisplayUnitAttachment::showListening);
    connect(&m_service, &DisplayUnitService::httpListening, this, &DisplayUnitAttachment::showListening);
}

void DisplayUnitAttachment::showListening()
{
    if (m_service.udpPort() != 0 && m_service.httpPort() != 0)
        m_controls.units->setToolTip(
            QStringLiteral("Display units find Lumivane on UDP port %1 and call it on TCP port %2.")
                .arg(m_service.udpPort())
                .arg(m_service.httpPort()));
    // The code a board shows with qr=1: the first address, where most phones get through.
    const QStringList addresses = spectatorAddresses();
    // Without an address, or when encoding gives nothing, an empty array is published, so an
    // earlier code does not stay behind.
    const std::optional<QrCode> code = addresses.isEmpty() ? std::nullopt : QrCode::encode(addresses.first());
    m_liveDocument.publishAddressCode(code ? code->svg(addresses.first()) : QByteArray());
}

QStringList DisplayUnitAttachment::spectatorAddresses() const
{
    if (!m_servesLivePage || m_service.httpPort() == 0)
        return {};
    return LivePageAddresses::of(m_listenAddress, m_service.httpPort());
}

void DisplayUnitAttachment::connectGraphicsMenu()
{
    connect(m_controls.displayGraphic, &QAction::triggered, this, &DisplayUnitAttachment::askForGraphic);
    connect(m_controls.clearGraphics, &QAction::triggered, this, [this] {
        m_commands.queueClear(m_sources.settings.UnitID);
        m_log.record(LogKinds::GraphicsCleared, {{"unit", m_sources.settings.UnitID}});
    });
    connect(m_controls.restartAdCycle, &QAction::triggered, this, [this] {
        m_commands.queueRestartAdCycle();
        m_log.record(LogKinds::AdCycleRestarted, {{"unit", m_sources.settings.UnitID}});
    });
    // "Display Text Message..." has no action.
}

void DisplayUnitAttachment::askForGraphic()
{
    bool ok = false;
    const QString fileName =
        QInputDialog::getText(m_controls.dialogParent, QStringLiteral("Enter a file name to display"),
                              QStringLiteral("BMP File Name"), QLineEdit::Normal, QString(), &ok);
    // Cancelling gives ok == false, and a name of nothing but blanks is dropped as well. The text
    // goes on untrimmed.
    if (!ok || fileName.trimmed().isEmpty())
        return;
    m_commands.queueGraphic(fileName);
    // The log gets the name as graphicFileName returns it, which need not be the text typed.
    m_log.record(LogKinds::GraphicShown,
                 {{"unit", m_sources.settings.UnitID}, {"file", DisplayCommands::graphicFileName(fileName)}});
}

} // namespace lumivane
