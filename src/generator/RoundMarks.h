#pragma once

#include "db/Database.h"

#include <optional>

namespace lumivane {

// The QueueDone marks of one polling round, written as one unit of work: one commit per
// round instead of one per score. A round that ends early leaves none of its marks, so
// the scores it took are taken again later: shown twice rather than lost.
//
// The unit of work begins with the first mark, not with the round: on SQLite a transaction
// that has read before it writes cannot take the write lock once the scoring program has
// posted in between, while one that begins by writing waits for its turn.
class RoundMarks {
public:
    explicit RoundMarks(Database& db) : m_db(db) {}

    void mark(qint64 dataId);
    void commit();

private:
    Database& m_db;
    std::optional<Transaction> m_transaction;
};

} // namespace lumivane
