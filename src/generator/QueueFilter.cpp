#include "generator/QueueFilter.h"

namespace lumivane {

QueueFilter QueueFilter::chosen(int meetId, int eventId, const SessionTexts& dropDowns)
{
    QueueFilter filter{meetId, eventId, {}};
    if (dropDowns.at(0).isEmpty())
        return filter;
    for (std::size_t i = 0; i < dropDowns.size(); ++i) {
        if (i > 0 && dropDowns.at(i).isEmpty())
            continue;
        // Neither engine keeps a NUL in a text and a bound text leaves it out: so does the
        // comparison here.
        QString session = dropDowns.at(i);
        session.remove(QChar(0));
        filter.sessions << session;
    }
    return filter;
}

bool QueueFilter::matches(int rowMeetId, int rowEventId, const QString& rowSession) const
{
    return rowMeetId == meetId && rowEventId == eventId && (sessions.isEmpty() || sessions.contains(rowSession));
}

} // namespace lumivane
