/*
 * Brings operator settings into the form they are edited in and checks a unit ID. normalized()
 * applies clampSeconds and unitIdText but does not judge the ID; that is left to isUnitId.
 */
#include "core/SetupValues.h"

#include <QRegularExpression>

namespace lumivane {

OperatorSettings SetupValues::normalized(OperatorSettings settings)
{
    // 0 becomes 1, 120 becomes 99, and 60 stays as it is.
    settings.RefreshInterval = clampSeconds(settings.RefreshInterval);
    settings.CycleRate = clampSeconds(settings.CycleRate);
    settings.UnitID = unitIdText(settings.UnitID);
    return settings;
}

int SetupValues::clampSeconds(int seconds)
{
    return qBound(MinimumSeconds, seconds, MaximumSeconds);
}

QString SetupValues::unitIdText(const QString& typed)
{
    return typed.trimmed().toUpper();
}

bool SetupValues::isUnitId(const QString& text)
{
    static const QRegularExpression twoHexDigits(QStringLiteral("^[0-9A-Fa-f]{2}$"));
    // Nothing is trimmed here, so " F1" fails; typed text has to go through unitIdText first.
    return text.isEmpty() || twoHexDigits.match(text).hasMatch();
}

QString SetupValues::invalidUnitIdMessage()
{
    return QStringLiteral("The Main Scoreboard Unit ID must be two hexadecimal digits (0-9, A-F), or blank for all "
                          "units.");
}

} // namespace lumivane
