#pragma once

#include "generator/NcaaTeamStandings.h"

#include <QList>
#include <QString>

namespace lumivane {

class Database;
struct EventGroupRow;
struct ResultsScreen;

// The NCAA team screen of generator 1: the teams of its event group (and primary session)
// ranked by team score, the first seven on the screen. Read afresh from the meet database.
class NcaaTeamScreenBuilder {
public:
    explicit NcaaTeamScreenBuilder(Database& db);

    // Fills places, teams and scores of the results screen; the rows' names are left alone.
    // An empty session means every session. Database errors propagate.
    void build(int meetId, const EventGroupRow& group, const QString& session, bool synchronize, ResultsScreen& screen);

    // The first twenty teams of the event group (and session) with their scores.
    QList<NcaaTeamInfo> readTeams(int meetId, const EventGroupRow& group, const QString& session);

private:
    Database& m_db;
};

} // namespace lumivane
