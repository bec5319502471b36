#pragma once

#include <array>

namespace lumivane {

// A team's six best scores on one event, best first. Every entry starts at 0, so only
// positive scores ever enter.
class BestScores {
public:
    static constexpr int Size = 6;

    // Puts the score before the first entry it beats; the sixth entry drops out. A score
    // that beats none changes nothing.
    void insertBest(double score);
    // The sum of the first countingScores(count) entries, rounded to three decimals after
    // every addition.
    double sumBest(int count) const;
    // How many entries a count of scores that count takes: 1 to 6 as given, six for 0 (the
    // meet's way of saying "all") and above six, none for a negative count.
    static int countingScores(int count);

    const std::array<double, Size>& scores() const { return m_scores; }

private:
    std::array<double, Size> m_scores{};
};

} // namespace lumivane
