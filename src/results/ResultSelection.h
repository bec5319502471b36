#pragma once

#include "results/AgeGroupBirthdays.h"
#include "tiebreak/TeamRankingRequest.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace lumivane {

// The checked items of a checked drop-down, in item order. They narrow a result when one or
// several, but not all, are checked.
template <typename Value>
struct CheckedItems {
    QList<Value> values;
    bool all = false; // the drop-down shows "All": every item of several checked, or locked to all

    bool narrows() const { return !all && !values.isEmpty(); }
};

// A meet of a result and its share in percent (1 ... 100).
struct SelectedMeet {
    int meetId = 0;
    int percent = 100;
};

// Everything the results window has chosen for one result screen, as plain values: the
// request builders read nothing else.
struct ResultSelection {
    enum class Choice { Event, AllAround, Team };

    SelectedMeet meet1;
    std::array<std::optional<SelectedMeet>, 3> moreMeets; // meets 2, 3 and 4 when ticked
    int meet1ScoreMethod = 0;                             // meet 1's ScoreMethod
    bool meet1InternationalStyle = false;

    int eventGroup = 0; // EventID
    int twoScore = 0;   // the group's TwoScore
    int numEvents = 0;  // the group's NumEvents

    Choice choice = Choice::Event;
    int eventIndex = 0; // the event's item index (0 for the group's first event)
    QString eventName;  // the event's name (the group's Event<n>)

    CheckedItems<QString> sessions;
    CheckedItems<QString> levels;
    CheckedItems<int> gyms; // GymID
    CheckedItems<AgeGroupRecord> ageGroups;
    // Age_Date of the age-determination record of the event group, the current level and
    // meet 1; none when there is no such record.
    std::optional<QDate> ageDate;

    int places = 0; // places to show; 0 shows all
    bool faCannotPlace = false;
    bool ncaaMode = false;
    bool onlyTwoAttempts = false;
    bool includeExhibition = false;

    // Teams.
    int scoresToCount = 0;
    TeamRankingRequest::Designation designation = TeamRankingRequest::ByGym;
    int teamField = TeamRankingRequest::NoTeamField; // 1 ... 3, or none
    CheckedItems<QString> teamIds;
    int allAroundCount = 0;
};

} // namespace lumivane
