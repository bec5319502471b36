#pragma once

#include "db/SqlText.h"

#include <QString>

namespace lumivane {

class Database;

// The meet database as the NCAA screens read it: teams are the gyms of gymnasts who carry a
// team ID (Team1, Team2 or Team3) and are not scratched.
class NcaaTeamRows {
public:
    // The gyms with team members in an event group (and a session, when one is given), in
    // gym order.
    static SqlText teams(int meetId, int eventId, const QString& session);
    // Every column of a gym's team members in an event group (and a session, when given).
    static SqlText members(int meetId, int gymId, int eventId, const QString& session = {});
    // The gym's short name; "Not Found" when the gym is missing.
    static QString gymName(Database& db, int gymId);
};

} // namespace lumivane
