#pragma once

#include "core/WallClock.h"

#include <atomic>

namespace lumivane::test {

// A wall clock the test sets and moves by hand, in a time zone of a fixed offset; the log's
// writer thread reads it too.
class FakeWallClock : public WallClock {
public:
    explicit FakeWallClock(const QDateTime& start = QDateTime::currentDateTime(), int offsetSeconds = 7200)
        : m_msecs(start.toMSecsSinceEpoch()), m_offset(offsetSeconds)
    {
    }
    QDateTime now() const override { return QDateTime::fromMSecsSinceEpoch(m_msecs, Qt::OffsetFromUTC, m_offset); }
    void advance(qint64 ms) { m_msecs += ms; }
    void set(const QDateTime& time) { m_msecs = time.toMSecsSinceEpoch(); }

private:
    std::atomic<qint64> m_msecs;
    const int m_offset;
};

} // namespace lumivane::test
