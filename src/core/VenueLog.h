#pragma once

#include "core/EventLog.h"
#include "core/LogFileWriter.h"
#include "core/LogRecordQueue.h"

#include <QList>
#include <QObject>
#include <chrono>
#include <thread>

namespace lumivane {

class WallClock;

// How the venue log copes with a slow or failing disk.
struct VenueLogTuning {
    // Some minutes of a busy venue's records; beyond them the disk has stalled.
    std::size_t queueCapacity = 20000;
    std::chrono::milliseconds retryAfterFailure = std::chrono::seconds(30);
};

// The venue log: every record of the program's parts as one line of JSON in the file of its
// day (see LogLine, LogFolder). Recording stamps the time and hands the record to a writer
// thread through a bounded queue (see LogRecordQueue), so neither the main thread nor the
// display units' I/O thread ever waits for the disk. A folder that cannot be written costs
// records, never the program: it is reported once, tried again every VenueLogTuning::retryAfterFailure, and
// the records lost meanwhile are counted in the log once it can be written again.
class VenueLog : public QObject, public EventLog {
    Q_OBJECT
public:
    VenueLog(LogFolder folder, LogLimits limits, const WallClock& clock, VenueLogTuning tuning = {},
             QObject* parent = nullptr);
    // Writes what is still queued, then ends the writer thread.
    ~VenueLog() override;

    void record(const LogKind& kind, LogFields fields = {}) override;

    const LogFolder& folder() const { return m_folder; }
    // Waits until every record handed in before the call is written or given up (before a
    // copy of the files is made); false after the timeout.
    bool waitUntilWritten(int timeoutMs) { return m_queue.waitDone(timeoutMs); }

Q_SIGNALS:
    // Lines just written, without their line ends. Emitted on the writer thread: receivers
    // elsewhere get it queued.
    void linesWritten(const QList<QByteArray>& lines);
    // The folder cannot be written, and why; once per run. Emitted on the writer thread.
    void cannotWrite(const QString& reason);

private:
    void writeRecords();
    void write(LogRecordQueue::Batch& batch);
    bool append(const QDate& day, QByteArray& lines, QList<QByteArray>* written);
    void fail(qint64 lostRecords);

    const LogFolder m_folder;
    const WallClock& m_clock;
    const std::chrono::milliseconds m_retryAfterFailure;
    LogRecordQueue m_queue;
    // The writer thread's own.
    LogFileWriter m_writer;
    qint64 m_lostRecords = 0; // while the folder could not be written
    bool m_failing = false;
    bool m_reported = false;
    std::chrono::steady_clock::time_point m_retryAt;
    std::thread m_thread;
};

} // namespace lumivane
