#pragma once

// The score queue the polling benchmarks run against: meets, sessions and a queue of
// scores already taken by this program and another consumer, and a scoring program that
// posts new scores to it.
#include "db/Database.h"

#include <QDateTime>

namespace lumivane::bench {

// How the queue's rows came about: meets one after another, each session's scores posted
// together while all events of both groups run at once. The sessions that rounds choose
// are session 1 (generator 1, group 1) and session 2 (generator 2, group 2) of meet 1.
struct QueueLayout {
    const char* name;
    int meets;
    int sessions; // per meet
};

// Creates both event groups, the meets and their sessions, and fills the queue with the
// given number of rows, every one marked as taken by this program and by another one.
void fillQueue(Database& db, const QueueLayout& layout, int rows);

// Posts new scores to meet 1: for each event of both groups, session 1 in group 1 and
// session 2 in group 2, each later than every score before.
class ScorePoster {
public:
    explicit ScorePoster(Database& db) : m_db(db) {}

    // One score per event of both groups, in one transaction.
    void postRound();

private:
    Database& m_db;
    QDateTime m_next = QDateTime(QDate(2025, 6, 1), QTime(8, 0));
};

} // namespace lumivane::bench
