#pragma once

#include <QList>
#include <optional>

namespace lumivane {

// Which keys (DataID) of the score queue a poller has read, so that a round reads only the
// rest: every key up to readUpTo() except the gaps. A gap is a key missing between keys read:
// a row deleted, an insert rolled back, or on PostgreSQL an insert of another connection not
// committed yet, whose row becomes visible after rows with higher keys. A gap is read again
// at every round until its row is found or every transaction that could still commit it has
// ended.
class QueueCoverage {
public:
    struct Range {
        qint64 first = 0;
        qint64 last = 0;
        bool operator==(const Range&) const = default;
    };

    qint64 readUpTo() const { return m_readUpTo; }
    QList<Range> gaps() const;

    // Before a round's read: the oldest transaction still running and the first one not yet
    // begun (both 0 where writers take turns). A gap waits for the transactions begun by the
    // round after the one that found it (an insert takes its key a moment before its
    // transaction gets a number) and is read a last time once they have all ended.
    void settle(qint64 oldestRunning, qint64 nextToBegin);
    // The keys a read of the unread rows found, ascending.
    void read(const QList<qint64>& keys);
    void clear();

private:
    struct Gap {
        Range keys;
        std::optional<qint64> waitsFor; // transactions numbered below this one
        bool lastRead = false;
    };

    QList<Gap> m_gaps;
    qint64 m_readUpTo = 0;
};

} // namespace lumivane
