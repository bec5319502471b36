/*
 * Accepts or refuses a unit ID and words the refusal from the same limit.
 */
#include "units/UnitIdRule.h"

#include <algorithm>

namespace lumivane {

bool UnitIdRule::isValid(const QString& unitId)
{
    if (unitId.trimmed().isEmpty() || unitId.size() > MaxLength)
        return false;
    // A surrogate half alone does not count as printable, so without isSurrogate an emoji would be
    // refused.
    return std::all_of(unitId.begin(), unitId.end(),
                       [](QChar character) { return character.isPrint() || character.isSurrogate(); });
}

QString UnitIdRule::refusal()
{
    return QStringLiteral("The unit ID must be 1 to %1 printable characters.").arg(MaxLength);
}

} // namespace lumivane
