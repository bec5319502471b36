/*
 * Holds queue row ids in two hashes that must agree: one gives a row's place by its id, the other
 * gathers ids by event and then session. add and remove change both together, while of reads only
 * the second.
 */
#include "generator/UnmarkedRows.h"

namespace lumivane {

void UnmarkedRows::add(qint64 dataId, const QueuePlace& place)
{
    // A known row keeps its first place; otherwise its id could stand under two sessions.
    if (m_places.contains(dataId))
        return;
    m_places.insert(dataId, place);
    m_events[Event{place.meetId, place.eventId, place.event}][place.session].insert(dataId);
}

void UnmarkedRows::remove(qint64 dataId)
{
    const auto found = m_places.constFind(dataId);
    if (found == m_places.cend())
        return;
    const QueuePlace& place = *found;
    const Event event{place.meetId, place.eventId, place.event};
    BySession& sessions = m_events[event];
    QSet<qint64>& rows = sessions[place.session];
    rows.remove(dataId);
    if (rows.isEmpty())
        sessions.remove(place.session);
    if (sessions.isEmpty())
        m_events.remove(event);
    // Erased last, because place refers into this entry.
    m_places.erase(found);
}

QList<qint64> UnmarkedRows::of(const QueueFilter& filter, int event) const
{
    QList<qint64> rows;
    const auto found = m_events.constFind(Event{filter.meetId, filter.eventId, event});
    if (found == m_events.cend())
        return rows;
    const BySession& sessions = *found;
    if (filter.sessions.isEmpty()) {
        for (const QSet<qint64>& ofSession : sessions)
            rows += ofSession.values();
        return rows;
    }
    // The set keeps a session listed twice in the filter from adding its rows twice.
    for (const QString& session : QSet<QString>(filter.sessions.cbegin(), filter.sessions.cend()))
        rows += sessions.value(session).values();
    return rows;
}

void UnmarkedRows::clear()
{
    m_places.clear();
    m_events.clear();
}

} // namespace lumivane
