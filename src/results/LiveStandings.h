#pragma once

#include "core/ScreenRecords.h"
#include "results/ResultComputation.h"
#include "results/TeamOptions.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumivane {

class Database;

// The standings of what one generator scores, for the spectators' page: every event of
// its event group, the all-around and the teams of its meet and sessions. Each is the
// result request the results window writes for that meet, event group, event and those
// sessions with every other choice as the window opens (every level, gym and age group,
// all places, the meet's NCAA mode, the team options of the settings), computed by the
// same code as the result screens. Reads the meet database and never writes to it.
class LiveStandings {
public:
    struct Event {
        QString name;
        QList<ResultsRow> rows;
    };

    struct Standings {
        QList<Event> events; // the group's events in order
        QList<ResultsRow> allAround;
        QList<ResultsRow> teams;
    };

    LiveStandings(Database& meet, const TeamOptions& teamOptions);

    // The requests for the meet, event group and sessions (none: every session), in the
    // order of Standings: each event, then "AA", then "Team". Throws DbError, or
    // ResultRequestError for a session that a request cannot hold (a bracket in its code).
    QStringList requests(int meetId, int eventGroup, const QStringList& sessions);
    // Their rows. Throws as the requests and their computation do.
    Standings compute(int meetId, int eventGroup, const QStringList& sessions);

private:
    Database& m_meet;
    TeamOptions m_teamOptions;
    ResultComputation m_computation;
};

} // namespace lumivane
