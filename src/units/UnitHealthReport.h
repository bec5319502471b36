#pragma once

#include <QJsonObject>

namespace lumivane {

class UnitHealthStore;

// Every unit's health now as JSON: {"units":[{"unit","address","secondsSinceLastPoll",
// "intervalSeconds","state"}, ...]}, as /status.json serves it and the support zip keeps it.
QJsonObject unitHealthReport(const UnitHealthStore& health);

} // namespace lumivane
