#pragma once

#include <QString>
#include <exception>
#include <string>

namespace lumivane {

// A failed database operation. Code 11276 means the connection to the server was lost,
// which the application answers with a restart; every other code is an ordinary failure.
class DbError : public std::exception {
public:
    enum class Code {
        OpenFailed = 1,
        StatementFailed = 2,
        NotAMeetDatabase = 3,
        ConnectionLost = 11276,
    };

    DbError(Code code, QString message);

    Code code() const { return m_code; }
    const QString& message() const { return m_message; }
    bool isConnectionLost() const { return m_code == Code::ConnectionLost; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    Code m_code;
    QString m_message;
    std::string m_what;
};

} // namespace lumivane
