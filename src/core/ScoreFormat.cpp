#include "core/ScoreFormat.h"

#include <cmath>

namespace lumivane {

QString formatScore(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    QString text = QString::number(value, 'f', 3);
    if (text == QLatin1String("-0.000"))
        text = QStringLiteral("0.000");
    return text;
}

double roundScore(double value)
{
    return formatScore(value).toDouble();
}

} // namespace lumivane
