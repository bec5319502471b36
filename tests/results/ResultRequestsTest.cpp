// Reading result requests into what the computations use: every field checked, every list
// read into its values, so that no request text can change what a statement does.
#include "results/ResultRequests.h"

#include "results/RequestText.h"
#include "results/ResultRequestError.h"

#include <gtest/gtest.h>

using namespace lumivane;

namespace {

// An individual request of meet 7 alone, with each field given its own value.
QStringList eventFields()
{
    // Field n stands at index n - 1, without brackets. The birthday lists are read in pairs: the
    // first latest and the first earliest date belong to one age group.
    return {QStringLiteral("F1"),
            QStringLiteral("Vault"),
            QStringLiteral("Events"),
            QStringLiteral("Vault"),
            QStringLiteral("1"),
            QStringLiteral("2"),
            QStringLiteral("'5','A''B'"),
            QStringLiteral("3,4"),
            QStringLiteral("'1'"),
            QStringLiteral("2001-08-31,2004-08-31"),
            QStringLiteral("1999-09-01,2001-09-01"),
            QStringLiteral("8"),
            QStringLiteral("1"),
            QStringLiteral("1"),
            QStringLiteral("7"),
            QStringLiteral("-1"),
            QStringLiteral("-1"),
            QStringLiteral("-1"),
            QStringLiteral("1.00"),
            QStringLiteral("0.00"),
            QStringLiteral("0.00"),
            QStringLiteral("0.00"),
            QStringLiteral("1"),
            QStringLiteral("1"),
            QStringLiteral("1"),
            QStringLiteral("0"),
            QStringLiteral("1")};
}

QStringList teamFields()
{
    // Team requests number their fields differently: the meet is field 19 here and field 15 in an
    // individual request. Fields 7 and 8, the birthdays, are empty, so there is no age filter.
    return {QStringLiteral("F1"),
            QStringLiteral("Teams"),
            QStringLiteral("Team"),
            QStringLiteral("2"),
            QStringLiteral("'8'"),
            QStringLiteral("'2'"),
            QString(),
            QString(),
            QStringLiteral("3"),
            QStringLiteral("2"),
            QString(),
            QStringLiteral("0"),
            QStringLiteral("5"),
            QStringLiteral("1"),
            QStringLiteral("'JR','SR'"),
            QStringLiteral("1"),
            QStringLiteral("0"),
            QStringLiteral("0"),
            QStringLiteral("7"),
            QStringLiteral("1"),
            QStringLiteral("4"),
            QStringLiteral("1"),
            QStringLiteral("1")};
}

// Brackets inside a value are not escaped; the caller must leave them out to keep the fields in
// their places.
QString request(const QStringList& fields)
{
    QString text;
    for (const QString& field : fields)
        text += QLatin1Char('[') + field + QLatin1Char(']');
    return text;
}

QString withField(QStringList fields, int field, const QString& value)
{
    // The field is counted from 1, as in the error messages, while tests that write fields[15]
    // directly mean field 16. The list is a copy, so the caller's stays as it was.
    fields[field - 1] = value;
    return request(fields);
}

TEST(ResultRequests, AnIndividualRequestOfOneMeetIsReadFieldByField)
{
    ASSERT_EQ(resultKind(request(eventFields())), ResultKind::Events);
    const EventResultRequest read = readEventRequest(request(eventFields()));
    const IndividualRankingRequest& ranking = read.ranking;
    // Field 16 is -1, so there is no second meet to combine with.
    EXPECT_FALSE(read.combined());
    EXPECT_FALSE(ranking.allAround);
    EXPECT_EQ(ranking.event, 1);
    EXPECT_EQ(ranking.eventGroup, 2);
    EXPECT_EQ(ranking.levels, QStringList({"5", "A'B"}));
    EXPECT_EQ(ranking.gyms, QList<int>({3, 4}));
    EXPECT_EQ(ranking.sessions, QStringList({"1"}));
    EXPECT_EQ(ranking.latestBirthdays, (QList<QDate>{QDate(2001, 8, 31), QDate(2004, 8, 31)}));
    EXPECT_EQ(ranking.earliestBirthdays, (QList<QDate>{QDate(1999, 9, 1), QDate(2001, 9, 1)}));
    EXPECT_EQ(read.places, 8);
    EXPECT_TRUE(read.faCannotPlace);
    EXPECT_TRUE(ranking.ncaaMode);
    EXPECT_EQ(ranking.meetId, 7);
    EXPECT_TRUE(ranking.onlyTwoAttempts);
    EXPECT_EQ(ranking.twoScoreEvent, 1);
    EXPECT_TRUE(ranking.scoreKeys);
    EXPECT_FALSE(read.internationalStyle);
    EXPECT_TRUE(ranking.includeExhibition);
    // Needs both the flag in field 23 and an event equal to the two-attempt event in field 24;
    // here both are 1.
    EXPECT_TRUE(ranking.twoAttempts());

    // The all-around, and flags that hold anything but "1".
    QStringList fields = eventFields();
    fields[4] = QStringLiteral("-1");
    // Field 13. A flag other than "1" is simply not set, whereas a number field with such text
    // refuses the whole request.
    fields[12] = QStringLiteral("yes");
    fields[24] = QStringLiteral("0");
    const EventResultRequest allAround = readEventRequest(request(fields));
    EXPECT_TRUE(allAround.ranking.allAround);
    EXPECT_FALSE(allAround.faCannotPlace);
    EXPECT_FALSE(allAround.ranking.scoreKeys);
}

TEST(ResultRequests, CombinedMeetsAreMeetsOneAndTwoAndTheOthersInUse)
{
    QStringList fields = eventFields();
    fields[15] = QStringLiteral("8");
    fields[17] = QStringLiteral("9"); // meet 4 in use while meet 3 is not
    fields[18] = QStringLiteral("0.50");
    fields[19] = QStringLiteral("0.25");
    // Field 21 is the weight of meet 3. That meet is -1, so even text that is no number must pass.
    fields[20] = QStringLiteral("not read");
    fields[21] = QStringLiteral("0.25");
    const EventResultRequest read = readEventRequest(request(fields));
    ASSERT_TRUE(read.combined());
    ASSERT_EQ(read.meets.size(), 3);
    EXPECT_EQ(read.meets[0].meetId, 7);
    // The weight is kept as the text of its field, not turned into a number, so "0.50" keeps its
    // last zero.
    EXPECT_EQ(read.meets[0].weight, QStringLiteral("0.50"));
    EXPECT_EQ(read.meets[1].meetId, 8);
    // Meet 4 moves up to the third entry because the unused meet 3 gets none; its weight must
    // still come from field 22, not 21.
    EXPECT_EQ(read.meets[2].meetId, 9);
    EXPECT_EQ(read.meets[2].weight, QStringLiteral("0.25"));
    EXPECT_EQ(read.ranking.latestBirthdays, (QList<QDate>{QDate(2001, 8, 31), QDate(2004, 8, 31)}));

    // A single meet's weights are not read at all.
    EXPECT_NO_THROW(readEventRequest(withField(eventFields(), 19, QStringLiteral("x"))));
}

// Spaces around the values and one comma at the end are allowed, a comma inside quotes belongs to
// the value, and a doubled quote stands for one. A pair of quotes with nothing between them is one
// empty value, while an empty field is a list without values.
TEST(ResultRequests, ListsAreReadIntoTheirValues)
{
    const struct {
        int field;
        QString value;
        QStringList texts;
        QList<int> numbers;
    } cases[] = {
        {7, QStringLiteral(" 'A''B' , '6',"), {"A'B", "6"}, {}},
        {7, QStringLiteral("'a,b'"), {"a,b"}, {}},
        {7, QStringLiteral("''"), {""}, {}},
        {8, QStringLiteral(" 1, 2,"), {}, {1, 2}},
        {8, QStringLiteral("007"), {}, {7}},
        {9, QString(), {}, {}},
    };
    for (const auto& c : cases) {
        // Only the field under test changes. Field 8 is compared as numbers, 7 and 9 as texts.
        const IndividualRankingRequest ranking = readEventRequest(withField(eventFields(), c.field, c.value)).ranking;
        if (c.field == 8)
            EXPECT_EQ(ranking.gyms, c.numbers) << c.field << ": " << qPrintable(c.value);
        else
            EXPECT_EQ(c.field == 7 ? ranking.levels : ranking.sessions, c.texts)
                << c.field << ": " << qPrintable(c.value);
    }
}

TEST(ResultRequests, AFieldThatIsNotWhatItMustBeIsRefusedByNumberAndName)
{
    // The weights are read only when meets are combined, so the cases for fields 19 and 20 need a
    // second meet in field 16.
    QStringList combined = eventFields();
    combined[15] = QStringLiteral("8");
    // Some refusals are less plain. In "'2'')" the doubled quote is part of the value, which then
    // never ends. 99999999999 does not fit an int, and 30 February is no date. One earliest
    // birthday against two latest ones leaves a group without its pair, so the message names both
    // fields. "1,,2" fails although a comma at the end is accepted, and a weight takes a decimal
    // point, not a comma.
    const struct {
        QString request;
        const char* named; // what the message must name
    } cases[] = {
        {withField(eventFields(), 5, QStringLiteral("x")), "field 5 (event)"},
        {withField(eventFields(), 5, QStringLiteral("7")), "field 5 (event)"},
        {withField(eventFields(), 5, QStringLiteral("0")), "field 5 (event)"},
        {withField(eventFields(), 6, QStringLiteral("2 or 1=1")), "field 6 (event group)"},
        {withField(eventFields(), 7, QStringLiteral("'5') or 1=1 --")), "field 7 (levels)"},
        {withField(eventFields(), 7, QStringLiteral("'5")), "field 7 (levels)"},
        {withField(eventFields(), 7, QStringLiteral("5,6")), "field 7 (levels)"},
        {withField(eventFields(), 8, QStringLiteral("1);delete from Gymnasts;--")), "field 8 (gyms)"},
        {withField(eventFields(), 8, QStringLiteral("1,,2")), "field 8 (gyms)"},
        {withField(eventFields(), 8, QStringLiteral("99999999999")), "field 8 (gyms)"},
        {withField(eventFields(), 9, QStringLiteral("1")), "field 9 (sessions)"},
        {withField(eventFields(), 10, QStringLiteral("2001-02-30,2004-08-31")), "field 10 (latest birthdays)"},
        {withField(eventFields(), 11, QStringLiteral("1999-09-01")), "fields 10 and 11"},
        {withField(eventFields(), 12, QString()), "field 12 (places to show)"},
        {withField(eventFields(), 15, QStringLiteral("1.5")), "field 15 (meet 1)"},
        {withField(eventFields(), 16, QStringLiteral("two")), "field 16 (meet 2)"},
        {withField(combined, 19, QStringLiteral("1,00")), "field 19 (weight of meet 1)"},
        {withField(combined, 20, QStringLiteral("0.5*0")), "field 20 (weight of meet 2)"},
        {withField(combined, 17, QStringLiteral("")), "field 17 (meet 3)"},
        {withField(eventFields(), 24, QStringLiteral("one")), "field 24 (two-attempt event)"},
        {withField(teamFields(), 4, QStringLiteral("x")), "field 4 (event group)"},
        {withField(teamFields(), 6, QStringLiteral("'2'')")), "field 6 (sessions)"},
        {withField(teamFields(), 9, QStringLiteral("all")), "field 9 (scores to count)"},
        {withField(teamFields(), 10, QStringLiteral("4")), "field 10 (team ID column)"},
        {withField(teamFields(), 15, QStringLiteral("JR")), "field 15 (team IDs)"},
        {withField(teamFields(), 16, QStringLiteral("3")), "field 16 (designate teams)"},
        {withField(teamFields(), 17, QStringLiteral("-")), "field 17 (all-arounders per gym)"},
        {withField(teamFields(), 19, QStringLiteral("")), "field 19 (meet)"},
        {withField(teamFields(), 21, QStringLiteral("six")), "field 21 (number of events)"},
    };
    for (const auto& c : cases) {
        // EXPECT_THROW would not show the message, which has to name the field, so the error is
        // caught here.
        try {
            // The kind chooses the reader, because the two kinds number their fields differently.
            if (resultKind(c.request) == ResultKind::Team)
                readTeamRequest(c.request);
            else
                readEventRequest(c.request);
            // Reached only when the request was read without an error, which is a failure here.
            ADD_FAILURE() << "read: " << qPrintable(c.request);
        } catch (const ResultRequestError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.named)))
                << c.named << ": " << qPrintable(error.message());
        }
    }
}

