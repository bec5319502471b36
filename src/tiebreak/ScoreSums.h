#pragma once

#include "core/ScoreFormat.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>

// Sums of scores as the rankings form them: rounded to three decimals after every addition.
namespace lumivane {

inline double addScore(double total, double score)
{
    return roundScore(total + score);
}

template <std::size_t N>
std::array<double, N> bestFirst(std::array<double, N> scores)
{
    std::sort(scores.begin(), scores.end(), std::greater<>());
    return scores;
}

// [i] is the sum of the first i + 1 scores.
template <std::size_t N>
std::array<double, N> runningTotals(const std::array<double, N>& scores)
{
    std::array<double, N> totals{};
    double total = 0.0;
    for (std::size_t i = 0; i < N; ++i)
        totals[i] = total = addScore(total, scores[i]);
    return totals;
}

// The team keys, for a gymnast and a team alike: the best five, four, three, two and one
// scores with score-method keys (the sixth key stays 0), otherwise the six scores best first.
inline std::array<double, 6> teamKeys(const std::array<double, 6>& scores, bool scoreKeys)
{
    const std::array<double, 6> best = bestFirst(scores);
    if (!scoreKeys)
        return best;
    const std::array<double, 6> totals = runningTotals(best);
    return {totals[4], totals[3], totals[2], totals[1], totals[0], 0.0};
}

} // namespace lumivane
