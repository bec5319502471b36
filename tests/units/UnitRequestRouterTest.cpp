// The router as a function: parsed requests in, decisions out, no sockets. What a unit's
// call becomes, which page answers, with what status, type and header fields.
#include "units/UnitRequestRouter.h"

#include "FakeClock.h"
#include "UnitTestSupport.h"

#include "units/DisplayUnitServiceConfig.h"
#include "units/UnitHealthStore.h"
#include "units/UnitIdRule.h"
#include "units/XmlRpcWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <boost/asio/buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <gtest/gtest.h>
#include <variant>

using namespace lumivane;
using namespace lumivane::test;
namespace http = boost::beast::http;

namespace {

// Feeds literal HTTP messages to UnitRequestRouter and compares what it decides with a table of
// expected outcomes, without opening a connection. request() and call() compose the raw text,
// parsed() turns it into the message the router takes, and decide() runs the router and flattens
// the returned variant into a Decision. In parsed() the loop runs until the parser is done, fails
// or has no input left, so a Content-Length larger than the body is reported there. The rows of
// the large table share one router, so their order matters where a call is repeated.
UnitRequestRouter::Request parsed(const std::string& raw)
{
    http::request_parser<http::string_body> parser;
    boost::system::error_code error;
    // A view that shrinks from the front: put() returns how many bytes it consumed, and just those
    // are dropped. After the header step the remaining bytes, the body, go in with the next pass.
    std::string_view left = raw;
    // The parser takes the header and the body in separate steps.
    while (!error && !left.empty() && !parser.is_done())
        left.remove_prefix(parser.put(boost::asio::buffer(left.data(), left.size()), error));
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
    // return a message.
    EXPECT_TRUE(!error && parser.is_done()) << error.message() << " in " << raw;
    return parser.release();
}

// The fields are raw header lines, and each must end in CRLF itself; the last CRLF here is the
// blank line that closes the header. Without a Content-Length the message has no body, so the
// parser is done at that blank line.
std::string request(const std::string& method, const std::string& target, const std::string& fields = {})
{
    return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + fields + "\r\n";
}

// Content-Length is worked out here in bytes, so callers pass their other fields without it. Empty
// fields give a call with no Content-Type, which is how the table tests a missing type.
std::string call(const std::string& body, const std::string& fields)
{
    return "POST /kestrova HTTP/1.1\r\nHost: 127.0.0.1\r\n" + fields + "Content-Length: " + std::to_string(body.size())
           + "\r\n\r\n" + body;
}

// Passes the ID as a bare positional value, not as a struct member called ID; the row using
// checkRequest() stands for the named form.
std::string checkBody(const QString& unitId)
{
    return XmlRpcWriter::call(QStringLiteral("check"), {XmlRpcValue(unitId)}).toStdString();
}

enum class Kind { Reply, File, Check };

// What the router decided, flattened for comparison.
struct Decision {
    Kind kind = Kind::Reply;
    // Stays at ok for a check, because fill() runs only for the two outcomes that have a reply
    // header. The same holds for the content type, the Allow value and the policy flag.
    http::status status = http::status::ok;
    std::string contentType;
    // For a file this holds its path instead of its bytes, so one substring test serves both
    // kinds.
    std::string body;
    QString unitId;
    std::string allow;
    // Records only that the header is present, whatever its value.
    bool securityPolicy = false;
};

// The variant is tested for a direct reply, then a file; what remains must be a CheckCall, as
// std::get would throw for another alternative. A new outcome in the router therefore needs its
// own branch here as well as a new Kind.
Decision decide(UnitRequestRouter& router, const std::string& raw)
{
    Decision decision;
    // Shared by replies and files, so both are judged by the same header rules. Standard fields
    // such as Allow are found by their enum value, while the policy is looked up by name in a
    // separate list.
    const auto fill = [&decision](const ReplyHeader& header) {
        decision.status = header.status;
        decision.contentType = header.contentType;
        for (const auto& [field, value] : header.fields)
            if (field == http::field::allow)
                decision.allow = value;
        for (const auto& [name, value] : header.namedFields)
            decision.securityPolicy = decision.securityPolicy || name == "Content-Security-Policy";
    };
    const UnitRequestRouter::Route route = router.route(parsed(raw));
    if (const auto* reply = std::get_if<HttpReply>(&route)) {
        fill(reply->header);
        decision.body = reply->body;
    } else if (const auto* file = std::get_if<FileReply>(&route)) {
        decision.kind = Kind::File;
        fill(file->header);
        decision.body = QFile::encodeName(file->path).toStdString();
    } else {
        decision.kind = Kind::Check;
        decision.unitId = std::get<CheckCall>(route).unitId;
    }
    return decision;
}

} // namespace

