#pragma once

#include <QDate>
#include <QList>
#include <QStringList>

namespace lumivane {

// What a team ranking ranks: the teams of one meet and event group, how they are formed and
// which scores count. The defaults form teams by gym without a team field, count every score
// and select every gymnast.
struct TeamRankingRequest {
    // How teams are formed. Stored result requests carry these numbers: they must not change.
    enum Designation { ByGym = 0, ById = 1, ByAA = 2 };
    static constexpr int NoTeamField = -1;

    int meetId = 0;
    int eventGroup = 0;
    int twoScoreEvent = 0;       // the event with two attempts; it counts with its all-around score
    int eventCount = 0;          // events totalled: above 6 counts as 6, 0 or less totals nothing
    int teamField = NoTeamField; // 1 ... 3 also splits teams by column Team1 ... Team3
    // The team IDs to rank (with a team field); empty: every gymnast with a team ID in the
    // field.
    QStringList teamIds;

    // As for the individual ranking; empty: no filter.
    QList<int> gyms;
    QStringList sessions;
    QStringList levels;

    // One latest and one earliest birthday per age group, paired by position.
    QList<QDate> latestBirthdays;
    QList<QDate> earliestBirthdays;

    int scoresToCount = 0; // counting scores per team and event; 0 counts every score
    Designation designation = ByGym;
    int allAroundCount = 0; // ByAA: the all-arounders each gym keeps; 0 keeps every one
    bool ncaaMode = false;  // only gymnasts flagged for the event count
    bool scoreKeys = false; // equal totals decided by score-method keys
};

} // namespace lumivane
