#pragma once

#include "core/DisplaySlot.h"
#include "results/AgeGroupBirthdays.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <array>
#include <optional>

namespace lumivane {

class Database;

// One meet of the results window's meet lists.
struct ResultMeetRow {
    int MeetID = 0;
    QString Name;
    int Def_EventID = 0; // the meet's default event group
    bool UseAgeDiv = false;
    bool NCAAMode = false;
    int ScoreMethod = 0;
    bool InternationalStyle = false;
};

// One event group of the results window's event-group list.
struct ResultEventGroupRow {
    int EventID = 0;
    QString Group;
    QString Level_Name; // what the group calls its levels
    int NumEvents = 0;
    int TwoScore = 0;                          // the event with two attempts
    std::array<QString, MaxEvents> EventNames; // Event1 ... Event6
};

// One gym attending a meet.
struct AttendingGymRow {
    int GymID = 0;
    QString Short_Name;
};

// One level of an event group.
struct LevelRow {
    int Events = 0; // the level's event group
    QString Level;
};

// Reads the meet database's tables behind the results window's choices: meets, event
// groups, sessions, attending gyms, levels, team IDs, age groups and age-determination
// dates, as typed rows. Only reads. Values chosen by the operator are bound, never spliced
// into the text.
class ResultChoiceTables {
public:
    explicit ResultChoiceTables(Database& meet);

    // The meets by MeetID.
    QList<ResultMeetRow> meets();
    // The event groups by EventID.
    QList<ResultEventGroupRow> eventGroups();
    // The meet's session codes in session order.
    QStringList sessions(int meetId);
    // The gyms attending the meet, by Short_Name.
    QList<AttendingGymRow> attendingGyms(int meetId);
    // The event group's levels that gymnasts of the meet compete in (of the given sessions
    // when any are given), in level order.
    QList<LevelRow> levels(int meetId, int eventId, const QStringList& sessions);
    // The distinct team IDs of the column Team1, Team2 or Team3 (teamField 1 ... 3) used by
    // the event group's gymnasts of the meet, narrowed to the sessions and levels given.
    QStringList teamIds(int teamField, int meetId, int eventId, const QStringList& sessions, const QStringList& levels);
    // The age groups of the meet for the event group and level (of one session when a
    // session is given), youngest first.
    QList<AgeGroupRecord> ageGroups(int meetId, int eventId, const QString& level,
                                    const std::optional<QString>& session = std::nullopt);
    // How many age groups the meet's session has for the event group and level.
    int sessionAgeGroupCount(int meetId, const QString& session, int eventId, const QString& level);
    // Age_Date of the age-determination record; none when there is no record.
    std::optional<QDate> ageDate(int eventId, const QString& level, int meetId);

private:
    Database& m_meet;
};

} // namespace lumivane
