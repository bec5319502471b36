/*
 * Answers the browser pages of the display-unit service from one table of rows. answer() finds the
 * row for the path, refuses methods other than GET and HEAD, parses and checks the query if the
 * row reads one, and then calls the row's function with the rest of the path, the query and the
 * configuration. The row functions rely on those checks and do not repeat them, so a new page
 * needs the right parameters and needsUnit in its row. What stays between calls is constant: the
 * page files and the table, each built on first use.
 */
#include "units/BrowserUnitRoutes.h"

#include "units/DisplayUnitServiceConfig.h"
#include "units/GraphicsFile.h"
#include "units/UnitHealthReport.h"
#include "units/UnitHealthStore.h"
#include "units/UnitIdRule.h"
#include "units/XmlRpcWriter.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <algorithm>
#include <map>
#include <vector>

namespace lumivane {

namespace http = boost::beast::http;

namespace {

using Route = UnitRequestRouter::Route;
using Query = std::map<QString, QString>;

constexpr const char* TextType = "text/plain; charset=utf-8";
// The pages load their own script, style, pictures and frames and nothing else.
constexpr const char* PagePolicy = "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                                   "connect-src 'self'; frame-src 'self'; frame-ancestors 'self'; base-uri 'none'; "
                                   "form-action 'none'";

// What a page's answer is made from.
struct PageRequest {
    // The members are views of and references to data that answer() holds, so a row function must
    // copy whatever has to outlive the call.
    std::string_view rest; // the path after a prefix row's path; empty for the others
    const Query& query;
    const DisplayUnitServiceConfig& config;
};

// One row of the table.
struct Page {
    // The path; a path that ends in "/" is a prefix that takes every path under it.
    std::string_view path;
    // A page that reads no query ignores it; the others take these parameters only.
    bool readsQuery;
    std::vector<std::string_view> parameters;
    // The parameter "unit" (a unit ID) must be given.
    bool needsUnit;
    Route (*answer)(const PageRequest& request);
};

// The page files are read once: the resources never change while the program runs.
const std::string& resource(const char* name)
{
    // The lambda runs on the first call only, and the language makes that first run thread-safe.
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> loaded;
        for (const char* file : {"display.html", "display.css", "display.js"}) {
            QFile resourceFile(QStringLiteral(":/browser/") + QLatin1String(file));
            if (resourceFile.open(QIODevice::ReadOnly))
                loaded[file] = resourceFile.readAll().toStdString();
        }
        return loaded;
    }();
    // The function returns a reference, so the empty text for a name that was not loaded has to
    // outlive the call as well.
    static const std::string missing;
    const auto found = files.find(name);
    return found != files.end() ? found->second : missing;
}

// Both kinds of answer start here, the texts through reply() and the picture files directly from
// graphic(), so a header field added here reaches both.
ReplyHeader header(http::status status, const char* contentType)
{
    // nosniff and no-store come with every answer of the service.
    ReplyHeader answer{status, contentType};
    answer.namedFields.emplace_back("Referrer-Policy", "no-referrer");
    return answer;
}

HttpReply reply(http::status status, const char* contentType, std::string body)
{
    return {header(status, contentType), std::move(body)};
}

HttpReply badRequest(const QString& why)
{
    return reply(http::status::bad_request, TextType, (why + QLatin1Char('\n')).toStdString());
}

QString decoded(std::string_view text)
{
    QByteArray bytes(text.data(), qsizetype(text.size()));
    // This must come before the percent-decoding, or an encoded plus would turn into a space too:
    // "a+b%2Bc" becomes "a b+c".
    bytes.replace('+', ' '); // as browsers send spaces in forms
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

// The query's parameters; nothing when one repeats or is not among `allowed`.
std::optional<Query> parseQuery(std::string_view query, const std::vector<std::string_view>& allowed, QString& why)
{
    Query values;
    while (!query.empty()) {
        // Each pass cuts one pair off the front. For "unit=A&theme=dark" the first pass takes
        // "unit=A" and leaves "theme=dark"; the second finds no "&", takes the rest and leaves
        // nothing, which ends the loop. Empty pairs, as in "a=1&&b=2", are skipped.
        const std::size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (pair.empty())
            continue;
        const std::size_t equals = pair.find('=');
        // Names are decoded before they are compared, so "%75nit" is the same parameter as "unit",
        // both for the allowed list and for the check for repeats. The comparison is
        // case-sensitive.
        const QString name = decoded(pair.substr(0, equals));
        const QString value = equals == std::string_view::npos ? QString() : decoded(pair.substr(equals + 1));
        if (std::none_of(allowed.begin(), allowed.end(), [&](std::string_view known) {
                return name == QLatin1String(known.data(), qsizetype(known.size()));
            })) {
            // The name is the caller's own text and may be of any length, so the message repeats
            // at most 40 characters of it. The message below needs no cut, because a name that
            // gets there is on the allowed list.
            why = QStringLiteral("Unknown parameter \"%1\".").arg(name.left(40));
            return std::nullopt;
        }
        // emplace() leaves an existing entry alone and reports false, which is how a repeated name
        // shows.
        if (!values.emplace(name, value).second) {
            why = QStringLiteral("The parameter \"%1\" is given twice.").arg(name);
            return std::nullopt;
        }
    }
    return values;
}

// Checks the values the pages know; empty when all are good, else why not.
QString checkValues(const Query& query, bool needsUnit)
{
    // Only the unit can be compulsory. The other values are checked when present, and a parameter
    // given without a value counts as present: "theme" alone is refused because its empty value is
    // neither word.
    const auto unit = query.find(QStringLiteral("unit"));
    if (needsUnit && unit == query.end())
        return QStringLiteral("The parameter \"unit\" (the unit ID) is missing.");
    if (unit != query.end() && !UnitIdRule::isValid(unit->second))
        return UnitIdRule::refusal();
    if (const auto interval = query.find(QStringLiteral("interval")); interval != query.end()) {
        bool ok = false;
        const int seconds = interval->second.toInt(&ok);
        // The length limit keeps out padded numbers such as "060", which toInt() would read as 60.
        // It fits a MaxInterval of at most two digits and has to grow with it.
        if (!ok || interval->second.size() > 2 || seconds < BrowserUnitRoutes::MinInterval
            || seconds > BrowserUnitRoutes::MaxInterval)
            return QStringLiteral("The interval must be a whole number of seconds from %1 to %2.")
                .arg(BrowserUnitRoutes::MinInterval)
                .arg(BrowserUnitRoutes::MaxInterval);
    }
    if (const auto theme = query.find(QStringLiteral("theme")); theme != query.end())
        if (theme->second != QLatin1String("dark") && theme->second != QLatin1String("light"))
            return QStringLiteral("The theme must be \"dark\" or \"light\".");
    if (const auto preview = query.find(QStringLiteral("preview")); preview != query.end())
        if (preview->second != QLatin1String("0") && preview->second != QLatin1String("1"))
            return QStringLiteral("preview must be 0 or 1.");
    return {};
}

Route displayPage(const PageRequest&)
{
    // Several rows share this function and get the same document, whatever the path and query. The
    // policy goes on the HTML answer alone, since browsers apply it to a document and what that
    // document loads.
    HttpReply answer = reply(http::status::ok, "text/html; charset=utf-8", resource("display.html"));
    answer.header.namedFields.emplace_back("Content-Security-Policy", PagePolicy);
    return answer;
}

Route displayStyle(const PageRequest&)
{
    return reply(http::status::ok, "text/css; charset=utf-8", resource("display.css"));
}

Route displayScript(const PageRequest&)
{
    return reply(http::status::ok, "text/javascript; charset=utf-8", resource("display.js"));
}

Route unitsHealth(const PageRequest& request)
{
    // The health store can be dereferenced without a test because answer() gives up early when
    // there is none.
    return reply(http::status::ok, "application/json",
                 QJsonDocument(unitHealthReport(*request.config.health)).toJson(QJsonDocument::Compact).toStdString());
}

Route unitScreen(const PageRequest& request)
{
    // at() throws when the key is absent. The /screen row has needsUnit set, so checkValues() has
    // already refused a request without a unit.
    const QByteArray screen =
        XmlRpcWriter::response(request.config.health->screenOf(request.query.at(QStringLiteral("unit"))));
    return reply(http::status::ok, "text/xml; charset=utf-8", screen.toStdString());
}

Route graphic(const PageRequest& request)
{
    // The rest of the path is still percent-encoded here, unlike the query values, which
    // parseQuery() has decoded.
    const std::optional<GraphicsFile::Picture> picture =
        GraphicsFile::find(request.config.graphicsFolder, decoded(request.rest));
    if (!picture)
        return reply(http::status::not_found, TextType, "There is no such picture in the graphics folder.\n");
    // The answer carries the picture's path and size; its contents are not read here.
    return FileReply{header(http::status::ok, picture->contentType.constData()), picture->path, picture->size};
}

const Page* pageAt(std::string_view path)
{
    // Path, the parameters it takes, whether it needs a unit, how it answers.
    static const std::vector<Page> pages{
        {"/display", true, {"unit", "interval", "theme"}, true, displayPage},
        {"/overlay", true, {"unit", "interval", "preview"}, true, displayPage},
        {"/preview", true, {"unit", "theme"}, true, displayPage},
        {"/wall", true, {"theme"}, false, displayPage},
        {"/display.css", true, {}, false, displayStyle},
        {"/display.js", true, {}, false, displayScript},
        {"/status.json", true, {}, false, unitsHealth},
        {"/screen", true, {"unit", "theme"}, true, unitScreen},
        {"/graphics/", false, {}, false, graphic},
    };
    for (const Page& page : pages) {
        // A row ending in "/" matches by prefix, the others only exactly: "/graphics/a.png" and
        // "/graphics/" reach the last row, while "/graphics" and "/display/" match nothing. The
        // first match wins, so a prefix row has to stand after any exact row below its path.
        if (page.path.ends_with('/') ? path.starts_with(page.path) : path == page.path)
            return &page;
    }
    return nullptr;
}

} // namespace

std::optional<UnitRequestRouter::Route> BrowserUnitRoutes::answer(std::string_view path,
                                                                  const UnitRequestRouter::Request& request,
                                                                  const DisplayUnitServiceConfig& config)
{
    if (config.health == nullptr)
        return std::nullopt;
    const Page* page = pageAt(path);
    if (page == nullptr)
        return std::nullopt;
    // HEAD takes the same way as GET from here on, and the row function is not told which it was,
    // so it builds the full answer for both.
    if (request.method() != http::verb::get && request.method() != http::verb::head) {
        HttpReply refused = reply(http::status::method_not_allowed, TextType, "This page answers GET requests only.\n");
        // HTTP requires a 405 answer to name the methods that are allowed.
        refused.header.fields.emplace_back(http::field::allow, "GET, HEAD");
        return refused;
    }
    Query query;
    if (page->readsQuery) {
        const std::string_view target(request.target().data(), request.target().size());
        const std::size_t mark = target.find('?');
        const std::string_view queryText =
            mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
        QString why;
        std::optional<Query> parsed = parseQuery(queryText, page->parameters, why);
        if (!parsed)
            return badRequest(why);
        // The same string now takes the verdict on the values; parseQuery() fills it only when it
        // fails.
        why = checkValues(*parsed, page->needsUnit);
        if (!why.isEmpty())
            return badRequest(why);
        query = std::move(*parsed);
    }
    // An exact row gets an empty rest, a prefix row what follows its own path: "/graphics/a.png"
    // gives "a.png".
    return page->answer({path.substr(page->path.ends_with('/') ? page->path.size() : path.size()), query, config});
}

} // namespace lumivane
