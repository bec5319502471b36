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
// and later rounds read only the rows added since; the round's poll then asks the database
// for the unmarked rows its events know of and any row not read yet, in one statement, which
// keeps the answer exact: rows posted out of time order, up to that statement, or by a
// transaction that commits after rows with higher keys, and rows deleted or marked by another
// program meanwhile. A mark of
// this program that another program deletes while the generator runs counts until the next
// start, when the queue is read again and that row comes out once more.
class PollingRound {
public:
    RoundResult run(Database& db, const RoundPlan& plan);
    // The next round reads the queue and its marks afresh.
    void forget();

private:
    struct QueueRow {
        qint64 dataId = 0;
        QueuePlace place;
        DisplaySlot slot;
    };
    // The unmarked rows of a round's events, oldest first, and the events polled with their
    // filter instead.
    struct Candidates {
        QList<QueueRow> rows;
        QList<RoundPlan::Event> ownPoll;
    };

    void readUnread(Database& db);
    Candidates readCandidates(Database& db, const RoundPlan& plan);
    static std::optional<TakenScore> oldestOf(const QList<QueueRow>& rows, const QueueFilter& filter, int event,
                                              const QSet<qint64>& takenThisRound);
    // An event that knows many unmarked rows: its own statement with its filter.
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
