/*
 * Plans a polling round from the window and the slots, then applies its result to both. A slot
 * goes to Holding when a score is taken and to HeldOver once its time has run out; nextPlan skips
 * only Holding slots, so a held-over one is polled again and either takes a new score or empties.
 * The plan travels inside the result, so the release pass covers the events planned, even if the
 * window has changed since.
 */
#include "generator/ScoreQueuePoller.h"

#include "core/LiveScoreState.h"
#include "core/MonotonicClock.h"
#include "core/OperatorSettings.h"
#include "generator/EventTeamMarking.h"

namespace lumivane {

ScoreQueuePoller::ScoreQueuePoller(LiveScoreState& liveScores, const OperatorSettings& settings,
                                   const MonotonicClock& clock, PollingView& view)
    : m_liveScores(liveScores), m_settings(settings), m_clock(clock), m_view(view)
{
}

void ScoreQueuePoller::runRound(Database& db)
{
    apply(m_round.run(db, nextPlan()));
}

RoundPlan ScoreQueuePoller::nextPlan()
{
    RoundPlan plan;
    // Reading the request also clears it, so a single plan carries it; a plan that is built but
    // not run loses it.
    plan.afresh = std::exchange(m_afresh, false);
    const PollingSelection selection = m_view.selection();
    const int generators = m_view.dualEnabled() ? 2 : 1;
    plan.ncaa = m_view.ncaaMode();
    for (int generator = 1; generator <= generators; ++generator) {
        const GeneratorChoice& choice = selection.generator(generator);
        const int events = capEventCount(choice.numEvents);
        plan.filters.at(generator - 1) =
            QueueFilter::chosen(selection.meetId, choice.eventId, m_view.sessions(generator));
        // Counts held slots too, since those are the ones to release. A generator not in use keeps
        // 0 here and no filter.
        plan.releasedEvents.at(generator - 1) = events;
        for (int event = 1; event <= events; ++event) {
            if (m_liveScores.displaySlots.at(event, generator).state == DisplaySlot::State::Holding)
                continue;
            const bool heldBack = !m_view.eventDisplayed(event, generator) || m_view.eventPaused(event, generator);
            plan.events << RoundPlan::Event{event, generator, heldBack};
        }
    }
    return plan;
}

void ScoreQueuePoller::apply(const RoundResult& result)
{
    for (const EventOutcome& outcome : result.outcomes)
        applyOutcome(outcome);
    // Thrown after the outcomes are applied, so scores already marked in the database still reach
    // their slots.
    if (result.failure)
        throw *result.failure;
    // Releasing after polling means a slot whose time ran out is polled at the next round:
    // a score stays up for RefreshInterval plus one to two rounds.
    for (int generator = 1; generator <= GeneratorCount; ++generator)
        release(generator, result.plan.releasedEvents.at(generator - 1));
}

void ScoreQueuePoller::applyOutcome(const EventOutcome& outcome)
{
    const int event = outcome.event.event;
    const int generator = outcome.event.generator;
    DisplaySlot& slot = m_liveScores.displaySlots.at(event, generator);
    if (!outcome.taken) {
        // Nothing is marked: held-back scores stay queued and come out in order later.
        slot.state = DisplaySlot::State::Empty;
        m_view.showRow(event, generator, ScoreRowText{});
        return;
    }
    const TakenScore& taken = *outcome.taken;
    // Replaces the whole slot, so the state and hold time must be set after it.
    slot = taken.slot;
    slot.state = DisplaySlot::State::Holding;
    slot.holdUntil = holdUntil();
    m_view.showRow(event, generator, ScoreRowText::forScore(slot.Num, slot.Score, taken.waiting));
    if (taken.teamGym)
        markTeamOnEvent(m_liveScores, *taken.teamGym, event, generator);
}

void ScoreQueuePoller::release(int generator, int numEvents)
{
    const qint64 now = m_clock.now();
    for (int event = 1; event <= numEvents; ++event) {
        DisplaySlot& slot = m_liveScores.displaySlots.at(event, generator);
        if (slot.state == DisplaySlot::State::Holding && now >= slot.holdUntil)
            slot.state = DisplaySlot::State::HeldOver;
    }
}

qint64 ScoreQueuePoller::holdUntil() const
{
    // A negative interval counts as 0, and widening before the multiplication avoids int overflow.
    // An interval of 5 adds 5000; with 0 the release pass of the same apply already lets the slot
    // go.
    const qint64 holdMs = qint64(qMax(0, m_settings.RefreshInterval)) * 1000;
    return m_clock.now() + holdMs;
}

} // namespace lumivane