TEST(UnitRequestRouter, DecidesEveryRouteFromTheRequestAlone)
{
    QTemporaryDir graphics;
    ASSERT_TRUE(graphics.isValid());
    QFile logo(graphics.filePath(QStringLiteral("logo.png")));
    // The literal is four bytes, 0x89 and then P, N and G, because P is no hex digit and so ends
    // the escape. Checking the count catches a short write before the picture cases rely on the
    // file.
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly) && logo.write("\x89PNG") == 4);
    // Closing flushes QFile's buffer, so the file is complete on disk before the router is asked
    // for it.
    logo.close();
    FakeClock clock;
    UnitHealthStore health(clock);
    DisplayUnitServiceConfig config;
    // Only a pointer is handed over, so the store is declared before the router and is destroyed
    // after it.
    config.health = &health;
    config.graphicsFolder = graphics.path();
    UnitRequestRouter router(config);

    constexpr auto ok = http::status::ok;
    // A whole header line for call() to splice in, CRLF included, whereas the three strings below
    // are bare values to compare with the reply's type.
    const std::string xml = "Content-Type: text/xml\r\n";
    const std::string html = "text/html; charset=utf-8";
    const std::string text = "text/plain; charset=utf-8";
    const std::string xmlType = "text/xml; charset=utf-8";
    // Rows run from top to bottom against the same router, so the repeated F1 call meets one that
    // has already handled it. A refusal inside XML-RPC, such as an ID of spaces or of MaxLength +
    // 1 letters, is expected as status 200 with a fault in the body, while a body that is no valid
    // call gets 400 in plain text. An empty ID is different from one of spaces: it goes through as
    // a check.
    const struct {
        const char* what;
        std::string request;
        Kind kind;
        http::status status;
        std::string contentType;
        QString unitId;
        // An empty string is found at position 0 of whatever is searched, so such a row makes no
        // demand on the body.
        const char* contains; // in the body, or the file's path
        std::string allow;
    } cases[] = {
        {"a unit's check", call(checkBody("F1"), xml), Kind::Check, ok, "", "F1", "", ""},
        {"the same call again, remembered", call(checkBody("F1"), xml), Kind::Check, ok, "", "F1", "", ""},
        {"by the named parameter", checkRequest(QStringLiteral("A2")), Kind::Check, ok, "", "A2", "", ""},
        {"an empty ID", call(checkBody(""), xml), Kind::Check, ok, "", "", "", ""},
        {"with a charset", call(checkBody("F1"), "Content-Type: text/xml; charset=utf-8\r\n"), Kind::Check, ok, "",
         "F1", "", ""},
        {"a query after the path",
         "POST /kestrova?x=1 HTTP/1.1\r\nHost: h\r\nContent-Type: text/xml\r\n"
         "Content-Length: "
             + std::to_string(checkBody("F1").size()) + "\r\n\r\n" + checkBody("F1"),
         Kind::Check, ok, "", "F1", "", ""},
        {"from the service's own page", call(checkBody("F1"), xml + "Origin: http://127.0.0.1\r\n"), Kind::Check, ok,
         "", "F1", "", ""},
        {"from another site", call(checkBody("F1"), xml + "Origin: http://example.test\r\n"), Kind::Reply,
         http::status::forbidden, text, "", "not pages of another site", ""},
        {"as text/plain", call(checkBody("F1"), "Content-Type: text/plain\r\n"), Kind::Reply,
         http::status::unsupported_media_type, text, "", "must be text/xml", ""},
        {"without a type", call(checkBody("F1"), ""), Kind::Reply, http::status::unsupported_media_type, text, "", "",
         ""},
        {"an ID of spaces", call(checkBody("   "), xml), Kind::Reply, ok, xmlType, "", "<fault>", ""},
        {"an ID too long", call(checkBody(QString(UnitIdRule::MaxLength + 1, QLatin1Char('U'))), xml), Kind::Reply, ok,
         xmlType, "", "<fault>", ""},
        {"another method", call(XmlRpcWriter::call(QStringLiteral("shutdown"), {}).toStdString(), xml), Kind::Reply, ok,
         xmlType, "", "Unknown method", ""},
        {"no XML-RPC", call("<methodCall>", xml), Kind::Reply, http::status::bad_request, text, "", "not a valid", ""},
        {"GET of the remote function", request("GET", "/kestrova"), Kind::Reply, http::status::method_not_allowed, text,
         "", "POST requests only", "POST"},
        {"the display unit", request("GET", "/display?unit=F1"), Kind::Reply, ok, html, "", "/display.js", ""},
        {"its parameters", request("GET", "/display?unit=F1&interval=5&theme=light"), Kind::Reply, ok, html, "", "",
         ""},
        {"HEAD of the wall", request("HEAD", "/wall?theme=dark"), Kind::Reply, ok, html, "", "", ""},
        {"the overlay preview", request("GET", "/overlay?unit=F1&preview=1"), Kind::Reply, ok, html, "", "", ""},
        {"no unit", request("GET", "/display"), Kind::Reply, http::status::bad_request, text, "", "missing", ""},
        {"a unit twice", request("GET", "/display?unit=F1&unit=F2"), Kind::Reply, http::status::bad_request, text, "",
         "twice", ""},
        {"a parameter of another page", request("GET", "/display?unit=F1&preview=1"), Kind::Reply,
         http::status::bad_request, text, "", "Unknown parameter", ""},
        {"a bad interval", request("GET", "/display?unit=F1&interval=0"), Kind::Reply, http::status::bad_request, text,
         "", "interval", ""},
        {"a unit the wall does not take", request("GET", "/wall?unit=F1"), Kind::Reply, http::status::bad_request, text,
         "", "Unknown parameter", ""},
        {"POST of a page", request("POST", "/display?unit=F1", "Content-Length: 0\r\n"), Kind::Reply,
         http::status::method_not_allowed, text, "", "GET requests only", "GET, HEAD"},
        {"the script", request("GET", "/display.js"), Kind::Reply, ok, "text/javascript; charset=utf-8", "",
         "textContent", ""},
        {"the style", request("GET", "/display.css"), Kind::Reply, ok, "text/css; charset=utf-8", "", "", ""},
        {"a query on the script", request("GET", "/display.js?v=2"), Kind::Reply, http::status::bad_request, text, "",
         "", ""},
        {"the units' health", request("GET", "/status.json"), Kind::Reply, ok, "application/json", "", "{\"units\":[]}",
         ""},
        {"a unit's screen", request("GET", "/screen?unit=F1"), Kind::Reply, ok, xmlType, "", "<methodResponse>", ""},
        {"a picture", request("GET", "/graphics/logo.png"), Kind::File, ok, "image/png", "", "logo.png", ""},
        {"a picture's query is no matter", request("GET", "/graphics/logo.png?v=2"), Kind::File, ok, "image/png", "",
         "logo.png", ""},
        {"HEAD of a picture", request("HEAD", "/graphics/logo.png"), Kind::File, ok, "image/png", "", "logo.png", ""},
        {"no such picture", request("GET", "/graphics/missing.png"), Kind::Reply, http::status::not_found, text, "",
         "no such picture", ""},
        {"a way out of the folder", request("GET", "/graphics/..%2Flogo.png"), Kind::Reply, http::status::not_found,
         text, "", "", ""},
        {"POST of a picture", request("POST", "/graphics/logo.png", "Content-Length: 0\r\n"), Kind::Reply,
         http::status::method_not_allowed, text, "", "", "GET, HEAD"},
        {"under a page", request("GET", "/display/other"), Kind::Reply, http::status::not_found, text, "",
         "display units call /kestrova", ""},
        {"nothing", request("GET", "/"), Kind::Reply, http::status::not_found, text, "", "", ""},
    };
    for (const auto& c : cases) {
        // Adds the row's description to a failure message, since the checks below are the same
        // lines for the whole table.
        SCOPED_TRACE(c.what);
        const Decision decision = decide(router, c.request);
        EXPECT_EQ(decision.kind, c.kind);
        // Compared before the skip below, so replies and files are also held to an empty ID.
        EXPECT_EQ(decision.unitId, c.unitId);
        // A check has no header or body in the Decision, so the remaining fields would only show
        // their defaults.
        if (decision.kind == Kind::Check)
            continue;
        EXPECT_EQ(decision.status, c.status);
        EXPECT_EQ(decision.contentType, c.contentType);
        EXPECT_NE(decision.body.find(c.contains), std::string::npos) << decision.body;
        EXPECT_EQ(decision.allow, c.allow);
        // The expected flag is derived from the row's type: an HTML page must have the header,
        // while scripts, JSON, XML, errors and pictures must not.
        EXPECT_EQ(decision.securityPolicy, c.contentType == html) << "the pages, and only they, carry their policy";
    }
}

// With the config left at its defaults, the display page and the health report must both be 404,
// though the same paths succeed in the table above, where a store is set. A unit's check must
// still be routed.
TEST(UnitRequestRouter, WithoutTheHealthStoreOnlyDisplayUnitsAreServed)
{
    const DisplayUnitServiceConfig config;
    UnitRequestRouter router(config);
    EXPECT_EQ(decide(router, request("GET", "/display?unit=F1")).status, http::status::not_found);
    EXPECT_EQ(decide(router, request("GET", "/status.json")).status, http::status::not_found);
    EXPECT_EQ(decide(router, call(checkBody("F1"), "Content-Type: text/xml\r\n")).kind, Kind::Check);
}
