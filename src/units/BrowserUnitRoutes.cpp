#include "units/BrowserUnitRoutes.h"

#include "units/DisplayUnitServiceConfig.h"
#include "units/GraphicsFile.h"
#include "units/LiveDocumentReply.h"
#include "units/LiveDocumentStore.h"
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
    std::string_view rest; // the path after a prefix row's path; empty for the others
    const Query& query;
    const DisplayUnitServiceConfig& config;
    const UnitRequestRouter::Request& http;
};

// One row of the table.
struct Page {
    // The path; a path that ends in "/" is a prefix that takes every path under it.
    std::string_view path;
    Audience audience;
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
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> loaded;
        for (const char* file : {"display.html", "display.css", "display.js", "live.html", "live.css", "live.js"}) {
            QFile resourceFile(QStringLiteral(":/browser/") + QLatin1String(file));
            if (resourceFile.open(QIODevice::ReadOnly))
                loaded[file] = resourceFile.readAll().toStdString();
        }
        return loaded;
    }();
    static const std::string missing;
    const auto found = files.find(name);
    return found != files.end() ? found->second : missing;
}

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
    bytes.replace('+', ' '); // as browsers send spaces in forms
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

// The query's parameters; nothing when one repeats or is not among `allowed`.
std::optional<Query> parseQuery(std::string_view query, const std::vector<std::string_view>& allowed, QString& why)
{
    Query values;
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        if (pair.empty())
            continue;
        const std::size_t equals = pair.find('=');
        const QString name = decoded(pair.substr(0, equals));
        const QString value = equals == std::string_view::npos ? QString() : decoded(pair.substr(equals + 1));
        if (std::none_of(allowed.begin(), allowed.end(), [&](std::string_view known) {
                return name == QLatin1String(known.data(), qsizetype(known.size()));
            })) {
            why = QStringLiteral("Unknown parameter \"%1\".").arg(name.left(40));
            return std::nullopt;
        }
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
    const auto unit = query.find(QStringLiteral("unit"));
    if (needsUnit && unit == query.end())
        return QStringLiteral("The parameter \"unit\" (the unit ID) is missing.");
    if (unit != query.end() && !UnitIdRule::isValid(unit->second))
        return UnitIdRule::refusal();
    if (const auto interval = query.find(QStringLiteral("interval")); interval != query.end()) {
        bool ok = false;
        const int seconds = interval->second.toInt(&ok);
        if (!ok || interval->second.size() > 2 || seconds < BrowserUnitRoutes::MinInterval
            || seconds > BrowserUnitRoutes::MaxInterval)
            return QStringLiteral("The interval must be a whole number of seconds from %1 to %2.")
                .arg(BrowserUnitRoutes::MinInterval)
                .arg(BrowserUnitRoutes::MaxInterval);
    }
    if (const auto theme = query.find(QStringLiteral("theme")); theme != query.end())
        if (theme->second != QLatin1String("dark") && theme->second != QLatin1String("light"))
            return QStringLiteral("The theme must be \"dark\" or \"light\".");
    for (const QString& flag : {QStringLiteral("preview"), QStringLiteral("qr")})
        if (const auto value = query.find(flag); value != query.end())
            if (value->second != QLatin1String("0") && value->second != QLatin1String("1"))
                return QStringLiteral("%1 must be 0 or 1.").arg(flag);
    return {};
}

HttpReply htmlPage(const char* name)
{
    HttpReply answer = reply(http::status::ok, "text/html; charset=utf-8", resource(name));
    answer.header.namedFields.emplace_back("Content-Security-Policy", PagePolicy);
    return answer;
}

Route displayPage(const PageRequest&)
{
    return htmlPage("display.html");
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
    return reply(http::status::ok, "application/json",
                 QJsonDocument(unitHealthReport(*request.config.health)).toJson(QJsonDocument::Compact).toStdString());
}

Route unitScreen(const PageRequest& request)
{
    const QByteArray screen =
        XmlRpcWriter::response(request.config.health->screenOf(request.query.at(QStringLiteral("unit"))));
    return reply(http::status::ok, "text/xml; charset=utf-8", screen.toStdString());
}

