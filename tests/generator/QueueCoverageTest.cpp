// Which queue keys a poller still has to read: gaps between the keys read, and when they
// close.
#include "generator/QueueCoverage.h"

#include <gtest/gtest.h>

using namespace lumivane;

namespace {

using Range = QueueCoverage::Range;

// One step in the life of a coverage: the optional settle comes first, then the read, then both
// checks. Ranges include both ends, so {6, 7} means that keys 6 and 7 are still to be read.
struct Step {
    const char* what;
    std::optional<std::pair<qint64, qint64>> settle; // oldest running, next to begin
    QList<qint64> read;
    qint64 readUpTo;
    QList<Range> gaps;
};

void run(const std::vector<Step>& steps)
{
    // One coverage lives through all the steps, so each step starts from the gaps the step before
    // it left.
    QueueCoverage coverage;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.settle)
            coverage.settle(step.settle->first, step.settle->second);
        coverage.read(step.read);
        EXPECT_EQ(coverage.readUpTo(), step.readUpTo);
        EXPECT_EQ(coverage.gaps(), step.gaps);
    }
}

} // namespace

TEST(QueueCoverage, KeysMissingBetweenKeysReadAreGapsUntilFound)
{
    // Key 2 splits {1, 3} into {1, 1} and {3, 3}, and key 7 shortens {6, 7} to {6, 6}. Key 13
    // follows 12 directly and opens no gap.
    run({
        {"a queue whose first keys are gone", std::nullopt, {4, 5, 8, 9, 12}, 12, {{1, 3}, {6, 7}, {10, 11}}},
        {"rows found inside gaps split them", {{10, 20}}, {2, 7, 13}, 13, {{1, 1}, {3, 3}, {6, 6}, {10, 11}}},
        {"nothing new", {{10, 20}}, {}, 13, {{1, 1}, {3, 3}, {6, 6}, {10, 11}}},
    });
}

TEST(QueueCoverage, AGapIsReadOnceMoreAfterTheTransactionsThatCouldFillItHaveEnded)
{
    // The first settle after the gap is found fixes its limit at 20, the next transaction to
    // begin. With 19 still running the gap stays, though 40 is next by then; with 20 as the oldest
    // it is dropped.
    run({
        {"found", std::nullopt, {1, 3}, 3, {{2, 2}}},
        {"waits for transactions below 20", {{15, 20}}, {}, 3, {{2, 2}}},
        {"a later transaction does not hold it", {{19, 40}}, {}, 3, {{2, 2}}},
        {"all of them ended: read a last time", {{20, 41}}, {}, 3, {}},
    });
    run({
        {"found", std::nullopt, {1, 3}, 3, {{2, 2}}},
        {"nothing running", {{20, 20}}, {2}, 3, {}},
    });
}

TEST(QueueCoverage, WhereWritersTakeTurnsAGapIsReadOnceMore)
{
    // With 0 for both numbers nothing is ever left to wait for, so the gap outlives the read that
    // found it and goes at the next settle.
    run({
        {"found", {{0, 0}}, {1, 4}, 4, {{2, 3}}},
        {"read a last time", {{0, 0}}, {5}, 5, {}},
    });
}
