#include "generator/PollingWorker.h"

#include "db/Database.h"
#include "generator/PollingRound.h"

namespace lumivane {

struct PollingWorker::Connection {
    DatabaseTarget target;
    std::unique_ptr<Database> db;
    PollingRound round;

    RoundResult run(const DatabaseTarget& wanted, const RoundPlan& plan)
    {
        try {
            if (!db || target != wanted) {
                db.reset();
                db = Database::open(wanted);
                target = wanted;
            }
            RoundResult result = round.run(*db, plan);
            // A connection that failed is opened afresh for the next round.
            if (result.failure && (result.failure->isConnectionLost() || db->connectionLost()))
                db.reset();
            return result;
        } catch (const DbError& error) {
            db.reset();
            return RoundResult{plan, {}, error};
        } catch (const std::exception& error) {
            // No exception crosses the thread: whatever went wrong reaches the operator.
            db.reset();
            return RoundResult{plan, {}, DbError(DbError::Code::StatementFailed, QString::fromLocal8Bit(error.what()))};
        }
    }
};

PollingWorker::PollingWorker(QObject* parent)
    : QObject(parent), m_context(new QObject), m_connection(std::make_unique<Connection>())
{
    m_thread.setObjectName(QStringLiteral("Polling rounds"));
    m_context->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

PollingWorker::~PollingWorker()
{
    // The connection was opened on the worker thread and is closed there.
    QMetaObject::invokeMethod(
        m_context, [this] { m_connection.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

bool PollingWorker::runRound(const DatabaseTarget& target, const RoundPlan& plan)
{
    if (m_busy)
        return false;
    m_busy = true;
    Connection* connection = m_connection.get();
    QMetaObject::invokeMethod(m_context, [this, connection, target, plan] {
        const RoundResult result = connection->run(target, plan);
        QMetaObject::invokeMethod(this, [this, result] {
            m_busy = false;
            Q_EMIT roundFinished(result);
        });
    });
    return true;
}

} // namespace lumivane
