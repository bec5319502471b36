/*
 * Passes records from many threads to one writer under a single mutex. Every record handed in gets
 * a sequence number, and waitDone() compares those numbers with what the writer reported through
 * markDone().
 */
#include "core/LogRecordQueue.h"

namespace lumivane {

bool LogRecordQueue::push(PendingRecord record)
{
    {
        const std::lock_guard lock(m_mutex);
        // Dropped records are numbered too. With room for two, three pushes give a batch of two
        // records, dropped 1 and upTo 3.
        ++m_handedIn;
        if (m_records.size() >= m_capacity) {
            ++m_dropped;
            return false;
        }
        m_records.push_back(std::move(record));
    }
    m_arrived.notify_one();
    return true;
}

LogRecordQueue::Batch LogRecordQueue::take()
{
    std::unique_lock lock(m_mutex);
    m_arrived.wait(lock, [this] { return m_stopping || !m_records.empty() || m_dropped > 0; });
    Batch batch;
    batch.records.swap(m_records);
    batch.dropped = std::exchange(m_dropped, 0);
    batch.upTo = m_handedIn;
    return batch;
}

void LogRecordQueue::markDone(quint64 upTo)
{
    {
        const std::lock_guard lock(m_mutex);
        m_doneUpTo = upTo;
    }
    m_done.notify_all();
}

bool LogRecordQueue::waitDone(int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // Fixed at the call, so records arriving later do not prolong the wait.
    const quint64 target = m_handedIn;
    return m_done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_doneUpTo >= target; });
}

void LogRecordQueue::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_arrived.notify_one();
}

} // namespace lumivane
