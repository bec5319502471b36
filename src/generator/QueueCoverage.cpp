/*
 * Tracks the keys read as a highest key plus the gaps below it. Each round calls settle first,
 * builds its query from the gaps and the highest key, then passes the keys found to read, which
 * drops gaps settle flagged for their last read.
 */
#include "generator/QueueCoverage.h"

#include <algorithm>

namespace lumivane {

QList<QueueCoverage::Range> QueueCoverage::gaps() const
{
    QList<Range> ranges;
    for (const Gap& gap : m_gaps)
        ranges << gap.keys;
    return ranges;
}

void QueueCoverage::settle(qint64 oldestRunning, qint64 nextToBegin)
{
    for (Gap& gap : m_gaps) {
        if (!gap.waitsFor)
            gap.waitsFor = nextToBegin;
        // With both arguments 0 this holds at once, so a gap is read one more time.
        gap.lastRead = oldestRunning >= *gap.waitsFor;
    }
}

void QueueCoverage::read(const QList<qint64>& keys)
{
    QList<Gap> open;
    for (const Gap& gap : std::as_const(m_gaps)) {
        if (gap.lastRead)
            continue;
        // The keys found inside the gap split it.
        qint64 from = gap.keys.first;
        auto key = std::lower_bound(keys.begin(), keys.end(), gap.keys.first);
        // Gap 5 to 9 with keys 6 and 7 found leaves 5 to 5 and 8 to 9.
        for (; key != keys.end() && *key <= gap.keys.last; ++key) {
            if (*key > from)
                open << Gap{{from, *key - 1}, gap.waitsFor, false};
            from = *key + 1;
        }
        if (from <= gap.keys.last)
            open << Gap{{from, gap.keys.last}, gap.waitsFor, false};
    }
    for (auto key = std::upper_bound(keys.begin(), keys.end(), m_readUpTo); key != keys.end(); ++key) {
        if (*key > m_readUpTo + 1)
            open << Gap{{m_readUpTo + 1, *key - 1}, std::nullopt, false};
        m_readUpTo = *key;
    }
    m_gaps = open;
}

void QueueCoverage::clear()
{
    m_gaps.clear();
    m_readUpTo = 0;
}

} // namespace lumivane
