/*
 * Turns the stored numbers into team options, bringing each into its allowed range before it is
 * cast or converted.
 */
#include "results/TeamOptions.h"

#include "core/SettingsKey.h"

#include <QtGlobal>

namespace lumivane {

namespace {

constexpr int TeamNone = 3; // "None" in "Team ID to use"

} // namespace

TeamOptions TeamOptions::fromSettings(const SettingsKey& custom)
{
    TeamOptions options;
    options.scoresToCount = qBound(0, custom.readInteger(QStringLiteral("TeamScoresCount"), 0), 999);
    options.allAroundCount = qBound(0, custom.readInteger(QStringLiteral("TeamScoresAA"), 0), 99);
    options.designation =
        TeamRankingRequest::Designation(qBound(0, custom.readInteger(QStringLiteral("TeamDesignate"), 0), 2));
    const int team = qBound(0, custom.readInteger(QStringLiteral("TeamID"), TeamNone), TeamNone);
    // The setting counts from 0 but teamField from 1: a stored 0 gives 1, 2 gives 3, and 3 or more
    // gives no team field.
    options.teamField = team == TeamNone ? TeamRankingRequest::NoTeamField : team + 1;
    return options;
}

} // namespace lumivane
