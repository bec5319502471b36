#pragma once

#include "db/DatabaseTarget.h"
#include "db/DatabaseThread.h"
#include "generator/PollingRound.h"
#include "generator/RoundPlan.h"

#include <QObject>

namespace lumivane {

// Runs the database side of the polling rounds on a thread of its own, with its own
// connection to the meet database, so that the thread answering the display units never
// waits for the database. One round at a time; its whole result comes back to the thread
// that owns this object in one piece, to be applied there in one step, so a "check" reply
// never sees half a round. The connection is opened on the worker thread at the first
// round, again when the target changes and after it has failed; a failure to open it or a
// lost connection comes back as the round's failure, like any other database error.
class PollingWorker : public QObject {
    Q_OBJECT
public:
    explicit PollingWorker(QObject* parent = nullptr);
    // Waits for a round in flight; its result is dropped.
    ~PollingWorker() override;

    bool busy() const { return m_busy; }
    // Starts a round; roundFinished follows. Refused (false) while a round is in flight.
    bool runRound(const DatabaseTarget& target, const RoundPlan& plan);

Q_SIGNALS:
    void roundFinished(const lumivane::RoundResult& result);

private:
    // On the worker thread.
    RoundResult run(const DatabaseTarget& target, const RoundPlan& plan);

    bool m_busy = false;
    PollingRound m_round; // used on the worker thread only; outlives it (declared before it)
    DatabaseThread m_thread;
};

} // namespace lumivane
