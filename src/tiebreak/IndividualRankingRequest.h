#pragma once

#include <QDate>
#include <QList>
#include <QStringList>

namespace lumivane {

// What an individual ranking ranks: one event or the all-around of one meet and event group,
// and which of its gymnasts. The defaults select every gymnast and use no score-method keys;
// an event ranking must choose its event.
struct IndividualRankingRequest {
    bool allAround = false; // the all-around; otherwise event `event`
    int meetId = 0;
    int eventGroup = 0;
    int event = 0;         // 1 ... 6 for an event ranking; not read for the all-around
    int twoScoreEvent = 0; // the event with two attempts; 0 for none

    // The gyms (GymID), sessions and levels whose gymnasts are ranked; empty: no filter.
    QList<int> gyms;
    QStringList sessions;
    QStringList levels;

    // One latest and one earliest birthday per age group, paired by position; empty: every
    // age.
    QList<QDate> latestBirthdays;
    QList<QDate> earliestBirthdays;

    // NCAA: an event ranks the gymnasts flagged for the event or the all-around, the
    // all-around those flagged for the all-around; includeExhibition adds to an event the
    // gymnasts in its running order.
    bool ncaaMode = false;
    bool includeExhibition = false;
    bool scoreKeys = false;       // equal scores decided by score-method keys, not the all-around
    bool onlyTwoAttempts = false; // on the two-attempt event, only gymnasts with a second attempt

    // Whether only the gymnasts with a second attempt are ranked, keyed by both attempts.
    bool twoAttempts() const { return !allAround && onlyTwoAttempts && event == twoScoreEvent; }
};

} // namespace lumivane
