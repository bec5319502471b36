/*
 * Simulates the scoring of one session against a real meet database. The constructor settles the
 * meet and session, then lays out every gymnast's events as a flat list of turns in the order a
 * meet would reach them. Each postNext call takes the next turn, judges it with the seeded
 * generator, writes the gymnast's row and queues the score in one transaction. The turn list is
 * read once, so later changes to the gymnasts or events are not noticed. Generator, position and
 * last posting time carry over from call to call.
 */
#include "ScoringSimulator.h"

#include "GymnastScoreWriter.h"
#include "JudgedScore.h"
#include "RowInserter.h"

#include "core/DbError.h"
#include "db/Database.h"

#include <QMap>
#include <algorithm>

namespace lumivane {

namespace {

[[noreturn]] void refuse(const QString& message)
{
    throw DbError(DbError::Code::StatementFailed, message);
}

} // namespace

ScoringSimulator::ScoringSimulator(Database& db, const SimulationOptions& options)
    : m_db(db), m_seed(options.seed), m_random(options.seed)
{
    // The meet and session must be settled first, because planTurns filters the gymnasts by both.
    resolveMeetAndSession(options);
    planTurns();
}

void ScoringSimulator::resolveMeetAndSession(const SimulationOptions& options)
{
    // A given meet number wins over the Host row, but either one must exist in Meets.
    if (options.meet) {
        m_meet = *options.meet;
    } else {
        ResultSet host = m_db.query(QStringLiteral("select LastMeet from Host"));
        if (!host.next() || host.isNull(0))
            refuse(QStringLiteral("no meet given and the Host table names no last meet"));
        m_meet = host.int32(0);
    }
    if (!m_db.query(QStringLiteral("select 1 from Meets where MeetID = ?"), {m_meet}).next())
        refuse(QStringLiteral("meet %1 does not exist").arg(m_meet));

    m_session = options.session;
    // An empty session name selects the first one in the database's sort order; a given name is
    // checked against this meet.
    if (m_session.isEmpty()) {
        ResultSet first =
            m_db.query(QStringLiteral("select Session from Sessions where MeetID = ? order by Session"), {m_meet});
        if (!first.next())
            refuse(QStringLiteral("meet %1 has no sessions").arg(m_meet));
        m_session = first.text(0);
    } else if (!m_db.query(QStringLiteral("select 1 from Sessions where MeetID = ? and Session = ?"),
                           {m_meet, m_session})
                    .next()) {
        refuse(QStringLiteral("meet %1 has no session \"%2\"").arg(m_meet).arg(m_session));
    }
}

void ScoringSimulator::planTurns()
{
    ResultSet groups = m_db.query(QStringLiteral("select EventID, NumEvents, TwoScore from Events"));
    // The event count is held to 0..6, since it drives the per-event column names read below.
    while (groups.next())
        m_groups.insert(groups.int32(0), GroupRules{qBound(0, groups.int32(1), 6), groups.int32(2)});

    struct Entry {
        Turn turn;
        QString squad;
        int order = 0;
    };
    // Lanes: (rotation, event group, squad) -> the squad's gymnasts on that rotation's event.
    QMap<std::tuple<int, int, QString>, QList<Entry>> lanes;
    QStringList squads;

    SqlText sql;
    sql << QStringLiteral("select * from Gymnasts");
    sql.add(QStringLiteral("where MeetID = ?"), {m_meet}).add(QStringLiteral("and Session = ?"), {m_session});
    // A null Scratched flag counts as not scratched.
    sql << QStringLiteral("and (Scratched is null or Scratched = %1)").arg(SqlDialect::boolean(false))
        << QStringLiteral("order by Num");
    ResultSet rows = m_db.query(sql);
    QList<Entry> entries;
    while (rows.next()) {
        const int group = rows.int32(QStringLiteral("Events"));
        // A gymnast whose event group is not in the Events table gets no turns.
        if (!m_groups.contains(group))
            continue;
        for (int event = 1; event <= m_groups[group].numEvents; ++event) {
            if (!rows.boolean(QStringLiteral("E%1Flag").arg(event)))
                continue;
            Entry entry;
            // A first judge's mark in the row means the event is already scored, so the first pass
            // will skip this turn.
            entry.turn = Turn{rows.int32(QStringLiteral("Num")),
                              group,
                              event,
                              rows.text(QStringLiteral("Level")),
                              rows.text(QStringLiteral("First_Name")),
                              rows.text(QStringLiteral("Last_Name")),
                              !rows.isNull(QStringLiteral("E%1S1").arg(event))};
            entry.squad = rows.text(QStringLiteral("Squad"));
            // Gymnasts without a running order go to the end of their squad.
            entry.order = rows.isNull(QStringLiteral("E%1Order").arg(event))
                              ? 9999
                              : rows.int32(QStringLiteral("E%1Order").arg(event));
            if (!squads.contains(entry.squad))
                squads << entry.squad;
            entries << entry;
        }
    }
    // Refusing here keeps m_turns from being empty, which postNext relies on for its indexing and
    // its modulo.
    if (entries.isEmpty())
        refuse(QStringLiteral("session \"%1\" of meet %2 has nobody to score").arg(m_session).arg(m_meet));
    squads.sort();

    // Squad i starts on event i + 1 and moves to the next event every rotation.
    for (const Entry& entry : std::as_const(entries)) {
        // With four events, the squad at index 1 reaches event 2 in rotation (1 - 1 + 4) % 4 = 0
        // and event 1 in rotation (0 - 1 + 4) % 4 = 3. Adding events keeps the result from going
        // negative, and events is at least 1 because an entry exists only for an event within its
        // group's count.
        const int events = m_groups[entry.turn.eventGroup].numEvents;
        const int squad = int(squads.indexOf(entry.squad));
        const int rotation = ((entry.turn.event - 1) - squad % events + events) % events;
        lanes[{rotation, entry.turn.eventGroup, entry.squad}].append(entry);
    }

    // Within a rotation every event goes on at once: take the lanes' gymnasts in turn.
    int rotation = -1;
    QList<QList<Entry>> active;
    // Takes the first gymnast of every lane, then the second, until no lane has one left. Lanes A1
    // A2 A3 and B1 give A1, B1, A2, A3.
    auto flush = [this, &active] {
        for (qsizetype position = 0;; ++position) {
            bool any = false;
            for (const QList<Entry>& lane : std::as_const(active)) {
                if (position < lane.size()) {
                    m_turns << lane.at(position).turn;
                    any = true;
                }
            }
            if (!any)
                break;
        }
        active.clear();
    };
    // The map is sorted with the rotation first in its key, so all lanes of one rotation come
    // together and a change of rotation closes the previous batch. The first flush finds nothing
    // to do.
    for (auto it = lanes.begin(); it != lanes.end(); ++it) {
        if (std::get<0>(it.key()) != rotation) {
            flush();
            rotation = std::get<0>(it.key());
        }
        QList<Entry> lane = it.value();
        // The sort is stable, so gymnasts with equal running orders stay in the Num order of the
        // query.
        std::stable_sort(lane.begin(), lane.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
        active << lane;
    }
    // The last rotation has no successor to trigger its flush.
    flush();
}

// Seeds a separate generator from the simulation seed and the number, so a gymnast has the same
// skill on every event and the main random sequence is not disturbed.
double ScoringSimulator::skillOf(int num) const
{
    DeterministicRandom random(m_seed * 1000003ULL + quint64(num));
    return 0.35 + random.unit() * 0.6;
}

QDateTime ScoringSimulator::nextPostingTime()
{
    // If the clock has not moved past the last posting, or was set back, the new time is one
    // millisecond after it.
    QDateTime now = QDateTime::currentDateTime();
    if (m_lastPosted.isValid() && now <= m_lastPosted)
        now = m_lastPosted.addMSecs(1); // posting order must be the time order
    m_lastPosted = now;
    return now;
}

PostedScore ScoringSimulator::postNext()
{
    // Skip what is already scored until everyone is, then judge the session again.
    qsizetype checked = 0;
    // Once m_rescoring is set it stays set, and the loop no longer skips anything. A full circle
    // without an unscored turn brings m_next back to where it started.
    while (!m_rescoring && m_turns.at(m_next).scored && checked < m_turns.size()) {
        m_next = (m_next + 1) % m_turns.size();
        ++checked;
    }
    if (checked == m_turns.size())
        m_rescoring = true;

    Turn& turn = m_turns[m_next];
    const GroupRules& rules = m_groups[turn.eventGroup];
    const double skill = skillOf(turn.num);
    const JudgedScore first = JudgedScore::forLevel(m_random, turn.level, skill);
    // The second attempt is drawn even when it will not count, so the random sequence does not
    // depend on the two-attempt rule.
    const JudgedScore second = JudgedScore::forLevel(m_random, turn.level, skill);
    const bool twoAttempts = turn.event == rules.twoScore && JudgedScore::hasSecondAttempt(turn.level);

    PostedScore posted;
    posted.meet = m_meet;
    posted.eventGroup = turn.eventGroup;
    posted.event = turn.event;
    posted.session = m_session;
    posted.num = turn.num;
    posted.level = turn.level;
    posted.firstName = turn.firstName;
    posted.lastName = turn.lastName;
    posted.changed = m_rescoring;

    // The gymnast's row and the queue entry belong together, so both are written before the
    // commit.
    Transaction transaction(m_db);
    posted.score = GymnastScoreWriter(m_db).write(m_meet, turn.num, turn.event, rules.twoScore, first,
                                                  twoAttempts ? &second : nullptr);
    QStringList columns{QStringLiteral("MeetID"),  QStringLiteral("EventID"), QStringLiteral("Event"),
                        QStringLiteral("Session"), QStringLiteral("DT"),      QStringLiteral("Num"),
                        QStringLiteral("Level"),   QStringLiteral("Score"),   QStringLiteral("Changed"),
                        QStringLiteral("FName"),   QStringLiteral("LName"),   QStringLiteral("Adjust"),
                        QStringLiteral("Start"),   QStringLiteral("BScore")};
    // The values must follow the column list above. Score is the event final, which may average
    // two attempts, while Adjust, Start, BScore and the judges come from the first attempt alone.
    QVariantList values{
        m_meet,        turn.eventGroup, turn.event,   m_session,      SqlDialect::timestampText(nextPostingTime()),
        turn.num,      turn.level,      posted.score, posted.changed, turn.firstName,
        turn.lastName, first.adjust,    first.start,  first.bScore};
    // All seven judge columns are named each time, with null for judges who did not sit.
    for (int j = 1; j <= 7; ++j) {
        columns << QStringLiteral("Judge%1").arg(j);
        values << (j <= first.judges.size() ? QVariant(first.judges.at(j - 1))
                                            : QVariant(QMetaType::fromType<double>()));
    }
    posted.dataId =
        RowInserter(m_db).insertReturning(QStringLiteral("ScoreQueue"), columns, values, QStringLiteral("DataID"));
    transaction.commit();

    // The turn advances only after the commit, so if an exception ends the call earlier the same
    // turn is tried again.
    turn.scored = true;
    m_next = (m_next + 1) % m_turns.size();
    return posted;
}

} // namespace lumivane
