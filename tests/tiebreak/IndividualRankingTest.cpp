// The individual ranking of a meet: order, keys, tie statuses and the selection lines,
// with the meet on every test engine.
#include "RankingFixture.h"

#include "tiebreak/RankingError.h"

#include <QDate>
#include <functional>

using namespace lumivane;
using namespace lumivane::test;

namespace {

using IndividualRankingTest = RankingTest;

// Looks a gymnast up by number, not by place, so that a check on keys stays independent of the
// order under test. The reference points into the given list and is good only while that list
// lives and is unchanged. A missing number throws, which fails the test without reading past the
// end.
const RankedGymnast& byNum(const QList<RankedGymnast>& results, int num)
{
    const auto found = std::find_if(results.begin(), results.end(), [num](const auto& rec) { return rec.Num == num; });
    if (found == results.end())
        throw std::runtime_error("gymnast not ranked");
    return *found;
}

// The final decides first and the all-around only among equal finals: gymnast 5 has the highest
// all-around, 39.0, and still comes last with 9.0. Gymnasts 2 and 4 agree on both values and stay
// tied (2, then 3), while gymnast 1 has the same final but 37.0, so the all-around separates it
// from them (-3).
TEST_P(IndividualRankingTest, EventWithoutKeysDecidesEqualFinalsByAllAround)
{
    gymnast(1, 1, {{"E1Final", 9.5}, {"AA", 37.0}});
    gymnast(2, 1, {{"E1Final", 9.5}, {"AA", 38.0}});
    gymnast(3, 2, {{"E1Final", 9.7}, {"AA", 30.0}});
    gymnast(4, 2, {{"E1Final", 9.5}, {"AA", 38.0}});
    gymnast(5, 3, {{"E1Final", 9.0}, {"AA", 39.0}});

    const auto& results = rank(eventRequest());
    expectRanking(results, {{"3", 0}, {"2", 2}, {"4", 3}, {"1", -3}, {"5", 0}});
    EXPECT_EQ(results.first().Final, 9.7);
    EXPECT_EQ(results.first().AA, 30.0);
}

// Four finals of 9.5 are split by B score, then by start value. Gymnast 1 has the highest start
// value of the four, 4.5, but the lowest B score, 5.0, and so comes last. Gymnast 4 leads them
// with 4.4 over 4.3 at an equal 5.2. Gymnasts 2 and 3 differ in the all-around alone and remain
// tied.
TEST_P(IndividualRankingTest, EventWithKeysDecidesEqualFinalsByBScoreThenStartValue)
{
    gymnast(1, 1, {{"E1Final", 9.5}, {"E1BScore", 5.0}, {"E1Start", 4.5}, {"AA", 39.0}});
    gymnast(2, 1, {{"E1Final", 9.5}, {"E1BScore", 5.2}, {"E1Start", 4.3}, {"AA", 36.0}});
    gymnast(3, 2, {{"E1Final", 9.5}, {"E1BScore", 5.2}, {"E1Start", 4.3}, {"AA", 38.0}});
    gymnast(4, 2, {{"E1Final", 9.5}, {"E1BScore", 5.2}, {"E1Start", 4.4}, {"AA", 30.0}});
    gymnast(5, 3, {{"E1Final", 9.8}});

    IndividualRankingRequest request = eventRequest();
    request.scoreKeys = true;
    const auto& results = rank(request);
    // The all-around plays no part once the keys are in use.
    expectRanking(results, {{"5", 0}, {"4", 1}, {"2", 2}, {"3", 3}, {"1", -3}});
    EXPECT_EQ(byNum(results, 4).Keys[0], 5.2);
    EXPECT_EQ(byNum(results, 4).Keys[1], 4.4);
}

TEST_P(IndividualRankingTest, AllAroundWithoutKeysComparesTheBestEventScoresInTurn)
{
    // Each set of scores passed in adds up to the stored 55.0, so the totals tie and only the
    // scores, compared from the best down, can decide.
    const auto sixScores = [](std::array<double, 6> scores) {
        MeetBuilder::Columns columns{{"Events", Men}, {"AA", 55.0}};
        for (int k = 1; k <= 6; ++k)
            columns.insert(QStringLiteral("E%1Final").arg(k), scores[k - 1]);
        return columns;
    };
    gymnast(1, 1, sixScores({9, 9, 9, 9, 9, 10}));
    gymnast(2, 1, sixScores({10, 9, 9, 9, 9, 9})); // the same scores in another order
    gymnast(3, 2, sixScores({9.5, 9.5, 9, 9, 9, 9}));
    // Has no event scores at all, yet ranks first: the total compared is the stored AA column, not
    // a sum of the finals.
    gymnast(4, 2, {{"Events", Men}, {"AA", 56.0}});

    IndividualRankingRequest request = eventRequest();
    request.allAround = true;
    request.event = -1;
    request.eventGroup = Men;
    const auto& results = rank(request);
    // Gymnasts 1 and 2 have the same scores once sorted, so their tie is unbroken. Gymnast 3 loses
    // at the first comparison, 9.5 against 10.
    expectRanking(results, {{"4", 0}, {"1", 2}, {"2", 3}, {"3", -3}});
    EXPECT_EQ(byNum(results, 3).Keys, (std::array<double, 18>{9.5, 9.5, 9, 9, 9, 9}));
}

TEST_P(IndividualRankingTest, AllAroundKeysOfAFourEventGroupCountTheTwoAttemptEventsAllAroundScore)
{
    // Event 1 has two attempts: its all-around score is E7AAFinal, not E1Final.
    const auto fourScores = [](double vault, double second, double third, double fourth) {
        return MeetBuilder::Columns{{"AA", 38.0},        {"E1Final", 9.9},   {"E7AAFinal", vault},
                                    {"E2Final", second}, {"E3Final", third}, {"E4Final", fourth},
                                    {"E1BScore", 5.0},   {"E2BScore", 5.0},  {"E1Start", 4.0}};
    };
    gymnast(1, 1, fourScores(9.5, 9.5, 9.5, 9.5));
    gymnast(2, 1, fourScores(10.0, 9.5, 9.5, 9.0));
    MeetBuilder::Columns higherBScore = fourScores(9.5, 9.5, 9.5, 9.5);
    // Changes nothing but the B score sum, from 5.0 + 5.0 = 10.0 to 10.1, so that gymnasts 1 and 3
    // agree on every key before the seventh.
    higherBScore.insert(QStringLiteral("E3BScore"), 0.1);
    gymnast(3, 2, higherBScore);

    IndividualRankingRequest request = eventRequest();
    request.allAround = true;
    request.event = -2;
    request.twoScoreEvent = 1;
    request.scoreKeys = true;
    const auto& results = rank(request);
    // All three have 38.0 and the same sum of their best four scores. Gymnast 2 leads on the best
    // three, 10 + 9.5 + 9.5 = 29 against 28.5, and gymnast 3 passes gymnast 1 on the B score sum.
    expectRanking(results, {{"2", 1}, {"3", 1}, {"1", -1}});
    // Events five and six read 0, so the best six, five and four are the same sum.
    EXPECT_EQ(byNum(results, 2).Keys, (std::array<double, 18>{38, 38, 38, 29, 19.5, 10, 10, 4}));
    EXPECT_EQ(byNum(results, 1).Keys, (std::array<double, 18>{38, 38, 38, 28.5, 19, 9.5, 10, 4}));
    EXPECT_EQ(byNum(results, 3).Keys[6], 10.1);
}

// Each key takes the better of the two attempts on its own, so the keys of one gymnast can come
// from different attempts. An attempt with start value 0 adds nothing to them, however high its B
// score.
TEST_P(IndividualRankingTest, TwoAttemptsRankOnlySecondAttemptsAndIgnoreAttemptsWithoutStartValue)
{
    gymnast(1, 1,
            {{"E1Final", 9.0},
             {"E1S1", 9.0},
             {"E7S1", 8.8},
             {"E1BScore", 5.0},
             {"E1Start", 4.0},
             {"E1Adj", 0.0},
             {"E7BScore", 4.8},
             {"E7Start", 4.2},
             {"E7Adj", -0.1}});
    gymnast(2, 1, {{"E1Final", 9.9}, {"E1S1", 9.9}}); // no second attempt
    gymnast(3, 2,
            {{"E1Final", 9.0},
             {"E1S1", 9.0},
             {"E7S1", 9.0},
             {"E1BScore", 5.5},
             {"E1Start", 0.0},
             {"E7BScore", 4.9},
             {"E7Start", 4.1}});

    IndividualRankingRequest request = eventRequest();
    request.twoScoreEvent = 1;
    request.scoreKeys = true;
    request.onlyTwoAttempts = true;
    const auto& results = rank(request);
    expectRanking(results, {{"1", 1}, {"3", -1}});
    // The totals are 5.0 + 4.0 + 0.0 = 9.0 and 4.8 + 4.2 - 0.1 = 8.9, so keys 1 and 2 come from
    // the first attempt, but the start value 4.2 comes from the second.
    EXPECT_EQ(byNum(results, 1).Keys, (std::array<double, 18>{9.0, 5.0, 4.2}));
    // The first attempt has start value 0, so its B score of 5.5 is passed over and the second
    // attempt gives all three keys: 4.9 + 4.1 = 9.0.
    EXPECT_EQ(byNum(results, 3).Keys, (std::array<double, 18>{9.0, 4.9, 4.1}));

    request.onlyTwoAttempts = false; // every gymnast, one attempt's keys
    // The order of gymnasts 1 and 3 turns round: the event's own B scores now decide, 5.5 against
    // 5.0, and a start value of 0 no longer sets the 5.5 aside. Gymnast 2 is back and leads with
    // 9.9.
    expectRanking(rank(request), {{"2", 0}, {"3", 1}, {"1", -1}});
}

// E7S1 makes both gymnasts count as having two attempts, while the start value of 0 keeps the
// second attempt out of the total, so key 1 rests on the first attempt alone.
TEST_P(IndividualRankingTest, TwoAttemptTotalIsRoundedOnceOnTheSumOfTheStoredValues)
{
    // -1.3125 (an average of four deductions) + 10.0 is 8.6875: 8.688 rounded once, 8.687 when
    // the B score is rounded first, which would leave gymnast 1 level with gymnast 2.
    gymnast(1, 1, {{"E1Final", 9.0}, {"E1BScore", -1.3125}, {"E1Start", 10.0}, {"E7S1", 9.0}, {"E7Start", 0.0}});
    gymnast(2, 2, {{"E1Final", 9.0}, {"E1BScore", -1.313}, {"E1Start", 10.0}, {"E7S1", 9.0}, {"E7Start", 0.0}});

    IndividualRankingRequest request = eventRequest();
    request.twoScoreEvent = 1;
    request.scoreKeys = true;
    request.onlyTwoAttempts = true;
    const auto& results = rank(request);
    expectRanking(results, {{"1", 1}, {"2", -1}});
    EXPECT_EQ(byNum(results, 1).Keys[0], 8.688);
    EXPECT_EQ(byNum(results, 2).Keys[0], 8.687);
}

// The stored finals lie up to 0.0008 apart but all round to 9.85, and the all-arounds to 38.0.
// Values must be rounded before they are compared, and the records carry the rounded values, which
// is why exact equality holds below.
TEST_P(IndividualRankingTest, ScoresEqualAtThreeDecimalsTie)
{
    gymnast(1, 1, {{"E1Final", 9.8500001}, {"AA", 38.0}});
    gymnast(2, 1, {{"E1Final", 9.85}, {"AA", 38.0}});
    gymnast(3, 2, {{"E1Final", 9.8504}, {"AA", 38.0004}});
    gymnast(4, 2, {{"E1Final", 9.8496}, {"AA", 37.9996}});

    const auto& results = rank(eventRequest());
    expectRanking(results, {{"1", 2}, {"2", 2}, {"3", 2}, {"4", -2}});
    for (const RankedGymnast& rec : results) {
        EXPECT_EQ(rec.Final, 9.85);
        EXPECT_EQ(rec.AA, 38.0);
    }
}

// The selection lines, on one meet whose gymnasts differ in one respect each.
struct Selection {
    const char* name;
    IndividualRankingRequest request;
    // The expected numbers, best first. No two finals or all-arounds on this meet are equal, so
    // the order is fully determined.
    QList<int> ranked;
};

// Birthdays written "yyyy-mm-dd"; a text that is no such date gives an invalid date.
QList<QDate> dates(std::initializer_list<const char*> texts)
{
    QList<QDate> read;
    for (const char* text : texts)
        read << QDate::fromString(QString::fromUtf8(text), QStringLiteral("yyyy-MM-dd"));
    return read;
}

// Starts from the plain event request and applies one change, so that each case states only what
// sets it apart.
IndividualRankingRequest selecting(std::function<void(IndividualRankingRequest&)> change)
{
    IndividualRankingRequest request = IndividualRankingTest::eventRequest();
    change(request);
    return request;
}

// Built on the first call and shared by the runs on every engine. The expected numbers depend on
// the gymnasts entered in SelectionLinesKeepTheChosenGymnasts, so the two must be changed
// together. Gymnasts 5 and 6 belong in none of the lists.
const QList<Selection>& selections()
{
    static const QList<Selection> cases{
        {"Everyone", IndividualRankingTest::eventRequest(), {4, 3, 2, 1}},
        {"OneGym", selecting([](auto& a) { a.gyms = {1}; }), {4, 1}},
        {"TwoGyms",
         selecting([](auto& a) {
             a.gyms = {1, 3};
         }),
         {4, 3, 1}},
        {"Session", selecting([](auto& a) { a.sessions = {"2"}; }), {4, 2}},
        {"LevelWithAQuote", selecting([](auto& a) { a.levels = {"A'B"}; }), {3}},
        {"Levels",
         selecting([](auto& a) {
             a.levels = {"L1", "A'B"};
         }),
         {4, 3, 1}},
        {"SessionAndLevel",
         selecting([](auto& a) {
             // Different selection lines must all hold, while the values within one line are
             // alternatives: gymnast 4 has the level but not the session, gymnast 3 the session
             // but not the level.
             a.sessions = {"1"};
             a.levels = {"L1"};
         }),
         {1}},
        {"OneAgeGroup",
         selecting([](auto& a) {
             // The two lists pair up by position, each pair giving one range of birthdays. Gymnast
             // 4, born on 2009-12-31, misses this range by a day.
             a.latestBirthdays = dates({"2010-12-31"});
             a.earliestBirthdays = dates({"2010-01-01"});
         }),
         {1}},
        {"TwoAgeGroups",
         selecting([](auto& a) {
             // Two separate ranges, not one span from the earliest to the latest date: gymnast 2,
             // born in 2011, falls into the gap between them.
             a.latestBirthdays = dates({"2010-12-31", "2012-12-31"});
             a.earliestBirthdays = dates({"2010-01-01", "2012-01-01"});
         }),
         {3, 1}},
        {"NCAAEvent", selecting([](auto& a) { a.ncaaMode = true; }), {2, 1}},
        {"NCAAEventWithExhibition", selecting([](auto& a) { a.ncaaMode = a.includeExhibition = true; }), {3, 2, 1}},
        {"NCAAAllAround",
         selecting([](auto& a) {
             // Here the all-around flag alone admits a gymnast. Gymnast 1 has only the flag of
             // event 1, which was enough for the event ranking but is not enough here.
             a.ncaaMode = true;
             a.allAround = true;
             a.event = -1;
         }),
         {2}},
        {"NoOneSelected", selecting([](auto& a) { a.gyms = {4}; }), {}},
    };
    return cases;
}

TEST_P(IndividualRankingTest, SelectionLinesKeepTheChosenGymnasts)
{
    // Events 1 finals in the reverse order of the numbers, all-around likewise.
    gymnast(1, 1, {{"E1Final", 9.1}, {"AA", 31.0}, {"Birthday", QDate(2010, 3, 1)}, {"E1Flag", true}});
    // Has the all-around flag but no flag for event 1, and is still expected in the NCAA event
    // ranking.
    gymnast(2, 2,
            {{"E1Final", 9.2},
             {"AA", 32.0},
             {"Birthday", QDate(2011, 6, 15)},
             {"AAFlag", true},
             {"Session", "2"},
             {"Level", "L2"}});
    // Has a place in the order of event 1 but its flag is off, so the NCAA event ranking takes
    // this gymnast only when exhibition is included.
    gymnast(3, 3,
            {{"E1Final", 9.3},
             {"AA", 33.0},
             {"Birthday", QDate(2012, 1, 10)},
             {"E1Order", 5},
             {"E1Flag", false},
             {"Level", "A'B"}});
    gymnast(4, 1, {{"E1Final", 9.4}, {"AA", 34.0}, {"Birthday", QDate(2009, 12, 31)}, {"Session", "2"}});
    // Scratched here, and in the men's group on the next line: both have finals above all the
    // others, so either one slipping through a selection would show at the head of the list.
    gymnast(5, 2, {{"E1Final", 9.9}, {"AA", 39.0}, {"Scratched", true}, {"E1Flag", true}});
    gymnast(6, 3, {{"E1Final", 9.8}, {"AA", 38.0}, {"Events", Men}, {"E1Flag", true}});

    for (const Selection& selection : selections()) {
        QList<int> ranked;
        for (const RankedGymnast& rec : rank(selection.request))
            ranked << rec.Num;
        EXPECT_EQ(ranked, selection.ranked) << selection.name;
    }
}

// The successful ranking at the start leaves one result behind, so the first refusal also has to
// clear it: a caller that catches the error must not find the previous ranking still in place.
TEST_P(IndividualRankingTest, ArgumentsThatCannotBeRankedAreRefusedWithoutTouchingTheDatabase)
{
    gymnast(1, 1, {{"E1Final", 9.1}, {"Birthday", QDate(2010, 3, 1)}});
    rank(eventRequest());
    ASSERT_EQ(m_event.results().size(), 1);

    // The event numbers lie just outside 1 to 6, the range of single events.
    const QList<std::pair<const char*, IndividualRankingRequest>> refused{
        {"EventZero", selecting([](auto& a) { a.event = 0; })},
        {"EventSeven", selecting([](auto& a) { a.event = 7; })},
        {"NotADate", selecting([](auto& a) {
             a.latestBirthdays = dates({"2010-13-01"});
             a.earliestBirthdays = dates({"2010-01-01"});
         })},
        {"SqlInADate", selecting([](auto& a) {
             // The text does not match the date format as a whole, so dates() yields an invalid
             // QDate. The request carries dates, not text, and none of these words can reach a
             // statement.
             a.latestBirthdays = dates({"2010-12-31') or 1=1; drop table LVMRGymnasts; --"});
             a.earliestBirthdays = dates({"2010-01-01"});
         })},
        {"ListsThatDoNotPair", selecting([](auto& a) {
             // The second latest birthday has no earliest one at its position, so it describes no
             // range.
             a.latestBirthdays = dates({"2010-12-31", "2011-12-31"});
             a.earliestBirthdays = dates({"2010-01-01"});
         })},
    };
    for (const auto& [name, request] : refused) {
        EXPECT_THROW(rank(request), RankingError) << name;
        EXPECT_TRUE(m_event.results().isEmpty()) << name;
    }
    // The refusals leave both the ranking object and the stored gymnast usable.
    EXPECT_EQ(rank(eventRequest()).size(), 1);

    IndividualRanking withoutDatabase;
    // The table name is set, so a missing name cannot be what causes the refusal.
    withoutDatabase.setTableName(m_event.tableName());
    EXPECT_THROW(withoutDatabase.rank(eventRequest()), RankingError);
}

// Runs every test above once per engine. The engine's name becomes part of the test name, so it
// must be unique and made of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Engines, IndividualRankingTest, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });

} // namespace
