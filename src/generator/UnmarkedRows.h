#pragma once

#include "generator/QueueFilter.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace lumivane {

// Where a queue row belongs: what a generator's filter and an event number select it by.
struct QueuePlace {
    int meetId = 0;
    int eventId = 0;
    int event = 0;
    QString session;
};

// The queue rows a poller has read and this program has not marked, by meet, event group,
// event and session, so that an event's poll looks only at the rows it may take.
class UnmarkedRows {
public:
    void add(qint64 dataId, const QueuePlace& place);
    void remove(qint64 dataId);
    // The rows of one event of a generator's filter.
    QList<qint64> of(const QueueFilter& filter, int event) const;
    qsizetype size() const { return m_places.size(); }
    void clear();

private:
    struct Event {
        int meetId = 0;
        int eventId = 0;
        int event = 0;
        bool operator==(const Event&) const = default;
        friend size_t qHash(const Event& e, size_t seed = 0) { return qHashMulti(seed, e.meetId, e.eventId, e.event); }
    };
    using BySession = QHash<QString, QSet<qint64>>;

    QHash<qint64, QueuePlace> m_places;
    QHash<Event, BySession> m_events;
};

} // namespace lumivane
