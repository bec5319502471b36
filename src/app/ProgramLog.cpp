/*
 * Keeps the log of one program run and ties it to the operator's messages. The constructor opens
 * the log with the limits from the settings, and the record methods then add entries for the
 * start, an unattended start and the stop. When the log reports that it cannot write, the operator
 * gets a warning and the program goes on.
 */
#include "app/ProgramLog.h"

#include "core/LogKinds.h"
#include "core/LumivaneOptions.h"
#include "db/ServerList.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace lumivane {

// Members are built in the order the header declares them, whatever the order here: m_log takes
// m_clock, and m_capture and m_messages take m_log, so the clock must stay declared first and the
// log second.
ProgramLog::ProgramLog(OperatorMessages& shownMessages)
    : m_log(LogFolder(LogFolder::standardPath()), LumivaneOptions(SettingsKey::lumivane()).readLogLimits(), m_clock),
      m_capture(m_log), m_messages(shownMessages, m_log)
{
    connect(&m_log, &VenueLog::cannotWrite, this, &ProgramLog::reportUnwritable);
}

void ProgramLog::recordStart(const QStringList& arguments)
{
    const SettingsKey lumivane = SettingsKey::lumivane();
    const SettingsKey options = lumivane.subKey(QStringLiteral("Options"));
    QJsonObject optionValues;
    // Values go in as text under their own names, so an option added to the settings later appears
    // in the log without a change here.
    for (const QString& name : options.valueNames())
        optionValues.insert(name, options.readString(name));
    // mid(1) drops the program path that Qt puts first: {"lumivane", "--start"} is recorded as
    // ["--start"].
    m_log.record(LogKinds::ProgramStart, {{"version", QStringLiteral(LUMIVANE_VERSION_TEXT)},
                                          {"arguments", QJsonArray::fromStringList(arguments.mid(1))},
                                          {"options", optionValues},
                                          {"settingsFile", QDir::toNativeSeparators(lumivane.location())},
                                          {"server", ServerList(SettingsKey::kestrova()).selectedServer()},
                                          {"pid", QCoreApplication::applicationPid()}});
}

void ProgramLog::recordStop(int exitCode)
{
    m_log.record(LogKinds::ProgramStop, {{"exitCode", exitCode}});
}

void ProgramLog::recordUnattendedStart(const QString& primarySession)
{
    m_log.record(LogKinds::UnattendedStart, {{"server", ServerList(SettingsKey::kestrova()).selectedServer()},
                                             {"primarySession", primarySession}});
}

void ProgramLog::reportUnwritable(const QString& reason)
{
    m_messages.showMessage({QStringLiteral("Venue Log"),
                            QStringLiteral("The venue log cannot be written:\n%1\n\nLumivane carries on without "
                                           "it; what happens now is not recorded until the folder can be written "
                                           "again.")
                                .arg(reason),
                            MessageIcon::Warning});
}

} // namespace lumivane