Route graphic(const PageRequest& request)
{
    const std::optional<GraphicsFile::Picture> picture =
        GraphicsFile::find(request.config.graphicsFolder, decoded(request.rest));
    if (!picture)
        return reply(http::status::not_found, TextType, "There is no such picture in the graphics folder.\n");
    return FileReply{header(http::status::ok, picture->contentType.constData()), picture->path, picture->size};
}

// The spectators' pages are the same for everyone: any cache may keep them a while.
HttpReply forEveryone(HttpReply answer)
{
    answer.header.fields.emplace_back(http::field::cache_control, "public, max-age=60");
    return answer;
}

std::optional<HttpReply> switchedOff(const DisplayUnitServiceConfig& config)
{
    if (config.livePage && config.liveDocument != nullptr)
        return std::nullopt;
    return reply(http::status::not_found, TextType,
                 "The spectators' page is switched off on this PC (setting LivePage).\n");
}

Route livePage(const PageRequest& request)
{
    if (auto off = switchedOff(request.config))
        return *off;
    return forEveryone(htmlPage("live.html"));
}

Route liveStyle(const PageRequest& request)
{
    if (auto off = switchedOff(request.config))
        return *off;
    return forEveryone(reply(http::status::ok, "text/css; charset=utf-8", resource("live.css")));
}

Route liveScript(const PageRequest& request)
{
    if (auto off = switchedOff(request.config))
        return *off;
    return forEveryone(reply(http::status::ok, "text/javascript; charset=utf-8", resource("live.js")));
}

Route liveDocument(const PageRequest& request)
{
    if (auto off = switchedOff(request.config))
        return *off;
    const std::shared_ptr<const LiveDocumentStore::Document> document = request.config.liveDocument->current();
    HttpReply answer = LiveDocumentReply::answer(document.get(), request.http);
    answer.header.namedFields.emplace_back("Referrer-Policy", "no-referrer");
    return answer;
}

Route spectatorQr(const PageRequest& request)
{
    if (auto off = switchedOff(request.config))
        return *off;
    const QByteArray code = request.config.liveDocument->addressCode();
    if (code.isEmpty())
        return reply(http::status::not_found, TextType, "This PC has no address for the spectators' page.\n");
    HttpReply answer = reply(http::status::ok, "image/svg+xml", code.toStdString());
    answer.header.namedFields.emplace_back("Content-Security-Policy", "default-src 'none'");
    return answer;
}

const Page* pageAt(std::string_view path)
{
    // Path, whom it serves, the parameters it takes, whether it needs a unit, how it answers.
    constexpr Audience Units = Audience::Units;
    constexpr Audience Spectators = Audience::Spectators;
    static const std::vector<Page> pages{
        {"/display", Units, true, {"unit", "interval", "theme", "qr"}, true, displayPage},
        {"/overlay", Units, true, {"unit", "interval", "preview"}, true, displayPage},
        {"/preview", Units, true, {"unit", "theme"}, true, displayPage},
        {"/wall", Units, true, {"theme"}, false, displayPage},
        {"/display.css", Units, true, {}, false, displayStyle},
        {"/display.js", Units, true, {}, false, displayScript},
        {"/status.json", Units, true, {}, false, unitsHealth},
        {"/screen", Units, true, {"unit", "theme"}, true, unitScreen},
        {"/graphics/", Units, false, {}, false, graphic},
        {"/qr.svg", Units, true, {}, false, spectatorQr},
        {"/live", Spectators, true, {"theme"}, false, livePage},
        {"/live.css", Spectators, true, {}, false, liveStyle},
        {"/live.js", Spectators, true, {}, false, liveScript},
        {"/live.json", Spectators, true, {}, false, liveDocument},
    };
    for (const Page& page : pages) {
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
    if (request.method() != http::verb::get && request.method() != http::verb::head) {
        HttpReply refused = reply(http::status::method_not_allowed, TextType, "This page answers GET requests only.\n");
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
        why = checkValues(*parsed, page->needsUnit);
        if (!why.isEmpty())
            return badRequest(why);
        query = std::move(*parsed);
    }
    return page->answer(
        {path.substr(page->path.ends_with('/') ? page->path.size() : path.size()), query, config, request});
}

Audience BrowserUnitRoutes::audienceOf(std::string_view path)
{
    const Page* page = pageAt(path);
    return page != nullptr ? page->audience : Audience::Units;
}

} // namespace lumivane
