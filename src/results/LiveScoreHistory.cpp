/*
 * Keeps a short list of shown scores per event and generator and turns it into LiveEvent values.
 * observe() compares a filled slot with the newest entry of its list, and events() splits that
 * list into the score now on the board and the earlier ones. events() looks at the slot just to
 * see whether it is empty, so observe() has to run first on the same state.
 */
#include "results/LiveScoreHistory.h"

#include "core/LiveScoreState.h"
#include "results/ResultRowText.h"

namespace lumivane {

namespace {

int eventsOf(const LiveScoreState& liveScores, int generator)
{
    return capEventCount(liveScores.headings.at(std::size_t(generator - 1)).NumEvents);
}

} // namespace

void LiveScoreHistory::clear()
{
    for (auto& events : m_shown)
        for (QList<Shown>& shown : events)
            shown.clear();
}

void LiveScoreHistory::observe(const LiveScoreState& liveScores, int generator)
{
    for (int event = 1; event <= eventsOf(liveScores, generator); ++event) {
        const DisplaySlot& slot = liveScores.displaySlots.at(event, generator);
        if (slot.state == DisplaySlot::State::Empty)
            continue;
        const Shown now{{slot.Num, gymnastName(slot.FName, slot.LName), slot.Score}, slot.DT};
        QList<Shown>& shown = of(event, generator);
        // The time is part of the test: a 9.50 scored again as 9.50 with a new queue time is
        // added. An empty slot leaves the list alone, so the same row coming back is not added
        // twice.
        if (!shown.isEmpty() && shown.last().score == now.score && shown.last().queued == now.queued)
            continue;
        shown.append(now);
        if (shown.size() > Kept)
            shown.removeFirst();
    }
}

QList<LiveEvent> LiveScoreHistory::events(const LiveScoreState& liveScores, int generator) const
{
    const GeneratorHeading& heading = liveScores.headings.at(std::size_t(generator - 1));
    QList<LiveEvent> events;
    for (int event = 1; event <= eventsOf(liveScores, generator); ++event) {
        LiveEvent live;
        live.name = heading.EventNames.at(std::size_t(event - 1));
        const QList<Shown>& shown = of(event, generator);
        for (const Shown& earlier : shown)
            live.shown << earlier.score;
        // takeLast() moves the newest entry out of the earlier ones; while the slot is empty it
        // stays among them.
        if (liveScores.displaySlots.at(event, generator).state != DisplaySlot::State::Empty && !live.shown.isEmpty())
            live.now = live.shown.takeLast();
        events << live;
    }
    return events;
}

} // namespace lumivane
