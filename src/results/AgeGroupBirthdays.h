#pragma once

#include "core/OperatorMessages.h"

#include <QDate>
#include <QString>
#include <optional>

namespace lumivane {

// One age group (a row of AgeGrp or SessAgeGrp) as its birthday bounds are worked out.
struct AgeGroupRecord {
    QString Name;
    bool Use_Dates = false; // the group's own dates, rather than ages on the age-determination date
    QDate Start_Date;
    QDate End_Date;
    int Low_Age = 0;
    int High_Age = 0;
};

// The birthdays of an age group's gymnasts, both included.
struct BirthdayBounds {
    QDate earliest;
    QDate latest;
};

// The age group's birthday bounds: its own dates when it uses dates, otherwise from the
// age-determination date of its event group, level and meet (ageDate; none when there is no
// such date): aged Low_Age to High_Age on that date, a High_Age of 99 meaning anyone born
// within 99 years. Nothing when the bounds cannot be known.
std::optional<BirthdayBounds> ageGroupBirthdays(const AgeGroupRecord& group, const std::optional<QDate>& ageDate);

// What the operator is told when an age group has no age-determination date.
MessageText missingAgeDateMessage();
// ... and when an age group that uses dates lacks one of them.
MessageText missingAgeGroupDatesMessage(const QString& groupName);

} // namespace lumivane
