/*
 * Finds the first and last birthday of an age group, either copied from the group's own dates or
 * counted back from the age-determination date. An empty result means a needed date is missing or
 * invalid.
 */
#include "results/AgeGroupBirthdays.h"

namespace lumivane {

namespace {

constexpr int OpenAge = 99; // "99 and over": born within the last 99 years

} // namespace

std::optional<BirthdayBounds> ageGroupBirthdays(const AgeGroupRecord& group, const std::optional<QDate>& ageDate)
{
    if (group.Use_Dates) {
        if (!group.Start_Date.isValid() || !group.End_Date.isValid())
            return std::nullopt;
        return BirthdayBounds{group.Start_Date, group.End_Date};
    }
    if (!ageDate || !ageDate->isValid())
        return std::nullopt;
    // addYears keeps month and day, and turns 29 February into 28 February in a common year.
    const int yearsBeforeEarliest = group.High_Age == OpenAge ? OpenAge : group.High_Age + 1;
    // For ages 8 to 9 the earliest birthday lies ten years back plus one day, since whoever was
    // born exactly ten years before the date is already 10.
    return BirthdayBounds{ageDate->addYears(-yearsBeforeEarliest).addDays(1), ageDate->addYears(-group.Low_Age)};
}

MessageText missingAgeDateMessage()
{
    return {QStringLiteral("Record Not Found"),
            QStringLiteral("Unable to find an Age Determination record for this event group and level"),
            MessageIcon::Error};
}

MessageText missingAgeGroupDatesMessage(const QString& groupName)
{
    return {QStringLiteral("Record Not Found"),
            QStringLiteral("The age group \"%1\" uses dates but has no start or end date").arg(groupName),
            MessageIcon::Error};
}

} // namespace lumivane
