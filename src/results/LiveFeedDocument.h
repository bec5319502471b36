#pragma once

#include "results/LiveSnapshot.h"
#include "results/TeamOptions.h"

#include <QByteArray>

namespace lumivane {

class Database;

// The spectators' live document (/live.json, "version": 1): the generator's state, the
// time of the change and, for each generator in use, its title and per event the score on
// the board now and those shown before (number, name, gym, score), the event's standings,
// the all-around and the teams (LiveStandings). Names, gyms and titles are the texts the
// boards and result screens show; nothing else of a competitor (no birthday, no internal
// number) is in it. Made on the thread that owns the database connection.
class LiveFeedDocument {
public:
    static constexpr int Version = 1;

    // `meet` null: no database is open; the document has the scores without gyms and no
    // standings.
    LiveFeedDocument(Database* meet, const TeamOptions& teamOptions);

    // The document of `snapshot` as compact JSON. Standings that cannot be computed (no
    // database, a session code a request cannot hold) leave that session's lists empty and
    // "standingsAvailable" false; the scores are still there. A database error while
    // reading throws DbError.
    QByteArray build(const LiveSnapshot& snapshot);

private:
    Database* m_meet;
    TeamOptions m_teamOptions;
};

} // namespace lumivane
