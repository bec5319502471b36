// Writing result requests from the results window's selections, with the age groups'
// birthday bounds; and reading back what was written.
#include "results/ResultRequestBuilder.h"

#include "ScriptedOperator.h"

#include "results/AgeGroupBirthdays.h"
#include "results/RequestText.h"
#include "results/ResultRequestError.h"
#include "results/ResultRequests.h"
#include "results/ResultSelection.h"

#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Use_Dates is not touched here; a test that wants the group's own dates sets it and both dates
// itself.
AgeGroupRecord ages(int low, int high)
{
    AgeGroupRecord group;
    group.Name = QStringLiteral("%1-%2").arg(low).arg(high);
    group.Low_Age = low;
    group.High_Age = high;
    return group;
}

TEST(AgeGroupBirthdays, BoundsFollowTheAgesOnTheAgeDateOrTheGroupsOwnDates)
{
    AgeGroupRecord ownDates = ages(9, 10);
    ownDates.Use_Dates = true;
    ownDates.Start_Date = QDate(2012, 1, 1);
    ownDates.End_Date = QDate(2013, 12, 31);
    // A default QDate is null, which stands for an end date that was not entered.
    AgeGroupRecord missingDate = ownDates;
    missingDate.End_Date = QDate();
    const QDate august31(2010, 8, 31);
    // The latest birthday is that of someone who reaches the low age on the age date: 2010-08-31
    // less 9 years is 2001-08-31. The earliest is the day after that of someone already one year
    // over the high age: less 11 years is 1999-08-31, so 1999-09-01. A high age of 99 is not
    // raised by one: 2010 less 99 gives 1911-09-01. From 29 February, a common year gives 28
    // February, and the day after is 1 March.
    const struct {
        const char* what;
        AgeGroupRecord group;
        std::optional<QDate> ageDate;
        std::optional<std::pair<QDate, QDate>> earliestLatest;
    } cases[] = {
        {"9 to 10", ages(9, 10), august31, {{QDate(1999, 9, 1), QDate(2001, 8, 31)}}},
        {"99 and over", ages(16, 99), august31, {{QDate(1911, 9, 1), QDate(1994, 8, 31)}}},
        {"29 February to a common year", ages(9, 10), QDate(2012, 2, 29), {{QDate(2001, 3, 1), QDate(2003, 2, 28)}}},
        {"29 February to a leap year", ages(8, 11), QDate(2012, 2, 29), {{QDate(2000, 3, 1), QDate(2004, 2, 29)}}},
        {"own dates", ownDates, std::nullopt, {{QDate(2012, 1, 1), QDate(2013, 12, 31)}}},
        {"own dates without an end", missingDate, august31, std::nullopt},
        {"no age date", ages(9, 10), std::nullopt, std::nullopt},
        {"an age date without a date", ages(9, 10), QDate(), std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<BirthdayBounds> bounds = ageGroupBirthdays(c.group, c.ageDate);
        // Must stop the test on a mismatch, since the lines below read both optionals.
        ASSERT_EQ(bounds.has_value(), c.earliestLatest.has_value()) << c.what;
        if (bounds) {
            EXPECT_EQ(bounds->earliest, c.earliestLatest->first) << c.what;
            EXPECT_EQ(bounds->latest, c.earliestLatest->second) << c.what;
        }
    }
}

// Meet 7 and group 2 (four events, the vault, event 1, twice), levels 5 and A'B of three,
// gyms 3 and 4 of many, every session, two age groups.
ResultSelection selection()
{
    ResultSelection s;
    // The meet's number and its weight in percent; 100 is written as 1.00.
    s.meet1 = {7, 100};
    // Ends up in field 25 of an individual request, which is read back as the score keys flag.
    s.meet1ScoreMethod = 1;
    s.eventGroup = 2;
    s.twoScore = 1;
    s.numEvents = 4;
    s.choice = ResultSelection::Choice::Event;
    // Counted from 0, while the request counts events from 1: index 0 is written as event 1, the
    // same number as twoScore.
    s.eventIndex = 0;
    s.eventName = QStringLiteral("Vault");
    s.levels = {{QStringLiteral("5"), QStringLiteral("A'B")}, false};
    s.gyms = {{3, 4}, false};
    // The second value says that all are chosen. The field is then written empty, whatever values
    // are listed.
    s.sessions = {{QStringLiteral("1"), QStringLiteral("2")}, true};
    s.ageGroups = {{ages(9, 10), ages(11, 12)}, false};
    s.ageDate = QDate(2010, 8, 31);
    s.places = 8;
    s.onlyTwoAttempts = true;
    s.includeExhibition = true;
    return s;
}

TEST(ResultRequestBuilder, AnIndividualRequestHoldsEverySelectionInItsField)
{
    ScriptedOperator messages;
    ResultRequestBuilder builder(messages);
    // The builder writes from field 3, the kind, onwards. Quotes inside a level are doubled, and
    // the latest birthdays come before the earliest, with the age groups in the same order in both
    // lists.
    EXPECT_EQ(builder.buildEventRequest(selection()),
              QStringLiteral("[Events][Vault][1][2]['5','A''B'][3,4][][2001-08-31,1999-08-31][1999-09-01,1997-09-01]"
                             "[8][0][0][7][-1][-1][-1][1.00][0.00][0.00][0.00][1][1][1][0][1]"));

    ResultSelection combined = selection();
    // The choice outweighs the event still selected: the request says AA and -1, and "only two
    // attempts" is written as 0 although it is still set.
    combined.choice = ResultSelection::Choice::AllAround;
    combined.meet1.percent = 50;
    combined.moreMeets[0] = SelectedMeet{8, 50};
    // The third entry stays empty and is written as meet -1 with weight 0.00. The percents 50, 50
    // and 33 become 0.50, 0.50 and 0.33 and need not add up to 1.
    combined.moreMeets[1] = SelectedMeet{9, 33};
    // All levels chosen and no gym checked are written alike, as an empty field, which means no
    // filter.
    combined.levels.all = true;
    combined.gyms.values.clear();
    combined.ageGroups.values = {ages(9, 10)};
    combined.meet1ScoreMethod = 0;
    combined.meet1InternationalStyle = true;
    combined.faCannotPlace = true;
    combined.ncaaMode = true;
    EXPECT_EQ(builder.buildEventRequest(combined),
              QStringLiteral("[Events][AA][-1][2][][][][2001-08-31][1999-09-01][8][1][1][7][8][9][-1][0.50][0.50][0.33]"
                             "[0.00][0][1][0][1][1]"));
    EXPECT_TRUE(messages.messages.isEmpty());
}

TEST(ResultRequestBuilder, ATeamRequestHoldsTheTeamOptions)
{
    ScriptedOperator messages;
    ResultRequestBuilder builder(messages);
    ResultSelection s = selection();
    s.choice = ResultSelection::Choice::Team;
    s.scoresToCount = 3;
    s.designation = TeamRankingRequest::ById;
    s.teamField = 2;
    s.teamIds = {{QStringLiteral("JR"), QStringLiteral("O'K")}, false};
    s.allAroundCount = 4;
    s.meet1InternationalStyle = true;
    const QString request = builder.buildTeamRequest(s);
    // The gyms checked in selection() do not appear: a team request has no field for them.
    EXPECT_EQ(request, QStringLiteral("[Team][2]['5','A''B'][][2001-08-31,1999-08-31][1999-09-01,1997-09-01][3][2][][0]"
                                      "[8][0]['JR','O''K'][1][4][0][7][1][4][1][1]"));

    // No team ID column: no team IDs either, whatever was checked.
    s.teamField = TeamRankingRequest::NoTeamField;
    // Field numbers count the form and the title, which the builder does not write, so field 15 of
    // the whole request is field 13 here.
    EXPECT_EQ(requestField(builder.buildTeamRequest(s), 15 - 2), QString());
    EXPECT_EQ(requestField(builder.buildTeamRequest(s), 10 - 2), QStringLiteral("-1"));
}

TEST(ResultRequestBuilder, AnAgeGroupWithoutAnAgeDateIsToldAndLeftOut)
{
    ScriptedOperator messages;
    ResultRequestBuilder builder(messages);
    ResultSelection s = selection();
    // The ages of 0 play no part, because a group with its own dates needs neither ages nor an age
    // date.
    AgeGroupRecord ownDates = ages(0, 0);
    ownDates.Use_Dates = true;
    ownDates.Start_Date = QDate(2012, 1, 1);
    ownDates.End_Date = QDate(2013, 12, 31);
    s.ageGroups.values = {ages(9, 10), ownDates};
    s.ageDate.reset();

    // The two leading fields make the numbers passed to requestField() those of a whole request.
    const QString request = QStringLiteral("[F1][T]") + builder.buildEventRequest(s);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages.first(),
              (MessageText{QStringLiteral("Record Not Found"),
                           QStringLiteral("Unable to find an Age Determination record for this event group and level"),
                           MessageIcon::Error}));
    // Only the group with its own dates is left: its end date is the latest birthday and its start
    // date the earliest.
    EXPECT_EQ(requestField(request, 10), QStringLiteral("2013-12-31"));
    EXPECT_EQ(requestField(request, 11), QStringLiteral("2012-01-01"));

    // When every group fails the request carries no age filter.
    s.ageGroups.values = {ages(9, 10)};
    const QString unfiltered = QStringLiteral("[F1][T]") + builder.buildEventRequest(s);
    // The operator still holds the first message, so two in all means that this request added one.
    EXPECT_EQ(messages.messages.size(), 2);
    EXPECT_EQ(requestField(unfiltered, 10), QString());
    EXPECT_EQ(requestField(unfiltered, 11), QString());
}

