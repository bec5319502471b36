#include "core/ScoreFormat.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace lumivane {

namespace {

// Beyond this a score is no score, and the plain text route below is exact anyway.
constexpr double LargestFastScore = 1e12;

// The score in thousandths as written with three decimals: the exact binary value times 1000,
// rounded to the nearest whole number with halves away from zero, as the text "%.3f" of the
// scoring system has it (8.6875 is "8.688", -1.3125 is "-1.313"). Scores are rounded
// thousands of times per result, so this works on the number rather than on its text.
std::optional<std::int64_t> thousandths(double value)
{
    const double magnitude = std::abs(value);
    if (!(magnitude < LargestFastScore))
        return std::nullopt;
    const double product = magnitude * 1000.0;
    // What the product lost in rounding, exactly: the exact product is product + lost.
    const double lost = std::fma(magnitude, 1000.0, -product);
    const double whole = std::floor(product);
    const double aboveHalf = (product - whole) - 0.5; // both exact for a product this size
    const bool up = aboveHalf > 0.0 || (aboveHalf == 0.0 && lost >= 0.0);
    const auto rounded = static_cast<std::int64_t>(whole) + (up ? 1 : 0);
    return value < 0.0 ? -rounded : rounded;
}

} // namespace

QString formatScore(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    const std::optional<std::int64_t> fixed = thousandths(value);
    if (!fixed)
        return QString::number(value, 'f', 3);
    const std::int64_t magnitude = *fixed < 0 ? -*fixed : *fixed;
    QString text = QString::number(magnitude / 1000) + QLatin1Char('.')
                   + QStringLiteral("%1").arg(magnitude % 1000, 3, 10, QLatin1Char('0'));
    if (*fixed < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

double roundScore(double value)
{
    if (!std::isfinite(value))
        return 0.0;
    const std::optional<std::int64_t> fixed = thousandths(value);
    if (!fixed)
        return QString::number(value, 'f', 3).toDouble();
    // One correctly rounded division gives the double nearest to the three-decimal number,
    // the very double its text reads back as.
    return fixed == 0 ? 0.0 : double(*fixed) / 1000.0;
}

} // namespace lumivane
