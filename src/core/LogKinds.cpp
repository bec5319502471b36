/*
 * Defines the logging categories and lists the record kinds for code that has to go through them.
 * The list in all() is kept by hand and feeds filterChoices(), whose strings have the two forms
 * LogFilter accepts, an area or a full kind name.
 */
#include "core/LogKinds.h"

// QtInfoMsg is the default threshold: debug messages of these categories stay off unless logging
// rules turn them on.
Q_LOGGING_CATEGORY(lcProgram, "lumivane.program", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDatabase, "lumivane.database", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGenerator, "lumivane.generator", QtInfoMsg)
Q_LOGGING_CATEGORY(lcScores, "lumivane.scores", QtInfoMsg)
Q_LOGGING_CATEGORY(lcScreens, "lumivane.screens", QtInfoMsg)
Q_LOGGING_CATEGORY(lcOperator, "lumivane.operator", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUnits, "lumivane.units", QtInfoMsg)
Q_LOGGING_CATEGORY(lcService, "lumivane.service", QtInfoMsg)
Q_LOGGING_CATEGORY(lcVenueLog, "lumivane.log", QtInfoMsg)

namespace lumivane::LogKinds {

QList<const LogKind*> all()
{
    // A new kind must be added here too, or no filter offers it. Keep the kinds of an area
    // together, since this order is the order of the choices.
    return {&ProgramStart,   &ProgramStop,       &ProgramRestart,    &UnattendedStart,   &UnattendedRetry,
            &QtMessage,      &DatabaseConnected, &DatabaseLost,      &RoundFailed,       &GeneratorStart,
            &GeneratorStop,  &GeneratorPause,    &GeneratorResume,   &ScoreOn,           &ScoreOff,
            &ResultScreen,   &NcaaEventScreen,   &NcaaTeamScreen,    &CountdownStart,    &CountdownStop,
            &GraphicShown,   &GraphicsCleared,   &AdCycleRestarted,  &OperatorMessage,   &OperatorQuestion,
            &OperatorAnswer, &UnitFirstSeen,     &UnitLate,          &UnitLost,          &UnitBack,
            &CommandQueued,  &CommandDelivered,  &ConnectionRefused, &ConnectionEvicted, &PortBusy,
            &PortListening,  &RecordsLost};
}

QStringList filterChoices()
{
    QStringList choices;
    for (const LogKind* kind : all()) {
        const QString name = QString::fromLatin1(kind->name);
        const QString area = name.section(QLatin1Char('.'), 0, 0);
        // The area goes in once, ahead of its first kind: "score.on" adds "score" and "score.on",
        // then "score.off" adds only itself.
        if (!choices.contains(area))
            choices << area;
        choices << name;
    }
    return choices;
}

} // namespace lumivane::LogKinds
