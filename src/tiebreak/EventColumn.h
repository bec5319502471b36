#pragma once

#include <QString>

// Names of the gymnast columns repeated per event.
namespace lumivane {

// The events a gymnast row holds scores for, whatever its event group uses.
constexpr int GymnastEvents = 6;

// "E" + event + suffix: eventColumn(3, "Final") is E3Final.
inline QString eventColumn(int event, const char* suffix)
{
    return QStringLiteral("E%1%2").arg(event).arg(QLatin1String(suffix));
}

} // namespace lumivane
