#pragma once

#include "generator/PollingView.h"

#include <QStringList>

namespace lumivane {

// The queue rows one generator polls: one meet and event group, and the sessions chosen in
// its drop-downs, or every session while no primary session is chosen.
struct QueueFilter {
    int meetId = 0;
    int eventId = 0;
    QStringList sessions; // empty: every session

    // The additional drop-downs count only with a primary session; empty ones are skipped.
    static QueueFilter chosen(int meetId, int eventId, const SessionTexts& dropDowns);

    // Whether a queue row of this meet, event group and session is one the generator polls,
    // compared exactly as the database compares the texts.
    bool matches(int rowMeetId, int rowEventId, const QString& rowSession) const;

    bool operator==(const QueueFilter&) const = default;
};

} // namespace lumivane
