/*
 * Hands jobs to a thread that builds the live document and brings each result back as a signal.
 * m_busy and m_waiting carry no lock, so make must be called on the thread that owns this object,
 * where the posted-back function runs too. The building side works on its own copy of the job.
 */
#include "results/LiveFeedWorker.h"

#include "core/DbError.h"
#include "db/Database.h"
#include "results/LiveFeedDocument.h"

#include <variant>

namespace lumivane {

LiveFeedWorker::LiveFeedWorker(QObject* parent) : QObject(parent), m_thread(QStringLiteral("Live page"))
{
}

LiveFeedWorker::~LiveFeedWorker() = default;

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
    m_thread.post([this, job] {
        const std::variant<QByteArray, QString> made = document(job);
        const QDateTime changed = job.snapshot.changed;
        // With this as context the function runs on the owner's thread, and Qt discards it if the
        // object is destroyed first.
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

std::variant<QByteArray, QString> LiveFeedWorker::document(const Job& job)
{
    try {
        // Without sessions there is nothing to look up, so no connection is requested.
        if (!job.target || job.snapshot.sessions.isEmpty())
            return LiveFeedDocument(nullptr, job.teamOptions).build(job.snapshot);
        return LiveFeedDocument(&m_thread.connectionTo(*job.target), job.teamOptions).build(job.snapshot);
    } catch (const DbError& error) {
        m_thread.drop();
        return error.message();
    } catch (const std::exception& error) {
        // No exception crosses the thread.
        m_thread.drop();
        return QString::fromLocal8Bit(error.what());
    }
}

} // namespace lumivane
