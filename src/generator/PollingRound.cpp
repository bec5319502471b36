#include "generator/PollingRound.h"

#include "db/Database.h"
#include "generator/RoundMarks.h"
#include "generator/ScoreQueueStatements.h"

namespace lumivane {

RoundResult PollingRound::run(Database& db, const RoundPlan& plan)
{
    RoundResult result{plan, {}, std::nullopt};
    QSet<qint64> taken;
    try {
        for (const RoundPlan::Event& event : plan.events) {
            const QueueFilter& filter = *plan.filters.at(event.generator - 1);
            std::optional<TakenScore> oldest;
            if (!event.heldBack)
                oldest = oldestUnmarked(db, filter, event.event, taken);
            result.outcomes << EventOutcome{event, oldest};
            if (!oldest)
                continue;
            taken << oldest->dataId;
            // The score is taken (and marked) whatever the team lookup does.
            if (plan.ncaa)
                result.outcomes.last().taken->teamGym = teamGym(db, filter.meetId, oldest->slot.Num);
        }
    } catch (const DbError& error) {
        result.failure = error;
    }
    writeMarks(db, result);
    return result;
}

std::optional<TakenScore> PollingRound::oldestUnmarked(Database& db, const QueueFilter& filter, int event,
                                                       const QSet<qint64>& takenThisRound)
{
    ResultSet rows = db.query(ScoreQueueStatements::poll(db.dialect(), filter, event));
    std::optional<TakenScore> oldest;
    while (rows.next()) {
        // Both generators may poll the same rows (dual-session display with a session in
        // common): a row the other one took this round is no longer there to take.
        const qint64 dataId = rows.integer(QStringLiteral("DataID"));
        if (takenThisRound.contains(dataId))
            continue;
        if (oldest)
            ++oldest->waiting;
        else
            oldest = TakenScore{dataId, slotFromRow(rows), 0, std::nullopt};
    }
    return oldest;
}

DisplaySlot PollingRound::slotFromRow(const ResultSet& row)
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

std::optional<int> PollingRound::teamGym(Database& db, int meetId, int num)
{
    SqlText sql;
    sql << QStringLiteral("select Gym, Team1, Team2, Team3 from Gymnasts")
        << QStringLiteral("where MeetID = %1").arg(meetId) << QStringLiteral("and Num = %1").arg(num);
    ResultSet gymnast = db.query(sql);
    if (!gymnast.next())
        return std::nullopt;
    const bool onTeam = !gymnast.text(QStringLiteral("Team1")).isEmpty()
                        || !gymnast.text(QStringLiteral("Team2")).isEmpty()
                        || !gymnast.text(QStringLiteral("Team3")).isEmpty();
    if (!onTeam)
        return std::nullopt;
    return gymnast.int32(QStringLiteral("Gym"));
}

void PollingRound::writeMarks(Database& db, RoundResult& result)
{
    QList<qint64> taken;
    for (const EventOutcome& outcome : std::as_const(result.outcomes)) {
        if (outcome.taken)
            taken << outcome.taken->dataId;
    }
    const RoundMarks::Written written = RoundMarks::write(db, taken);
    if (!written.failure)
        return;
    // The round ends with the score whose mark failed: it stays shown, unmarked.
    int marksSeen = 0;
    for (qsizetype i = 0; i < result.outcomes.size(); ++i) {
        if (result.outcomes.at(i).taken && marksSeen++ == written.count) {
            result.outcomes.resize(i + 1);
            break;
        }
    }
    result.failure = written.failure;
}

} // namespace lumivane
