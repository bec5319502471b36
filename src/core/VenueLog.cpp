/*
 * Moves log records from the recording threads to day files on a writer thread. record() stamps
 * and queues; writeRecords() takes batches until the queue is stopped and drained, and write()
 * turns each batch into lines, one append per run of records of the same day. A failed append puts
 * the log into a failing state, in which batches are only counted until the retry time, when a
 * line stating the loss is tried first. The failure state belongs to the writer thread alone and
 * needs no lock.
 */
#include "core/VenueLog.h"

#include "core/LogKinds.h"
#include "core/LogLine.h"
#include "core/WallClock.h"

#include <QMetaMethod>
#include <QScopeGuard>
#include <cstdio>

namespace lumivane {

// m_thread is declared last in the class, so the members writeRecords() uses are already built
// when the thread starts.
VenueLog::VenueLog(LogFolder folder, LogLimits limits, const WallClock& clock, VenueLogTuning tuning, QObject* parent)
    : QObject(parent), m_folder(folder), m_clock(clock), m_retryAfterFailure(tuning.retryAfterFailure),
      m_queue(tuning.queueCapacity), m_writer(std::move(folder), limits), m_thread([this] { writeRecords(); })
{
}

VenueLog::~VenueLog()
{
    m_queue.stop();
    // The join must finish before the members are destroyed, because the writer thread uses them
    // to its end.
    m_thread.join();
}

void VenueLog::record(const LogKind& kind, LogFields fields)
{
    if (!kind.category().isInfoEnabled())
        return;
    // The time is taken here rather than at writing, so a delay in the queue does not shift a
    // record's time or its day.
    m_queue.push({m_clock.now(), kind.name, std::move(fields)});
}

void VenueLog::writeRecords()
{
    for (;;) {
        LogRecordQueue::Batch batch = m_queue.take();
        if (batch.isEmpty())
            return;
        write(batch);
        // Marked done even when write() gave the records up; otherwise waitUntilWritten() would
        // sit out its timeout while the disk fails.
        m_queue.markDone(batch.upTo);
    }
}

void VenueLog::write(LogRecordQueue::Batch& batch)
{
    std::vector<PendingRecord>& records = batch.records;
    if (batch.dropped > 0)
        records.push_back({m_clock.now(),
                           LogKinds::RecordsLost.name,
                           {{"records", batch.dropped}, {"reason", QStringLiteral("the log could not keep up")}}});
    // The lines are handed on only while someone listens (the "Venue log" window is open).
    QList<QByteArray> written;
    QList<QByteArray>* handOn =
        isSignalConnected(QMetaMethod::fromSignal(&VenueLog::linesWritten)) ? &written : nullptr;
    // The guard emits on every way out, so lines appended before a later failure in the same batch
    // still reach the listeners.
    const auto emitWritten = qScopeGuard([&] {
        if (!written.isEmpty())
            Q_EMIT linesWritten(written);
    });
    if (m_failing) {
        if (std::chrono::steady_clock::now() < m_retryAt) {
            m_lostRecords += qint64(records.size());
            return;
        }
        const QDateTime now = m_clock.now();
        QByteArray lost = LogLine::format(
            now, LogKinds::RecordsLost.name,
            {{"records", m_lostRecords}, {"reason", QStringLiteral("the log folder could not be written")}});
        // This line doubles as the test of the folder. If it fails, the current batch joins the
        // count and the wait starts again; the count is reset only after the line is written.
        if (!append(now.date(), lost, handOn)) {
            fail(qint64(records.size()));
            return;
        }
        m_failing = false;
        m_lostRecords = 0;
    }

    QByteArray lines;
    QDate day;
    qint64 inLines = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const PendingRecord& record = records[i];
        const QDate recordDay = record.time.date();
        if (recordDay != day && !lines.isEmpty()) {
            if (!append(day, lines, handOn)) {
                // With three records of one day and two of the next, a failure at i = 3 counts 3 +
                // (5 - 3) = 5 lost: those in the unwritten lines and those not yet formatted.
                fail(inLines + qint64(records.size() - i));
                return;
            }
            inLines = 0;
        }
        day = recordDay;
        lines += LogLine::format(record.time, record.kind, record.fields);
        ++inLines;
    }
    if (!lines.isEmpty() && !append(day, lines, handOn))
        fail(inLines);
}

bool VenueLog::append(const QDate& day, QByteArray& lines, QList<QByteArray>* written)
{
    if (!m_writer.append(day, lines))
        return false;
    if (written) {
        for (const QByteArray& line : lines.split('\n')) {
            if (!line.isEmpty())
                written->append(line);
        }
    }
    // Cleared only on success; the caller then collects the next day's lines in the same buffer.
    lines.clear();
    return true;
}

void VenueLog::fail(qint64 lostRecords)
{
    m_failing = true;
    m_lostRecords += lostRecords;
    m_retryAt = std::chrono::steady_clock::now() + m_retryAfterFailure;
    // exchange() returns the old flag, so only the first failure gets past here; later ones still
    // set the retry time and the count above.
    if (std::exchange(m_reported, true))
        return;
    const QString reason = m_writer.error();
    std::fprintf(stderr, "lumivane: the venue log cannot be written (%s); the program carries on without it\n",
                 qPrintable(reason));
    Q_EMIT cannotWrite(reason);
}

} // namespace lumivane
