#include "generator/ScoreQueuePoller.h"

#include "core/LiveScoreState.h"
#include "core/MonotonicClock.h"
#include "core/OperatorSettings.h"
#include "db/Database.h"
#include "generator/EventTeamMarking.h"
#include "generator/RoundMarks.h"
#include "generator/ScoreQueueStatements.h"

namespace lumivane {

ScoreQueuePoller::ScoreQueuePoller(LiveScoreState& liveScores, const OperatorSettings& settings,
                                   const MonotonicClock& clock, PollingView& view)
    : m_liveScores(liveScores), m_settings(settings), m_clock(clock), m_view(view)
{
}

void ScoreQueuePoller::runRound(Database& db)
{
    const PollingSelection selection = m_view.selection();
    const bool dual = m_view.dualEnabled();
    RoundMarks marks(db);
    pollGenerator(db, marks, 1, selection);
    if (dual)
        pollGenerator(db, marks, 2, selection);
    marks.commit();
    // Releasing after polling means a slot whose time ran out is polled at the next round:
    // a score stays up for RefreshInterval plus one to two rounds.
    release(1, selection.generator(1).numEvents);
    if (dual)
        release(2, selection.generator(2).numEvents);
}

void ScoreQueuePoller::pollGenerator(Database& db, RoundMarks& marks, int generator, const PollingSelection& selection)
{
    const GeneratorChoice& choice = selection.generator(generator);
    const SessionTexts sessions = m_view.sessions(generator);
    const int events = capEventCount(choice.numEvents);
    for (int event = 1; event <= events; ++event)
        pollEvent(db, marks, event, generator, selection.meetId, choice.eventId, sessions);
}

void ScoreQueuePoller::pollEvent(Database& db, RoundMarks& marks, int event, int generator, int meetId, int eventId,
                                 const SessionTexts& sessions)
{
    DisplaySlot& slot = m_liveScores.displaySlots.at(event, generator);
    if (slot.ReleaseTick > 0)
        return;

    const std::optional<QueuedScore> queued = oldestQueued(db, event, meetId, eventId, sessions);
    if (!queued || !m_view.eventDisplayed(event, generator) || m_view.eventPaused(event, generator)) {
        // Nothing is marked: held-back scores stay queued and come out in order later.
        slot.ReleaseTick = DisplaySlot::Empty;
        m_view.showRow(event, generator, ScoreRowText{});
        return;
    }

    slot = queued->slot;
    slot.ReleaseTick = holdUntil();
    marks.mark(queued->dataId);
    m_view.showRow(event, generator, ScoreRowText::forScore(slot.Num, slot.Score, queued->waiting));
    if (m_view.ncaaMode())
        markTeam(db, meetId, slot.Num, event, generator);
}

std::optional<ScoreQueuePoller::QueuedScore>
ScoreQueuePoller::oldestQueued(Database& db, int event, int meetId, int eventId, const SessionTexts& sessions) const
{
    ResultSet rows = db.query(ScoreQueueStatements::poll(db.dialect(), meetId, eventId, event, sessions));
    if (!rows.next())
        return std::nullopt;
    QueuedScore queued;
    queued.dataId = rows.integer(QStringLiteral("DataID"));
    queued.slot = slotFromRow(rows);
    while (rows.next())
        ++queued.waiting;
    return queued;
}

DisplaySlot ScoreQueuePoller::slotFromRow(const ResultSet& row)
{
    DisplaySlot slot;
    slot.DT = row.dateTime(QStringLiteral("DT"));
    slot.Num = row.int32(QStringLiteral("Num"));
    slot.FName = row.text(QStringLiteral("FName"));
    slot.LName = row.text(QStringLiteral("LName"));
    slot.Level = row.text(QStringLiteral("Level"));
    slot.Session = row.text(QStringLiteral("Session"));
    slot.Event = row.int32(QStringLiteral("Event"));
    slot.EventID = row.int32(QStringLiteral("EventID"));
    slot.Score = row.real(QStringLiteral("Score"));
    slot.Changed = row.boolean(QStringLiteral("Changed"));
    for (std::size_t j = 0; j < slot.Judge.size(); ++j)
        slot.Judge[j] = row.real(QStringLiteral("Judge%1").arg(j + 1));
    slot.Adjust = row.real(QStringLiteral("Adjust"));
    slot.Start = row.real(QStringLiteral("Start"));
    slot.BScore = row.real(QStringLiteral("BScore"));
    return slot;
}

void ScoreQueuePoller::markTeam(Database& db, int meetId, int num, int event, int generator)
{
    SqlText sql;
    sql << QStringLiteral("select Gym, Team1, Team2, Team3 from Gymnasts")
        << QStringLiteral("where MeetID = %1").arg(meetId) << QStringLiteral("and Num = %1").arg(num);
    ResultSet gymnast = db.query(sql);
    if (!gymnast.next())
        return;
    const bool onTeam = !gymnast.text(QStringLiteral("Team1")).isEmpty()
                        || !gymnast.text(QStringLiteral("Team2")).isEmpty()
                        || !gymnast.text(QStringLiteral("Team3")).isEmpty();
    if (onTeam)
        markTeamOnEvent(m_liveScores, gymnast.int32(QStringLiteral("Gym")), event, generator);
}

void ScoreQueuePoller::release(int generator, int numEvents)
{
    const qint64 now = m_clock.now();
    const int events = capEventCount(numEvents);
    for (int event = 1; event <= events; ++event) {
        DisplaySlot& slot = m_liveScores.displaySlots.at(event, generator);
        if (slot.ReleaseTick > 0 && now >= slot.ReleaseTick)
            slot.ReleaseTick = DisplaySlot::Released;
    }
}

qint64 ScoreQueuePoller::holdUntil() const
{
    // The clock never reads 0 or less, so a holding slot is always above 0 even when the
    // setting holds nonsense.
    const qint64 holdMs = qint64(qMax(0, m_settings.RefreshInterval)) * 1000;
    return m_clock.now() + holdMs;
}

} // namespace lumivane
