#pragma once

#include <QString>
#include <stdexcept>

namespace lumivane {

// A ranking request that cannot be ranked: an event outside 1 ... 6, a birthday list that is
// not made of "yyyy-mm-dd" dates or does not pair up, a team field outside Team1 ... Team3,
// an engine without its database. Thrown before anything reaches the database, and never a
// DbError: a real database failure, a lost connection included, stays a DbError. what() is
// the message in UTF-8.
class RankingError : public std::runtime_error {
public:
    explicit RankingError(const QString& message);

    // The operator-readable message.
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace lumivane
