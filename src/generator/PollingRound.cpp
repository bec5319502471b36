/*
 * Runs one polling round over the score queue: it takes at most one score, the oldest unmarked,
 * for each planned event and then marks the taken ones. Between rounds it remembers which rows are
 * known (m_coverage) and which of them still lack this program's mark (m_unmarked), so a poll can
 * list keys instead of searching the queue. The order is fixed: read new rows, fetch candidates,
 * choose per event, write marks. A database error ends the choosing, but the outcomes gathered so
 * far are kept and marked.
 */
#include "generator/PollingRound.h"

#include "db/Database.h"
#include "generator/RoundMarks.h"
#include "generator/ScoreQueueStatements.h"

namespace lumivane {

namespace {

// An event whose generator knows more unmarked rows than this is polled with its filter, at
// the cost of reading its old rows: a backlog is not listed row by row in every poll.
constexpr qsizetype MaxRowsListed = 500;

} // namespace

RoundResult PollingRound::run(Database& db, const RoundPlan& plan)
{
    RoundResult result{plan, {}, std::nullopt};
    if (plan.afresh)
        forget();
    // Keys taken in this round. Marks are written only at the end, so the database still returns
    // these rows and the set keeps a second event from taking them.
    QSet<qint64> taken;
    try {
        if (!plan.events.isEmpty())
            readUnread(db);
        const Candidates candidates = readCandidates(db, plan);
        for (const RoundPlan::Event& event : plan.events) {
            const QueueFilter& filter = *plan.filters.at(event.generator - 1);
            std::optional<TakenScore> oldest;
            // A held-back event still gets an outcome, without a score, and its rows stay in the
            // queue. Otherwise the source depends on whether readCandidates left the event to its
            // own poll.
            if (!event.heldBack)
                oldest = candidates.ownPoll.contains(event) ? oldestUnmarked(db, filter, event.event, taken)
                                                            : oldestOf(candidates.rows, filter, event.event, taken);
            // Stored before the team lookup, so an error there leaves the score in the result for
            // writeMarks.
            result.outcomes << EventOutcome{event, oldest};
            if (!oldest)
                continue;
            taken << oldest->dataId;
            // The score is taken (and marked) whatever the team lookup does.
            if (plan.ncaa)
                result.outcomes.last().taken->teamGym = teamGym(db, filter.meetId, oldest->slot.Num);
        }
    } catch (const DbError& error) {
        // Kept rather than thrown on, so the marks below are still written.
        result.failure = error;
    }
    writeMarks(db, result);
    return result;
}

void PollingRound::forget()
{
    // The three go together: coverage kept without its unmarked rows would hide those rows from
    // later polls.
    m_connection.clear();
    m_coverage.clear();
    m_unmarked.clear();
}

void PollingRound::readUnread(Database& db)
{
    // Row keys belong to one database, so a different connection name discards all that was
    // learned.
    if (db.connectionName() != m_connection) {
        forget();
        m_connection = db.connectionName();
    }
    const QString running = db.dialect().runningTransactionsQuery();
    // A dialect without such a query settles with zeros instead of transaction numbers.
    if (running.isEmpty()) {
        m_coverage.settle(0, 0);
    } else {
        ResultSet transactions = db.query(running);
        transactions.next();
        m_coverage.settle(transactions.integer(QStringLiteral("Oldest")), transactions.integer(QStringLiteral("Next")));
    }
    ResultSet rows = db.query(ScoreQueueStatements::unread(m_coverage));
    QList<qint64> keys;
    // Every key read goes to the coverage, marked or not, but only rows without a mark join
    // m_unmarked.
    while (rows.next()) {
        const qint64 dataId = rows.integer(QStringLiteral("DataID"));
        keys << dataId;
        if (rows.isNull(QStringLiteral("MarkedID")))
            m_unmarked.add(dataId,
                           QueuePlace{rows.int32(QStringLiteral("MeetID")), rows.int32(QStringLiteral("EventID")),
                                      rows.int32(QStringLiteral("Event")), rows.text(QStringLiteral("Session"))});
    }
    // Called after the last row, so an error while reading leaves these keys unrecorded in the
    // coverage.
    m_coverage.read(keys);
}

// Splits the events in two: those with at most MaxRowsListed known rows share one statement, the
// others are named in ownPoll and queried one by one later.
PollingRound::Candidates PollingRound::readCandidates(Database& db, const RoundPlan& plan)
{
    Candidates candidates;
    QList<qint64> listed;
    bool anyListed = false;
    for (const RoundPlan::Event& event : plan.events) {
        if (event.heldBack)
            continue;
        const QList<qint64> known = m_unmarked.of(*plan.filters.at(event.generator - 1), event.event);
        if (known.size() > MaxRowsListed) {
            candidates.ownPoll << event;
            continue;
        }
        // Set even when no row is known for the event, because the shared statement also returns
        // rows not read yet.
        anyListed = true;
        listed += known;
    }
    if (!anyListed)
        return candidates;
    // One statement for every event: the rows it may take and any row not read yet.
    ResultSet rows = db.query(ScoreQueueStatements::pollListed(db.dialect(), listed, m_coverage));
    QSet<qint64> found;
    while (rows.next()) {
        const qint64 dataId = rows.integer(QStringLiteral("DataID"));
        found << dataId;
        candidates.rows << QueueRow{
            dataId,
            QueuePlace{rows.int32(QStringLiteral("MeetID")), rows.int32(QStringLiteral("EventID")),
                       rows.int32(QStringLiteral("Event")), rows.text(QStringLiteral("Session"))},
            slotFromRow(rows)};
    }
    // A row known as unmarked that the database no longer gives was deleted or marked by
    // another program.
    for (qint64 dataId : std::as_const(listed)) {
        if (!found.contains(dataId))
            m_unmarked.remove(dataId);
    }
    return candidates;
}

// Relies on `rows` being oldest first: the first match is taken and each later one only raises its
// waiting count. Three matches give the first with waiting 2.
std::optional<TakenScore> PollingRound::oldestOf(const QList<QueueRow>& rows, const QueueFilter& filter, int event,
                                                 const QSet<qint64>& takenThisRound)
{
    std::optional<TakenScore> oldest;
    for (const QueueRow& row : rows) {
        if (row.place.event != event || !filter.matches(row.place.meetId, row.place.eventId, row.place.session))
            continue;
        // Both generators may poll the same rows (dual-session display with a session in
        // common): a row the other one took this round is no longer there to take.
        if (takenThisRound.contains(row.dataId))
            continue;
        if (oldest)
            ++oldest->waiting;
        else
            oldest = TakenScore{row.dataId, row.slot, 0, std::nullopt};
    }
    return oldest;
}

// The counterpart of oldestOf for an event with a long backlog: it queries with the event's own
// filter and applies the same first-is-oldest rule to the result.
std::optional<TakenScore> PollingRound::oldestUnmarked(Database& db, const QueueFilter& filter, int event,
                                                       const QSet<qint64>& takenThisRound)
{
    const QList<qint64> known = m_unmarked.of(filter, event);
    ResultSet rows = db.query(ScoreQueueStatements::poll(db.dialect(), filter, event));
    std::optional<TakenScore> oldest;
    QSet<qint64> found;
    while (rows.next()) {
        const qint64 dataId = rows.integer(QStringLiteral("DataID"));
        // Recorded before the taken test, so a row taken earlier in this round does not look like
        // one that has gone from the database.
        found << dataId;
        if (takenThisRound.contains(dataId))
            continue;
        if (oldest)
            ++oldest->waiting;
        else
            oldest = TakenScore{dataId, slotFromRow(rows), 0, std::nullopt};
    }
    // Known rows the query did not return are dropped, which shortens the backlog until the event
    // can be listed again.
    for (qint64 dataId : known) {
        if (!found.contains(dataId))
            m_unmarked.remove(dataId);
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
    slot.Score = row.score(QStringLiteral("Score"));
    slot.Changed = row.boolean(QStringLiteral("Changed"));
    // The array counts from 0 and the columns from 1: Judge[0] is read from Judge1.
    for (std::size_t j = 0; j < slot.Judge.size(); ++j)
        slot.Judge[j] = row.score(QStringLiteral("Judge%1").arg(j + 1));
    slot.Adjust = row.score(QStringLiteral("Adjust"));
    slot.Start = row.score(QStringLiteral("Start"));
    slot.BScore = row.score(QStringLiteral("BScore"));
    return slot;
}

// Gives the gym only for a gymnast with at least one team ID; a number not found in the meet and a
// gymnast without a team both give no value.
std::optional<int> PollingRound::teamGym(Database& db, int meetId, int num)
{
    SqlText sql;
    sql << QStringLiteral("select Gym, Team1, Team2, Team3 from Gymnasts");
    sql.add(QStringLiteral("where MeetID = ?"), {meetId}).add(QStringLiteral("and Num = ?"), {num});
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

// Marks the taken scores in outcome order. The marks written are counted from the front of that
// list, so the count alone tells which keys leave m_unmarked and where a failure struck.
void PollingRound::writeMarks(Database& db, RoundResult& result)
{
    QList<qint64> taken;
    for (const EventOutcome& outcome : std::as_const(result.outcomes)) {
        if (outcome.taken)
            taken << outcome.taken->dataId;
    }
    const RoundMarks::Written written = RoundMarks::write(db, taken);
    for (qsizetype i = 0; i < written.count; ++i)
        m_unmarked.remove(taken.at(i));
    if (!written.failure)
        return;
    // The round ends with the score whose mark failed: it stays shown, unmarked.
    int marksSeen = 0;
    for (qsizetype i = 0; i < result.outcomes.size(); ++i) {
        // The counter moves only on outcomes with a score. For outcomes A, none, B, C with one
        // mark written, B is the failed one: the first three stay and C is dropped. B and C remain
        // in m_unmarked.
        if (result.outcomes.at(i).taken && marksSeen++ == written.count) {
            result.outcomes.resize(i + 1);
            break;
        }
    }
    // Replaces a read error stored earlier in the round, if there was one.
    result.failure = written.failure;
}

} // namespace lumivane
