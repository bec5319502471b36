/*
 * Carries a polling round to the worker thread and its result back. runRound posts the job, run
 * turns database errors and other standard exceptions into a failed result, and the queued call
 * delivers it on this object's thread. The busy flag needs no lock as long as runRound is called
 * on that thread.
 */
#include "generator/PollingWorker.h"

#include "db/Database.h"

namespace lumivane {

PollingWorker::PollingWorker(QObject* parent) : QObject(parent), m_thread(QStringLiteral("Polling rounds"))
{
}

PollingWorker::~PollingWorker() = default;

bool PollingWorker::runRound(const DatabaseTarget& target, const RoundPlan& plan)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_thread.post([this, target, plan] {
        const RoundResult result = run(target, plan);
        QMetaObject::invokeMethod(this, [this, result] {
            // Cleared before the signal, so a slot connected to it can start the next round
            // directly.
            m_busy = false;
            Q_EMIT roundFinished(result);
        });
    });
    return true;
}

RoundResult PollingWorker::run(const DatabaseTarget& target, const RoundPlan& plan)
{
    try {
        Database& db = m_thread.connectionTo(target);
        RoundResult result = m_round.run(db, plan);
        // A connection that failed is opened afresh for the next round.
        if (result.failure && (result.failure->isConnectionLost() || db.connectionLost()))
            m_thread.drop();
        return result;
    } catch (const DbError& error) {
        m_thread.drop();
        return RoundResult{plan, {}, error};
    } catch (const std::exception& error) {
        // No exception crosses the thread: whatever went wrong reaches the operator.
        m_thread.drop();
        return RoundResult{plan, {}, DbError(DbError::Code::StatementFailed, QString::fromLocal8Bit(error.what()))};
    }
}

} // namespace lumivane
