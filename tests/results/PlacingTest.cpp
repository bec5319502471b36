// Places from a ranked order under each host tie-break code, with "FA's can't take a place"
// and the number of places to show.
#include "results/IndividualPlacing.h"
#include "results/TeamPlacing.h"

#include <QList>
#include <gtest/gtest.h>

using namespace lumivane;

namespace {

struct Ranked {
    double score;
    int status = 0; // tie status as the engine gives it
    bool citizen = true;
};

// The places given, in order; 0 where the walk stopped.
QList<int> individualPlaces(const QString& code, const QList<Ranked>& ranked, bool fa = false, int places = 0)
{
    IndividualPlacing placing(tieBreakRule(code), fa, places);
    QList<int> given;
    for (const Ranked& r : ranked) {
        const bool unbroken = r.status == 2 || r.status == -2 || r.status == 3;
        const std::optional<int> place = placing.place({r.score, r.status != 0, unbroken, r.status, r.citizen});
        if (!place)
            break;
        given << *place;
    }
    return given;
}

QList<int> teamPlaces(const QString& code, const QList<Ranked>& ranked, int places = 0)
{
    TeamPlacing placing(tieBreakRule(code), places);
    QList<int> given;
    for (const Ranked& r : ranked) {
        const bool unbroken = r.status == 2 || r.status == -2 || r.status == 3;
        const std::optional<int> place = placing.place(r.score, unbroken, r.status);
        if (!place)
            break;
        given << *place;
    }
    return given;
}

const QList<Ranked> SeparatedTie{{10}, {9, 1}, {9, -1}, {8}};
const QList<Ranked> UnbrokenTie{{10}, {9, 2}, {9, -2}, {8}};

TEST(Placing, EachCodeGivesItsPlacesToTiedScores)
{
    const struct {
        const char* code;
        const QList<Ranked>& ranked;
        QList<int> places;
    } cases[] = {
        {"1", SeparatedTie, {1, 2, 2, 4}}, {"1", UnbrokenTie, {1, 2, 2, 4}},  {"3", SeparatedTie, {1, 2, 3, 4}},
        {"3", UnbrokenTie, {1, 2, 3, 4}},  {"4", SeparatedTie, {1, 2, 3, 4}}, {"4", UnbrokenTie, {1, 2, 2, 4}},
        {"", SeparatedTie, {1, 2, 2, 3}},  {"2", UnbrokenTie, {1, 2, 2, 3}},  {"x", SeparatedTie, {1, 2, 2, 3}},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromUtf8(c.code);
        EXPECT_EQ(individualPlaces(code, c.ranked), c.places) << "individuals, code \"" << c.code << "\"";
        EXPECT_EQ(teamPlaces(code, c.ranked), c.places) << "teams, code \"" << c.code << "\"";
    }
}

TEST(Placing, CodeFourSharesOnlyWithinAnUnbrokenRun)
{
    // Three level on 9: the first two unbroken, the third separated from them (2, 3, -3).
    const QList<Ranked> ranked{{10}, {9, 2}, {9, 3}, {9, -3}, {8}};
    EXPECT_EQ(individualPlaces(QStringLiteral("4"), ranked), (QList<int>{1, 2, 2, 4, 5}));
    EXPECT_EQ(teamPlaces(QStringLiteral("4"), ranked), (QList<int>{1, 2, 2, 4, 5}));
    EXPECT_EQ(individualPlaces(QStringLiteral("1"), ranked), (QList<int>{1, 2, 2, 2, 5}));
}

TEST(Placing, WithFACitizensAloneAdvanceTheCount)
{
    const QList<Ranked> ranked{{10}, {9, 0, false}, {8}};
    const QList<Ranked> tiedNonCitizens{{10}, {9, 1, false}, {9, -1, false}, {8}, {7}};
    const QList<Ranked> tiedWithACitizen{{10}, {9, 1, false}, {9, -1, true}, {8}, {7}};
    const QList<Ranked> aCitizenTiedFirst{{10}, {9, 1, true}, {9, -1, false}, {8}, {7}};
    const struct {
        const char* code;
        const QList<Ranked>& ranked;
        bool fa;
        QList<int> places;
    } cases[] = {
        {"1", ranked, true, {1, 2, 2}},
        {"1", ranked, false, {1, 2, 3}},
        {"3", ranked, true, {1, 2, 2}},
        {"4", ranked, true, {1, 2, 2}},
        {"", ranked, true, {1, 2, 2}},
        {"", ranked, false, {1, 2, 3}},
        // Other codes: the place moves on after non-citizens only when a citizen was among
        // the tied gymnasts just passed.
        {"", tiedNonCitizens, true, {1, 2, 2, 2, 3}},
        {"", tiedWithACitizen, true, {1, 2, 2, 3, 4}},
        {"", aCitizenTiedFirst, true, {1, 2, 2, 3, 4}},
        {"1", tiedNonCitizens, true, {1, 2, 2, 2, 3}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(individualPlaces(QString::fromUtf8(c.code), c.ranked, c.fa), c.places)
            << "code \"" << c.code << "\" FA " << c.fa;
}

TEST(Placing, IndividualsAreCutWhereTheScoreChangesTeamsOnEveryRecord)
{
    // Places to show 3, code "3": the fourth gymnast ties the third and is shown; 7 is cut.
    EXPECT_EQ(individualPlaces(QStringLiteral("3"), {{10}, {9}, {8, 1}, {8, -1}, {7}}, false, 3),
              (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(individualPlaces(QStringLiteral("1"), {{10}, {9, 1}, {9, -1}, {8}}, false, 1), (QList<int>{1}));
    EXPECT_EQ(individualPlaces(QStringLiteral("1"), {{10}, {9}, {8}}, false, 0), (QList<int>{1, 2, 3}));
    // Teams: the fourth team is cut although it ties the third.
    EXPECT_EQ(teamPlaces(QStringLiteral("3"), {{10}, {9, 1}, {9, 1}, {9, -1}}, 3), (QList<int>{1, 2, 3}));
    EXPECT_EQ(teamPlaces(QStringLiteral("1"), {{10}, {9, 1}, {9, 1}, {9, -1}}, 3), (QList<int>{1, 2, 2, 2}));
    // Totals of 0 share the first place like any other equal totals.
    EXPECT_EQ(teamPlaces(QStringLiteral("1"), {{0, 2}, {0, -2}}), (QList<int>{1, 1}));
}

} // namespace
