#pragma once

#include "core/EventLog.h"

#include <QList>
#include <QStringList>

// The program's logging categories, one per area of the venue log.
Q_DECLARE_LOGGING_CATEGORY(lcProgram)
Q_DECLARE_LOGGING_CATEGORY(lcDatabase)
Q_DECLARE_LOGGING_CATEGORY(lcGenerator)
Q_DECLARE_LOGGING_CATEGORY(lcScores)
Q_DECLARE_LOGGING_CATEGORY(lcScreens)
Q_DECLARE_LOGGING_CATEGORY(lcOperator)
Q_DECLARE_LOGGING_CATEGORY(lcUnits)
Q_DECLARE_LOGGING_CATEGORY(lcService)
Q_DECLARE_LOGGING_CATEGORY(lcVenueLog)

namespace lumivane::LogKinds {

// The program: start (version, arguments, options, settings file, server chosen), stop (exit
// code), the new instance after a lost connection, the unattended start and its retries.
inline constexpr LogKind ProgramStart{"program.start", lcProgram};
inline constexpr LogKind ProgramStop{"program.stop", lcProgram};
inline constexpr LogKind ProgramRestart{"program.restart", lcProgram};
inline constexpr LogKind UnattendedStart{"program.unattended-start", lcProgram};
inline constexpr LogKind UnattendedRetry{"program.unattended-retry", lcProgram};
// A warning or error of Qt or of a library, as Qt's message handler got it.
inline constexpr LogKind QtMessage{"program.qt-message", lcProgram};

// The meet database: connected (server, engine, how long it took), lost (the error), and
// every polling round that failed.
inline constexpr LogKind DatabaseConnected{"database.connected", lcDatabase};
inline constexpr LogKind DatabaseLost{"database.lost", lcDatabase};
inline constexpr LogKind RoundFailed{"database.round-failed", lcDatabase};

// The live-score generator; Start names the sessions chosen and NCAA mode.
inline constexpr LogKind GeneratorStart{"generator.start", lcGenerator};
inline constexpr LogKind GeneratorStop{"generator.stop", lcGenerator};
inline constexpr LogKind GeneratorPause{"generator.pause", lcGenerator};
inline constexpr LogKind GeneratorResume{"generator.resume", lcGenerator};

// A live score went on the board, and came off it (with both times and the reason).
inline constexpr LogKind ScoreOn{"score.on", lcScores};
inline constexpr LogKind ScoreOff{"score.off", lcScores};

// Screens queued for the display units, the countdown and the operator's graphics commands.
inline constexpr LogKind ResultScreen{"screen.results", lcScreens};
inline constexpr LogKind NcaaEventScreen{"screen.ncaa-event", lcScreens};
inline constexpr LogKind NcaaTeamScreen{"screen.ncaa-teams", lcScreens};
inline constexpr LogKind CountdownStart{"countdown.start", lcScreens};
inline constexpr LogKind CountdownStop{"countdown.stop", lcScreens};
inline constexpr LogKind GraphicShown{"graphics.show", lcScreens};
inline constexpr LogKind GraphicsCleared{"graphics.clear", lcScreens};
inline constexpr LogKind AdCycleRestarted{"graphics.restart-ad-cycle", lcScreens};

// What the operator was shown or asked, and the answer.
inline constexpr LogKind OperatorMessage{"operator.message", lcOperator};
inline constexpr LogKind OperatorQuestion{"operator.question", lcOperator};
inline constexpr LogKind OperatorAnswer{"operator.answer", lcOperator};

// Display units (address, unit ID, measured interval) and their commands (how long each
// waited).
inline constexpr LogKind UnitFirstSeen{"unit.first-seen", lcUnits};
inline constexpr LogKind UnitLate{"unit.late", lcUnits};
inline constexpr LogKind UnitLost{"unit.lost", lcUnits};
inline constexpr LogKind UnitBack{"unit.back", lcUnits};
inline constexpr LogKind CommandQueued{"command.queued", lcUnits};
inline constexpr LogKind CommandDelivered{"command.delivered", lcUnits};

// The display-unit service: connections the caps refused or evicted, ports taken and
// tried again.
inline constexpr LogKind ConnectionRefused{"service.connection-refused", lcService};
inline constexpr LogKind ConnectionEvicted{"service.connection-evicted", lcService};
inline constexpr LogKind PortBusy{"service.port-busy", lcService};
inline constexpr LogKind PortListening{"service.port-listening", lcService};

// The log itself: records it could not keep (the queue was full, or the folder could not
// be written for a while).
inline constexpr LogKind RecordsLost{"log.records-lost", lcVenueLog};

// Every kind above.
QList<const LogKind*> all();
// What a kind filter offers: each area ("score") followed by its kinds ("score.on", ...).
QStringList filterChoices();

} // namespace lumivane::LogKinds
