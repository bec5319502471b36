/*
 * Maps the host's tie-break code to a place rule by exact text, so "01" does not count as "1".
 */
#include "results/TieBreakRule.h"

#include "db/Database.h"

namespace lumivane {

TieBreakRule tieBreakRule(const QString& code)
{
    if (code == QLatin1String("1"))
        return TieBreakRule::SharedSkipping;
    if (code == QLatin1String("3"))
        return TieBreakRule::OwnPlaces;
    if (code == QLatin1String("4"))
        return TieBreakRule::UnbrokenShared;
    return TieBreakRule::SharedFollowing;
}

TieBreakRule readTieBreakRule(Database& meet)
{
    ResultSet host = meet.query(QStringLiteral("select TieBreak from Host"));
    // Without a row the null string matches no code and falls through to SharedFollowing.
    return tieBreakRule(host.next() ? host.text(0) : QString());
}

} // namespace lumivane