TEST(ResultRequestBuilder, WhatIsWrittenReadsBackAsSelected)
{
    ScriptedOperator messages;
    ResultRequestBuilder builder(messages);
    const ResultSelection s = selection();
    const EventResultRequest read =
        readEventRequest(requestLine(QStringLiteral("F1"), QStringLiteral("Vault"), builder.buildEventRequest(s)));
    EXPECT_EQ(read.ranking.levels, QStringList({"5", "A'B"}));
    EXPECT_EQ(read.ranking.meetId, 7);
    // Holds because the event and the two-attempt event are both 1 and the flag is set.
    EXPECT_TRUE(read.ranking.twoAttempts());
    EXPECT_EQ(read.ranking.latestBirthdays.size(), 2);

    // "Only 2 attempts" holds only for the event that has two attempts.
    ResultSelection bars = s;
    // Index 1 is event 2, not the two-attempt event 1, so the flag is written as 0 though the
    // selection still has it set.
    bars.eventIndex = 1;
    bars.eventName = QStringLiteral("Bars");
    EXPECT_FALSE(readEventRequest(QStringLiteral("[][]") + builder.buildEventRequest(bars)).ranking.onlyTwoAttempts);

    // A value holding a bracket would shift every later field: it is refused.
    ResultSelection bracket = s;
    bracket.levels.values = {QStringLiteral("5]")};
    EXPECT_THROW(builder.buildEventRequest(bracket), ResultRequestError);
}

} // namespace
