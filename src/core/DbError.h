#pragma once

#include <QString>
#include <exception>
#include <string>

namespace lumivane {

// A failed database operation. Code 11276 means the connection to the server was lost,
// which the application answers with a restart; every other code is an ordinary failure.
class DbError : public std::exception {
public:
    static constexpr int ConnectionLost = 11276;
    static constexpr int OpenFailed = 1;
    static constexpr int StatementFailed = 2;
    static constexpr int NotAMeetDatabase = 3;

    DbError(int code, QString message);

    int code() const { return m_code; }
    const QString& message() const { return m_message; }
    bool isConnectionLost() const { return m_code == ConnectionLost; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    int m_code;
    QString m_message;
    std::string m_what;
};

} // namespace lumivane
