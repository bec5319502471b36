// How the results window's choices depend on each other: which controls can be used for an
// event, the all-around and the teams; when the age list is locked; whose age groups count;
// which meets may be combined.
#include "results/ResultChoiceRules.h"

#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::ResultChoiceRules;

TEST(ResultChoiceRules, EnablingFollowsTheEventAndTheTeamOptions)
{
    // A group of four events, the first with two attempts: items 0-3 the events, 4 "AA",
    // 5 "Team".
    const auto choice = [](int item, int designation, bool teamFieldNone, bool ncaa) {
        return EventChoice{item, 4, 1, designation, teamFieldNone, ncaa};
    };
    const struct {
        const char* name;
        EventChoice choice;
        Enabled enabled; // teamCount, teamField, allAroundCount, gyms, teamIds, twoAttempts, exhibition
    } cases[] = {
        {"event with two attempts", choice(0, 0, true, false), {false, false, false, true, false, true, false}},
        {"other event, NCAA", choice(2, 0, true, true), {false, false, false, true, false, false, true}},
        {"all-around, NCAA", choice(4, 0, true, true), {false, false, false, true, false, false, false}},
        {"team by gym, no team ID", choice(5, 0, true, true), {true, true, false, false, false, false, false}},
        {"team by ID with Team2", choice(5, 1, false, false), {true, true, false, false, true, false, false}},
        {"team by AA", choice(5, 2, true, false), {true, false, true, false, false, false, false}},
        {"team by AA with a team ID left", choice(5, 2, false, false), {true, false, true, false, true, false, false}},
        {"no event group", EventChoice{-1, 0, 0, 0, true, true}, {false, false, false, true, false, false, false}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(enabled(c.choice), c.enabled) << c.name;
}

TEST(ResultChoiceRules, AgeListAndAgeGroupSource)
{
    const struct {
        SelectionState levels;
        bool ageDivisions;
        bool locked;
    } locks[] = {
        {SelectionState::One, true, false}, {SelectionState::One, false, true}, {SelectionState::Several, true, true},
        {SelectionState::All, true, true},  {SelectionState::None, true, true},
    };
    for (const auto& c : locks)
        EXPECT_EQ(ageListLocked(c.levels, c.ageDivisions), c.locked) << int(c.levels) << c.ageDivisions;

    EXPECT_TRUE(useSessionAgeGroups(SelectionState::One, 3));
    EXPECT_FALSE(useSessionAgeGroups(SelectionState::One, 0));
    EXPECT_FALSE(useSessionAgeGroups(SelectionState::Several, 3));
    EXPECT_FALSE(useSessionAgeGroups(SelectionState::All, 3));
}

TEST(ResultChoiceRules, CombinedMeetsMustDiffer)
{
    const std::nullopt_t unused = std::nullopt;
    const struct {
        int meet1;
        QList<std::optional<int>> more;
        bool differ;
    } cases[] = {
        {1, {unused, unused, unused}, true}, {1, {2, unused, unused}, true},
        {1, {1, unused, unused}, false},     {1, {2, 3, 4}, true},
        {1, {2, 2, unused}, false},          {1, {2, 3, 1}, false},
        {1, {unused, 1, unused}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(meetsDiffer(c.meet1, c.more), c.differ);
}
