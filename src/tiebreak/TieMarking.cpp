/*
 * Maps the status codes that markTies assigns to one-character marks; an unlisted code falls back
 * to a blank.
 */
#include "tiebreak/TieMarking.h"

namespace lumivane {

QString tieMark(int status)
{
    switch (status) {
    case 1:
    case -1:
    case -3:
        return QStringLiteral("T");
    case 2:
    case -2:
    case 3:
        return QStringLiteral("*");
    default:
        return QStringLiteral(" ");
    }
}

} // namespace lumivane
