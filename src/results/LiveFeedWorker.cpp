#include "results/LiveFeedWorker.h"

#include "core/DbError.h"
#include "db/Database.h"
#include "results/LiveFeedDocument.h"

#include <variant>

namespace lumivane {

struct LiveFeedWorker::Connection {
    DatabaseTarget target;
    std::unique_ptr<Database> db;

    // The document, or why there is none.
    std::variant<QByteArray, QString> make(const Job& job)
    {
        try {
            if (!job.target || job.snapshot.sessions.isEmpty())
                return LiveFeedDocument(nullptr, job.teamOptions).build(job.snapshot);
            if (!db || target != *job.target) {
                db.reset();
                db = Database::open(*job.target);
                target = *job.target;
            }
            return LiveFeedDocument(db.get(), job.teamOptions).build(job.snapshot);
        } catch (const DbError& error) {
            db.reset();
            return error.message();
        } catch (const std::exception& error) {
            // No exception crosses the thread.
            db.reset();
            return QString::fromLocal8Bit(error.what());
        }
    }
};

LiveFeedWorker::LiveFeedWorker(QObject* parent)
    : QObject(parent), m_context(new QObject), m_connection(std::make_unique<Connection>())
{
    m_thread.setObjectName(QStringLiteral("Live page"));
    m_context->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

LiveFeedWorker::~LiveFeedWorker()
{
    // The connection was opened on the worker thread and is closed there.
    QMetaObject::invokeMethod(
        m_context, [this] { m_connection.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void LiveFeedWorker::make(const std::optional<DatabaseTarget>& target, const TeamOptions& teamOptions,
                          const LiveSnapshot& snapshot)
{
    Job job{target, teamOptions, snapshot};
    if (m_busy) {
        m_waiting = std::move(job);
        return;
    }
    run(std::move(job));
}

void LiveFeedWorker::run(Job job)
{
    m_busy = true;
    Connection* connection = m_connection.get();
    QMetaObject::invokeMethod(m_context, [this, connection, job] {
        const std::variant<QByteArray, QString> made = connection->make(job);
        const QDateTime changed = job.snapshot.changed;
        QMetaObject::invokeMethod(this, [this, made, changed] {
            m_busy = false;
            if (const auto* json = std::get_if<QByteArray>(&made))
                Q_EMIT documentReady(*json, changed);
            else
                Q_EMIT documentFailed(std::get<QString>(made));
            if (std::optional<Job> next = std::exchange(m_waiting, std::nullopt))
                run(std::move(*next));
        });
    });
}

} // namespace lumivane
