#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lumivane {

// A score on a board: the competitor as the board names them ("J Smith").
struct LiveScore {
    int num = 0;
    QString name;
    double score = 0.0;

    bool operator==(const LiveScore&) const = default;
};

// One event of a generator: the score on the board now and those shown before it, in the
// order they were shown.
struct LiveEvent {
    QString name;
    std::optional<LiveScore> now;
    QList<LiveScore> shown;

    bool operator==(const LiveEvent&) const = default;
};

// What one generator scores: its heading, meet, event group and sessions (none: every
// session of the group), and its events.
struct LiveSession {
    QString title;
    int meetId = 0;
    int eventGroup = 0;
    QStringList sessions;
    QList<LiveEvent> events;

    bool operator==(const LiveSession&) const = default;
};

// What the spectators' page shows at one moment, as the main thread knows it: the
// generator's state and, for each generator in use, its sessions and the scores shown.
// The standings and the competitors' gyms are read from the meet database when the
// document is made (LiveFeedDocument).
struct LiveSnapshot {
    enum class Generator { Stopped, Running, Paused };

    Generator generator = Generator::Stopped;
    QList<LiveSession> sessions; // generator 1, then generator 2 while dual
    QDateTime changed;           // when this content was first seen

    // The same content, whenever it was seen.
    bool showsSameAs(const LiveSnapshot& other) const
    {
        return generator == other.generator && sessions == other.sessions;
    }
};

} // namespace lumivane
