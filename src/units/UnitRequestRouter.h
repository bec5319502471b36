#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <boost/beast/http/field.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/status.hpp>
#include <boost/beast/http/string_body.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace lumivane {

struct DisplayUnitServiceConfig;

// The status and header fields of an answer.
struct ReplyHeader {
    boost::beast::http::status status = boost::beast::http::status::ok;
    std::string contentType;
    // Further header fields, such as Allow on a 405.
    std::vector<std::pair<boost::beast::http::field, std::string>> fields = {};
    // Fields Beast has no constant for, by name (the pages' security headers).
    std::vector<std::pair<std::string, std::string>> namedFields = {};
};

// An answer the service gives without the main thread, its body in memory.
struct HttpReply {
    ReplyHeader header;
    std::string body;
};

// An answer whose body is a file: read from disk in pieces as the connection takes them.
// An answer to HEAD tells its size and reads nothing.
struct FileReply {
    ReplyHeader header;
    QString path;
    qint64 size = 0;
};

// A "check" call: it waits for the main thread's reply for the unit ID.
struct CheckCall {
    QString unitId; // "" or one UnitIdRule accepts
};

// Where one parsed HTTP request goes: the path, the verb and the XML-RPC call decide
// whether it is answered at once (an error, an unknown method, a unit ID that is none, a
// browser's page or picture) or waits for the main thread's "check" reply for a unit ID.
// It touches nothing else; it remembers the bodies of the "check" calls it has read, since
// a unit sends the same one at every poll and reading the XML again would cost more than
// the rest of the request. One router per I/O thread.
class UnitRequestRouter {
public:
    using Request = boost::beast::http::request<boost::beast::http::string_body>;
    using Route = std::variant<HttpReply, FileReply, CheckCall>;

    // The browser pages answer from what `config` names; it must outlive the router.
    explicit UnitRequestRouter(const DisplayUnitServiceConfig& config) : m_config(config) {}

    Route route(const Request& request);

    // An XML-RPC message as the reply.
    static HttpReply xmlReply(const QByteArray& xml);

private:
    // Bodies longer than this are read every time; a unit's call is a few hundred bytes.
    static constexpr std::size_t MaxRememberedBody = 1024;
    static constexpr qsizetype MaxRememberedCalls = 512;

    Route remoteFunction(const Request& request);

    const DisplayUnitServiceConfig& m_config;
    QHash<QByteArray, QString> m_checkCalls; // body -> unit ID
};

} // namespace lumivane
