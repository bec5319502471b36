#pragma once

#include "generator/RoundPlan.h"

#include <QSet>

namespace lumivane {

class Database;
class ResultSet;

// The database side of one polling round, on whichever thread holds the connection: for
// each event of the plan, the oldest queue row of its generator's choice that this program
// has not marked yet; then the marks of the rows taken. Touches neither the slots nor the
// window: the result says what to show.
class PollingRound {
public:
    RoundResult run(Database& db, const RoundPlan& plan);

private:
    std::optional<TakenScore> oldestUnmarked(Database& db, const QueueFilter& filter, int event,
                                             const QSet<qint64>& takenThisRound);
    static DisplaySlot slotFromRow(const ResultSet& row);
    static std::optional<int> teamGym(Database& db, int meetId, int num);
    static void writeMarks(Database& db, RoundResult& result);
};

} // namespace lumivane
