// The Comp, Score and Waiting texts of a row that shows a score.
#include "generator/ScoreRowText.h"

#include <gtest/gtest.h>

using namespace lumivane;

TEST(ScoreRowText, ScoreHasThreeDecimalsCutToTheSixCharactersOfItsBox)
{
    const struct {
        double score;
        const char* shown;
    } cases[] = {
        {9.5, "9.500"},      {105.5, "105.50"}, {10.0, "10.000"},
        {100.125, "100.12"}, {0.0, "0.000"},    {9.45f, "9.450"}, // a Single column read back as a double
        {14.9999, "15.000"}, {-0.5, "-0.500"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScoreRowText::forScore(1, c.score, 0).score, QString::fromLatin1(c.shown)) << c.score;
}

TEST(ScoreRowText, CompetitorAndQueueLengthInDecimal)
{
    EXPECT_EQ(ScoreRowText::forScore(1234, 9.5, 2), (ScoreRowText{"1234", "9.500", "2"}));
    EXPECT_EQ(ScoreRowText::forScore(0, 0.0, 0), (ScoreRowText{"0", "0.000", "0"}));
    EXPECT_TRUE(ScoreRowText{}.isEmpty());
    EXPECT_FALSE(ScoreRowText::forScore(0, 0.0, 0).isEmpty());
}
