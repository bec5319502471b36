/*
 * Keeps one entry per event and generator for the score last taken there, and writes one record
 * when it goes on the board and another when it comes off. Round results replace entries, Stop
 * takes off those shown but keeps them, and Start puts back those whose slot still holds the same
 * score. An entry can therefore outlive its time on the board, and onBoard tells the two states
 * apart.
 */
#include "generator/ShownScoresLog.h"

#include "core/LiveScoreState.h"
#include "core/LogKinds.h"
#include "core/LogLine.h"
#include "core/MonotonicClock.h"
#include "core/WallClock.h"
#include "generator/RoundPlan.h"

namespace lumivane {

ShownScoresLog::ShownScoresLog(EventLog& log, const LiveScoreState& liveScores, const MonotonicClock& clock,
                               const WallClock& wallClock)
    : m_log(log), m_liveScores(liveScores), m_clock(clock), m_wallClock(wallClock)
{
}

void ShownScoresLog::roundFinished(const RoundResult& result)
{
    for (const EventOutcome& outcome : result.outcomes) {
        const int event = outcome.event.event;
        const int generator = outcome.event.generator;
        std::optional<Shown>& current = m_scores.at(event, generator);
        // The old score's off record is written before the new one's on record. An entry already
        // off the board since a Stop has had its off record and gets no second one.
        if (current && current->onBoard)
            takeOff(*current, outcome.taken ? QStringLiteral("replaced") : QStringLiteral("hold ended"));
        current.reset();
        if (!outcome.taken)
            continue;
        // Generators count from 1 and the plan's filters from 0; without a filter the meet is
        // recorded as 0.
        const std::optional<QueueFilter>& filter = result.plan.filters.at(std::size_t(generator - 1));
        Shown shown;
        shown.dataId = outcome.taken->dataId;
        shown.meetId = filter ? filter->meetId : 0;
        shown.generator = generator;
        shown.event = event;
        shown.slot = outcome.taken->slot;
        if (m_active) {
            putOn(std::move(shown));
        } else {
            // A round that was under way at Stop: its scores wait in the slots for the next Start.
            shown.onBoard = false;
            current = std::move(shown);
        }
    }
}

void ShownScoresLog::generatorStopped()
{
    m_active = false;
    for (int generator = 1; generator <= GeneratorCount; ++generator) {
        for (int event = 1; event <= MaxEvents; ++event) {
            // The entry stays in m_scores, only marked as off, so that generatorStarted can
            // compare it with the slot.
            if (std::optional<Shown>& shown = m_scores.at(event, generator); shown && shown->onBoard)
                takeOff(*shown, QStringLiteral("generator stopped"));
        }
    }
}

void ShownScoresLog::generatorStarted()
{
    m_active = true;
    for (int generator = 1; generator <= GeneratorCount; ++generator) {
        for (int event = 1; event <= MaxEvents; ++event) {
            std::optional<Shown>& shown = m_scores.at(event, generator);
            if (!shown || shown->onBoard)
                continue;
            const DisplaySlot& slot = m_liveScores.displaySlots.at(event, generator);
            const bool stillThere = slot.ReleaseTick != DisplaySlot::Empty && slot.Num == shown->slot.Num
                                    && slot.Score == shown->slot.Score && slot.DT == shown->slot.DT;
            // The entry is moved out before the call because putOn writes to this same place in
            // m_scores.
            if (stillThere)
                putOn(*std::exchange(shown, std::nullopt));
            else
                shown.reset();
        }
    }
}

void ShownScoresLog::putOn(Shown shown)
{
    // Both clocks are read anew, so a score put back after a stop counts only the time since
    // Start.
    shown.on = m_wallClock.now();
    shown.onTick = m_clock.now();
    shown.onBoard = true;
    m_log.record(LogKinds::ScoreOn, fields(shown));
    m_scores.at(shown.event, shown.generator) = std::move(shown);
}

void ShownScoresLog::takeOff(Shown& shown, const QString& reason)
{
    // With onTick at 12000 and the clock at 15500 this is 3500, recorded as 3.5 seconds.
    const qint64 shownMs = m_clock.now() - shown.onTick;
    LogFields record = fields(shown);
    record.append({{"on", LogLine::timeText(shown.on)},
                   {"off", LogLine::timeText(m_wallClock.now())},
                   {"shownSeconds", double(shownMs) / 1000.0},
                   {"reason", reason}});
    m_log.record(LogKinds::ScoreOff, std::move(record));
    shown.onBoard = false;
}

LogFields ShownScoresLog::fields(const Shown& shown) const
{
    // Looked up for each record, so an off record carries the event name as it stands then, not as
    // it was when the score went on.
    const GeneratorHeading& heading = m_liveScores.headings.at(std::size_t(shown.generator - 1));
    return {{"generator", shown.generator},
            {"dataId", shown.dataId},
            {"meet", shown.meetId},
            {"session", shown.slot.Session},
            {"event", heading.EventNames.at(std::size_t(shown.event - 1))},
            {"num", shown.slot.Num},
            {"name", QStringLiteral("%1 %2").arg(shown.slot.FName, shown.slot.LName).trimmed()},
            {"score", shown.slot.Score}};
}

} // namespace lumivane
