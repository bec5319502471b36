#pragma once

#include "core/EventLog.h"

#include <QDateTime>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace lumivane {

// A record handed to the venue log, not yet written.
struct PendingRecord {
    QDateTime time;
    const char* kind = nullptr;
    LogFields fields;
};

// The bounded hand-over between the threads that record and the log's writer thread.
// Handing in never waits for the writer: when the queue is full, the record is dropped and
// counted, so a stalled disk costs records, never a reply to a display unit.
class LogRecordQueue {
public:
    // What the writer takes in one go: every record waiting, the count of those dropped
    // since the last batch, and the sequence number up to which the batch accounts.
    struct Batch {
        std::vector<PendingRecord> records;
        qint64 dropped = 0;
        quint64 upTo = 0;

        bool isEmpty() const { return records.empty() && dropped == 0; }
    };

    explicit LogRecordQueue(std::size_t capacity) : m_capacity(capacity) {}

    // False when the queue is full and the record was dropped.
    bool push(PendingRecord record);
    // Waits for records; an empty batch once stop() was called and nothing is left.
    Batch take();
    // The writer is done with a batch (written or given up).
    void markDone(quint64 upTo);
    // Waits until every record handed in before the call is done; false after the timeout.
    bool waitDone(int timeoutMs);
    // Wakes the writer to take what is left and end.
    void stop();

private:
    const std::size_t m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::condition_variable m_done;
    std::vector<PendingRecord> m_records;
    qint64 m_dropped = 0;
    quint64 m_handedIn = 0;
    quint64 m_doneUpTo = 0;
    bool m_stopping = false;
};

} // namespace lumivane
