/*
 * Makes up judged scores from a random source: forLevel picks the panel size and start value for a
 * level, and judge derives the marks, the average and the final from them.
 */
#include "JudgedScore.h"

#include <QString>
#include <algorithm>

namespace lumivane {

JudgedScore JudgedScore::judge(DeterministicRandom& random, double startValue, int judgeCount, double skill)
{
    JudgedScore score;
    score.start = startValue;
    // A skill of 0.5 gives 4 + 10 = 14 steps, a deduction of 0.70 before the random shift of each
    // judge.
    const int baseDeduction = 4 + int((1.0 - skill) * 20.0); // in steps of 0.05
    for (int j = 0; j < qBound(1, judgeCount, 7); ++j) {
        const int steps = qMax(0, baseDeduction + random.between(-3, 3));
        score.judges.append(roundScore(qMax(0.0, startValue - steps * 0.05)));
    }
    QList<double> counted = score.judges;
    std::sort(counted.begin(), counted.end());
    // Panels of one to three judges count every mark, since dropping two would leave too few.
    if (counted.size() >= 4)
        counted = counted.mid(1, counted.size() - 2);
    double sum = 0.0;
    for (double value : counted)
        sum += value;
    score.bScore = roundScore(sum / counted.size());
    score.adjust = random.chance(0.08) ? -0.1 : 0.0;
    score.final = roundScore(qMax(0.0, score.bScore + score.adjust));
    return score;
}

namespace {

bool isOptionalLevel(const QString& level)
{
    bool numeric = false;
    const int number = level.toInt(&numeric);
    return !numeric || number >= 7;
}

} // namespace

JudgedScore JudgedScore::forLevel(DeterministicRandom& random, const QString& level, double skill)
{
    if (!isOptionalLevel(level))
        return judge(random, 10.0, 2, skill);
    const double start = 10.0 - 0.1 * random.between(0, 3);
    return judge(random, start, 4, skill);
}

bool JudgedScore::hasSecondAttempt(const QString& level)
{
    // A level that is not a number converts to 0 and so gets no second attempt.
    return level.toInt() >= 9;
}

} // namespace lumivane
