#pragma once

#include "generator/QueueCoverage.h"
#include "generator/RoundPlan.h"
#include "generator/UnmarkedRows.h"

#include <QSet>

namespace lumivane {

class Database;
class ResultSet;

// The database side of the polling rounds, on whichever thread holds the connection: for
// each event of a round's plan, the oldest queue row of its generator's choice that this
// program has not marked yet; then the marks of the rows taken. Touches neither the slots nor
// the window: the result says what to show.
//
// A round costs what is new in the queue, not what is old. This program is the only writer
// of its own marks, so the first round after a start reads the queue once, with its marks,
// and later rounds read only the rows added since; an event's poll then asks the database
// for the unmarked rows it knows of and any row not read yet, which keeps the answer exact:
// rows posted out of time order, during the round, or by a transaction that commits after
// rows with higher keys, and rows deleted or marked by another program meanwhile. A mark of
// this program that another program deletes while the generator runs counts until the next
// start, when the queue is read again and that row comes out once more.
class PollingRound {
public:
    RoundResult run(Database& db, const RoundPlan& plan);
    // The next round reads the queue and its marks afresh.
    void forget();

private:
    void readUnread(Database& db);
    std::optional<TakenScore> oldestUnmarked(Database& db, const QueueFilter& filter, int event,
                                             const QSet<qint64>& takenThisRound);
    static DisplaySlot slotFromRow(const ResultSet& row);
    static std::optional<int> teamGym(Database& db, int meetId, int num);
    void writeMarks(Database& db, RoundResult& result);

    QString m_connection; // the connection the rows were read on
    QueueCoverage m_coverage;
    UnmarkedRows m_unmarked;
};

} // namespace lumivane
