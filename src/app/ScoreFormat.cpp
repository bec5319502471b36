/*
 * Formats scores with three decimals and rounds them by way of that text, so a rounded score
 * equals the number shown.
 */
#include "app/ScoreFormat.h"

#include <cmath>

namespace lumivane {

QString FormatScore(double value)
{
    // Infinity and NaN would otherwise print as words.
    if (!std::isfinite(value))
        value = 0.0;
    QString text = QString::number(value, 'f', 3);
    // A small negative such as -0.0004 rounds to "-0.000"; the sign is dropped.
    if (text == QLatin1String("-0.000"))
        text = QStringLiteral("0.000");
    return text;
}

double RoundScore(double value)
{
    return FormatScore(value).toDouble();
}

} // namespace lumivane
