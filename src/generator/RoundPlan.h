#pragma once

#include "core/DbError.h"
#include "core/DisplaySlot.h"
#include "generator/QueueFilter.h"

#include <QList>
#include <array>
#include <optional>

namespace lumivane {

// One polling round as the window sets it up when the round begins: what each generator in
// use polls, and which events it polls, in the order the round takes them: those whose
// slot is not holding a score.
struct RoundPlan {
    struct Event {
        int event = 0;
        int generator = 0;
        bool heldBack = false; // Display box cleared or Pause box ticked: the slot empties

        bool operator==(const Event&) const = default;
    };

    std::array<std::optional<QueueFilter>, GeneratorCount> filters; // generator 2 only while dual
    QList<Event> events;
    bool ncaa = false;
    // The first round after Start: the queue and this program's marks are read afresh.
    bool afresh = false;
    // Per generator, the events whose slots the release pass looks at (0: none).
    std::array<int, GeneratorCount> releasedEvents{};
};

// The queue row an event's poll took.
struct TakenScore {
    qint64 dataId = 0;
    DisplaySlot slot; // every field but the hold
    int waiting = 0;  // rows behind it
    // NCAA mode: the gym whose team the gymnast belongs to, when there is one.
    std::optional<int> teamGym;
};

struct EventOutcome {
    RoundPlan::Event event;
    std::optional<TakenScore> taken; // none: the slot empties
};

// What a round found, event by event, up to where it ended. The marks of the scores taken
// are written; a failure ends the round: the events after it are left as they were, and the
// score whose mark failed (if that was the failure) is taken again later.
struct RoundResult {
    RoundPlan plan;
    QList<EventOutcome> outcomes;
    std::optional<DbError> failure;
};

} // namespace lumivane
