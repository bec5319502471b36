/*
 * Keeps a fixed array in descending order by inserting each score at its place, and sums its
 * leading entries.
 */
#include "generator/BestScores.h"

#include "core/ScoreFormat.h"

#include <algorithm>

namespace lumivane {

void BestScores::insertBest(double score)
{
    const auto beaten = std::find_if(m_scores.begin(), m_scores.end(), [score](double entry) { return score > entry; });
    if (beaten == m_scores.end())
        return;
    // Shifting from the back copies each entry before it is overwritten: 9.2 put into 9.5, 9.0, 0
    // gives 9.5, 9.2, 9.0.
    std::move_backward(beaten, m_scores.end() - 1, m_scores.end());
    *beaten = score;
}

double BestScores::sumBest(int count) const
{
    double total = 0.0;
    const int counted = countingScores(count);
    for (int i = 0; i < counted; ++i)
        total = roundScore(total + m_scores[std::size_t(i)]);
    return total;
}

int BestScores::countingScores(int count)
{
    if (count < 0)
        return 0;
    return count == 0 || count > Size ? Size : count;
}

} // namespace lumivane
