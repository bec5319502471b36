#pragma once

#include "db/DatabaseTarget.h"
#include "db/DatabaseThread.h"
#include "results/LiveSnapshot.h"
#include "results/TeamOptions.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <optional>
#include <variant>

namespace lumivane {

// Makes the spectators' live document on a thread of its own, with its own connection to
// the meet database, so that neither the boards' replies nor the window wait for the
// standings. One document at a time: a snapshot handed over while one is being made waits,
// and only the newest waiting one is made next, so a burst of changes costs one or two
// documents, not one each. The connection is opened on the worker thread for the first
// document, again when the target changes and after a failure.
class LiveFeedWorker : public QObject {
    Q_OBJECT
public:
    explicit LiveFeedWorker(QObject* parent = nullptr);
    // Waits for a document in the making; it is dropped.
    ~LiveFeedWorker() override;

    // `target` none: no meet database is open; the document has no standings.
    void make(const std::optional<DatabaseTarget>& target, const TeamOptions& teamOptions,
              const LiveSnapshot& snapshot);

Q_SIGNALS:
    // On the thread that owns the worker.
    void documentReady(const QByteArray& json, const QDateTime& changed);
    // The database could not be read; the document stays as it was.
    void documentFailed(const QString& reason);

private:
    struct Job {
        std::optional<DatabaseTarget> target;
        TeamOptions teamOptions;
        LiveSnapshot snapshot;
    };
    void run(Job job);
    // On the worker thread: the document, or why there is none.
    std::variant<QByteArray, QString> document(const Job& job);

    bool m_busy = false;
    std::optional<Job> m_waiting;
    DatabaseThread m_thread;
};

} // namespace lumivane
