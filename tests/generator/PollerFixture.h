#pragma once

#include "FakeClock.h"
#include "FakePollingView.h"
#include "MeetBuilder.h"
#include "RowInserter.h"
#include "ScratchDatabase.h"
#include "SmallMeet.h"

#include "generator/ScoreQueuePoller.h"
#include "ui/main/SharedState.h"

#include <gtest/gtest.h>

namespace lumivane::test {

// The small meet with this program registered, a poller with a fake clock and a fake
// window, on every engine.
class PollerFixture : public ::testing::TestWithParam<SqlEngine> {
protected:
    static constexpr int HoldSeconds = 60;
    static constexpr int RoundMs = 4000;

    void SetUp() override
    {
        m_scratch = std::make_unique<ScratchDatabase>(GetParam());
        m_db = m_scratch->createMeetSchema();
        MeetBuilder meet(*m_db);
        addSmallMeet(meet).scoreApp(3, QStringLiteral("Lumivane"));
        m_state.settings.RefreshInterval = HoldSeconds;
        m_view.selected = PollingSelection{1, {GeneratorChoice{1, 4}, GeneratorChoice{2, 6}}};
    }

    // Posts one score to the queue, each later than the one before; returns its DataID.
    qint64 post(int event, int num, double score, const QString& session = QStringLiteral("1"), int eventGroup = 1)
    {
        return postAt(QDateTime(QDate(2025, 3, 1), QTime(9, 0)).addSecs(++m_posted), event, num, score, session,
                      eventGroup);
    }
    // Posts one score with the given time stamp, as a scoring PC whose clock differs would.
    qint64 postAt(const QDateTime& at, int event, int num, double score, const QString& session = QStringLiteral("1"),
                  int eventGroup = 1)
    {
        return RowInserter(*m_db).insertReturning(
            QStringLiteral("ScoreQueue"),
            {QStringLiteral("MeetID"), QStringLiteral("EventID"), QStringLiteral("Event"), QStringLiteral("Session"),
             QStringLiteral("DT"), QStringLiteral("Num"), QStringLiteral("Score"), QStringLiteral("FName"),
             QStringLiteral("LName"), QStringLiteral("Level")},
            {1, eventGroup, event, session, SqlDialect::timestampText(at), num, score,
             QStringLiteral("First%1").arg(num), QStringLiteral("Last%1").arg(num), QStringLiteral("4")},
            QStringLiteral("DataID"));
    }

    void round() { m_poller.runRound(*m_db); }
    void roundAfter(qint64 ms)
    {
        m_clock.advance(ms);
        round();
    }
    // Timer rounds every four seconds until the hold time is over and one round later.
    void holdRunsOut()
    {
        for (qint64 waited = 0; waited < HoldSeconds * 1000; waited += RoundMs)
            roundAfter(RoundMs);
        roundAfter(RoundMs);
    }

    // The database refuses this program's mark of one queue row, as it would once the
    // scoring program had deleted the row; until acceptMarks.
    void refuseMark(qint64 dataId)
    {
        if (GetParam() == SqlEngine::Postgres) {
            m_db->exec(QStringLiteral("create function refuse_mark() returns trigger language plpgsql as $$ begin "
                                      "if new.DataID = %1 then raise exception 'mark refused'; end if; "
                                      "return new; end $$")
                           .arg(dataId));
            m_db->exec(QStringLiteral(
                "create trigger refuse_mark before insert on QueueDone for each row execute function refuse_mark()"));
        } else {
            m_db->exec(QStringLiteral("create trigger refuse_mark before insert on QueueDone when new.DataID = %1 "
                                      "begin select raise(abort, 'mark refused'); end")
                           .arg(dataId));
        }
    }
    void acceptMarks()
    {
        m_db->exec(GetParam() == SqlEngine::Postgres ? QStringLiteral("drop function refuse_mark() cascade")
                                                     : QStringLiteral("drop trigger refuse_mark"));
    }

    QList<qint64> marks()
    {
        QList<qint64> ids;
        ResultSet rows = m_db->query(QStringLiteral("select DataID from QueueDone where AppID = 3 order by DataID"));
        while (rows.next())
            ids << rows.integer(0);
        return ids;
    }

    ScoreRowText row(int event, int generator = 1) const { return m_view.rows.at(event, generator); }
    DisplaySlot& slot(int event, int generator = 1) { return m_state.liveScores.displaySlots.at(event, generator); }

    std::unique_ptr<ScratchDatabase> m_scratch;
    std::unique_ptr<Database> m_db;
    SharedState m_state;
    FakeClock m_clock;
    FakePollingView m_view;
    ScoreQueuePoller m_poller{m_state.liveScores, m_state.settings, m_clock, m_view};
    int m_posted = 0;
};

inline std::string engineTestName(const ::testing::TestParamInfo<SqlEngine>& info)
{
    return engineName(info.param);
}

} // namespace lumivane::test
