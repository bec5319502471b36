#pragma once

#include "db/DatabaseTarget.h"

#include <QThread>
#include <functional>
#include <memory>

namespace lumivane {

class Database;

// A thread of its own with one connection to the meet database, for work that must not keep
// the thread that owns it waiting. The connection is opened on the thread when first
// needed, again when the target changes and after it was dropped, and closed there.
class DatabaseThread {
public:
    explicit DatabaseThread(const QString& name);
    // Waits for the work in hand and what is posted before it; then closes the connection.
    ~DatabaseThread();
    DatabaseThread(const DatabaseThread&) = delete;
    DatabaseThread& operator=(const DatabaseThread&) = delete;

    // Runs `work` on the thread, after what was posted before it.
    void post(std::function<void()> work);

    // On the thread only. The connection to `target`, opened when there is none or it is to
    // another target; throws DbError when it cannot be opened.
    Database& connectionTo(const DatabaseTarget& target);
    // On the thread only: the next connectionTo opens afresh (the connection failed).
    void drop();

private:
    QThread m_thread;
    QObject* m_context = nullptr; // lives on m_thread: where the work runs
    DatabaseTarget m_target;
    std::unique_ptr<Database> m_db;
};

} // namespace lumivane
