/*
 * Work posted from outside runs one item at a time in the event loop of m_thread, with m_context
 * as the receiver, and shares the connection held in m_db.
 */
#include "db/DatabaseThread.h"

#include "db/Database.h"

namespace lumivane {

DatabaseThread::DatabaseThread(const QString& name) : m_context(new QObject)
{
    m_thread.setObjectName(name);
    m_context->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

DatabaseThread::~DatabaseThread()
{
    // The connection was opened on the thread and is closed there.
    QMetaObject::invokeMethod(
        m_context, [this] { drop(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void DatabaseThread::post(std::function<void()> work)
{
    QMetaObject::invokeMethod(m_context, std::move(work));
}

Database& DatabaseThread::connectionTo(const DatabaseTarget& target)
{
    if (!m_db || m_target != target) {
        // Emptied before the new open, so if that throws, no stale connection remains and the next
        // call tries again.
        m_db.reset();
        m_db = Database::open(target);
        m_target = target;
    }
    return *m_db;
}

void DatabaseThread::drop()
{
    m_db.reset();
}

} // namespace lumivane
