#pragma once

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace lumivane {

class Database;

// Rows read for a list of choices: the columns by name, the values by position.
struct ChoiceRecords {
    QStringList columns;
    QList<QVariantList> rows;
};

// Reads the meet database's tables behind the results window's choices: meets, event
// groups, sessions, attending gyms, levels, team IDs, age groups and age-determination
// dates. Only reads. Values chosen by the operator are bound, never spliced into the text.
class ResultChoiceTables {
public:
    explicit ResultChoiceTables(Database& meet);

    // MeetID, Name, Def_EventID, UseAgeDiv, NCAAMode, ScoreMethod, InternationalStyle.
    ChoiceRecords meets();
    // EventID, Group, Level_Name, NumEvents, TwoScore, Event1 ... Event6.
    ChoiceRecords eventGroups();
    // MeetID, Session: the meet's sessions in session order.
    ChoiceRecords sessions(int meetId);
    // MeetID, GymID, Short_Name: the gyms attending the meet, by Short_Name.
    ChoiceRecords attendingGyms(int meetId);
    // Events, Level, LevelSort: the event group's levels that gymnasts of the meet compete
    // in (of the given sessions when any are given), in level order.
    ChoiceRecords levels(int meetId, int eventId, const QStringList& sessions);
    // The one column Team1, Team2 or Team3 (teamField 1 ... 3): the distinct team IDs used by
    // the event group's gymnasts of the meet, narrowed to the sessions and levels given.
    ChoiceRecords teamIds(int teamField, int meetId, int eventId, const QStringList& sessions,
                          const QStringList& levels);
    // EventID, Level, MeetID, Name, Low_Age, High_Age, Start_Date, End_Date, Use_Dates: the age
    // groups of the meet for the event group and level (of one session when a session is
    // given), youngest first.
    ChoiceRecords ageGroups(int meetId, int eventId, const QString& level,
                            const std::optional<QString>& session = std::nullopt);
    // How many age groups the meet's session has for the event group and level.
    int sessionAgeGroupCount(int meetId, const QString& session, int eventId, const QString& level);
    // Age_Date of the age-determination record; none when there is no record.
    std::optional<QDate> ageDate(int eventId, const QString& level, int meetId);

private:
    ChoiceRecords read(const QString& sql, const QVariantList& values, const QStringList& columns);

    Database& m_meet;
};

} // namespace lumivane