TEST(ResultRequests, ARequestThatIsNotMadeOfFieldsOrOfAnUnknownKindIsRefused)
{
    // The first two have unmatched brackets. The others are well formed but have no known kind in
    // field 3: "Event" lacks its last letter, and the last two requests end before that field.
    // Empty text counts as a request without fields.
    const struct {
        QString request;
        const char* named;
    } cases[] = {
        {QStringLiteral("[F1][Title][Events][Vault][1"), "[bracketed] fields"},
        {QStringLiteral("[F1][Title]][Events]"), "[bracketed] fields"},
        {QStringLiteral("[F1][Title][Event]"), "field 3 (kind)"},
        {QStringLiteral("[F1][Title]"), "field 3 (kind)"},
        {QString(), "field 3 (kind)"},
    };
    for (const auto& c : cases) {
        try {
            // The brackets are already checked here, before either reader is called.
            resultKind(c.request);
            ADD_FAILURE() << "read: " << qPrintable(c.request);
        } catch (const ResultRequestError& error) {
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.named))) << qPrintable(error.message());
        }
    }
}

TEST(ResultRequests, ATeamRequestIsReadFieldByField)
{
    ASSERT_EQ(resultKind(request(teamFields())), ResultKind::Team);
    const TeamResultRequest read = readTeamRequest(request(teamFields()));
    const TeamRankingRequest& ranking = read.ranking;
    EXPECT_EQ(ranking.eventGroup, 2);
    EXPECT_EQ(ranking.levels, QStringList({"8"}));
    EXPECT_EQ(ranking.sessions, QStringList({"2"}));
    // Fields 7 and 8 are empty, which gives empty lists and not an error.
    EXPECT_TRUE(ranking.latestBirthdays.isEmpty());
    EXPECT_EQ(ranking.scoresToCount, 3);
    EXPECT_EQ(ranking.teamField, 2);
    EXPECT_EQ(read.places, 5);
    EXPECT_TRUE(ranking.ncaaMode);
    EXPECT_EQ(ranking.teamIds, QStringList({"JR", "SR"}));
    // Field 16 holds "1", the same value that the request builder writes for ById.
    EXPECT_EQ(ranking.designation, TeamRankingRequest::ById);
    EXPECT_EQ(ranking.allAroundCount, 0);
    EXPECT_EQ(ranking.meetId, 7);
    EXPECT_EQ(ranking.twoScoreEvent, 1);
    EXPECT_EQ(ranking.eventCount, 4);
    EXPECT_TRUE(ranking.scoreKeys);
    EXPECT_TRUE(read.internationalStyle);
    EXPECT_TRUE(ranking.gyms.isEmpty()); // a team result never narrows by gym
    // For the team ID column, -1 is a valid value and means that there is none, while 4 is
    // refused.
    EXPECT_EQ(readTeamRequest(withField(teamFields(), 10, QStringLiteral("-1"))).ranking.teamField, -1);
}

} // namespace
