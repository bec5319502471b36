/*
 * Turns the store's snapshot of units into JSON, one object for each pair of unit ID and address,
 * in the store's order.
 */
#include "units/UnitHealthReport.h"

#include "units/UnitHealthStore.h"

#include <QJsonArray>

namespace lumivane {

QJsonObject unitHealthReport(const UnitHealthStore& health)
{
    QJsonArray units;
    // Milliseconds become fractional seconds: 1500 gives 1.5, where integer division would give 1.
    // A store without units gives an empty array.
    for (const UnitHealthStore::Unit& unit : health.units())
        units.append(
            QJsonObject{{QStringLiteral("unit"), unit.unitId},
                        {QStringLiteral("address"), unit.address},
                        {QStringLiteral("secondsSinceLastPoll"), double(unit.sinceLastPollMs) / 1000.0},
                        {QStringLiteral("intervalSeconds"), double(unit.intervalMs) / 1000.0},
                        {QStringLiteral("state"), UnitHealthStore::stateName(unit.state)},
                        {QStringLiteral("alsoPollingFrom"), QJsonArray::fromStringList(unit.alsoPollingFrom)}});
    return {{QStringLiteral("units"), units}};
}

} // namespace lumivane
