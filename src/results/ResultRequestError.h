#pragma once

#include <QString>
#include <stdexcept>

namespace lumivane {

// A result request that cannot be computed: not made of bracketed fields, an unknown kind, a
// number field that is not a number, a list that is not a list of its kind of values. The
// computation stops on it as on a database error; it never gives an empty result. The message
// names the field. what() is the message in UTF-8.
class ResultRequestError : public std::runtime_error {
public:
    explicit ResultRequestError(const QString& message);

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace lumivane
