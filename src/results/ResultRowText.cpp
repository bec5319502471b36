/*
 * Joins a first initial and a last name; an empty first name leaves a blank in front.
 */
#include "results/ResultRowText.h"

namespace lumivane {

QString gymnastName(const QString& firstName, const QString& lastName)
{
    return firstName.left(1) + QLatin1Char(' ') + lastName;
}

} // namespace lumivane
