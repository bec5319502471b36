#include "units/BrowserUnitRoutes.h"

#include "units/DisplayUnitServiceConfig.h"
#include "units/GraphicsFile.h"
#include "units/UnitHealthStore.h"
#include "units/UnitIdRule.h"
#include "units/XmlRpcWriter.h"

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <map>
#include <set>

namespace lumivane {

namespace http = boost::beast::http;

namespace {

constexpr const char* TextType = "text/plain; charset=utf-8";
// The pages load their own script, style, pictures and frames and nothing else.
constexpr const char* PagePolicy = "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
                                   "connect-src 'self'; frame-src 'self'; frame-ancestors 'self'; base-uri 'none'; "
                                   "form-action 'none'";
constexpr std::string_view GraphicsPrefix = "/graphics/";

using Query = std::map<QString, QString>;

// The page files are read once: the resources never change while the program runs.
const std::string& resource(const char* name)
{
    static const std::map<std::string, std::string> files = [] {
        std::map<std::string, std::string> loaded;
        for (const char* file : {"display.html", "display.css", "display.js"}) {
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

HttpReply reply(http::status status, const char* contentType, std::string body)
{
    // nosniff and no-store come with every answer of the service.
    HttpReply answer{status, contentType, std::move(body), {}, {}};
    answer.namedFields.emplace_back("Referrer-Policy", "no-referrer");
    return answer;
}

HttpReply badRequest(const QString& why)
{
    return reply(http::status::bad_request, TextType, (why + QLatin1Char('\n')).toStdString());
}

HttpReply page()
{
    HttpReply answer = reply(http::status::ok, "text/html; charset=utf-8", resource("display.html"));
    answer.namedFields.emplace_back("Content-Security-Policy", PagePolicy);
    return answer;
}

QString decoded(std::string_view text)
{
    QByteArray bytes(text.data(), qsizetype(text.size()));
    bytes.replace('+', ' '); // as browsers send spaces in forms
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

// The query's parameters; nothing when one repeats or is not among `allowed`.
std::optional<Query> parseQuery(std::string_view query, const std::set<QString>& allowed, QString& why)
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
        if (!allowed.contains(name)) {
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
    if (const auto preview = query.find(QStringLiteral("preview")); preview != query.end())
        if (preview->second != QLatin1String("0") && preview->second != QLatin1String("1"))
            return QStringLiteral("preview must be 0 or 1.");
    return {};
}

std::string statusJson(const UnitHealthStore& health)
{
    QJsonArray units;
    for (const UnitHealthStore::Unit& unit : health.units())
        units.append(
            QJsonObject{{QStringLiteral("unit"), unit.unitId},
                        {QStringLiteral("address"), unit.address},
                        {QStringLiteral("secondsSinceLastPoll"), double(unit.sinceLastPollMs) / 1000.0},
                        {QStringLiteral("intervalSeconds"), double(unit.intervalMs) / 1000.0},
                        {QStringLiteral("state"), UnitHealthStore::stateName(unit.state)},
                        {QStringLiteral("alsoPollingFrom"), QJsonArray::fromStringList(unit.alsoPollingFrom)}});
    return QJsonDocument(QJsonObject{{QStringLiteral("units"), units}}).toJson(QJsonDocument::Compact).toStdString();
}

std::optional<HttpReply> graphic(std::string_view name, const DisplayUnitServiceConfig& config)
{
    const std::optional<GraphicsFile::Picture> picture = GraphicsFile::find(config.graphicsFolder, decoded(name));
    if (!picture)
        return reply(http::status::not_found, TextType, "There is no such picture in the graphics folder.\n");
    HttpReply answer = reply(http::status::ok, picture->contentType.constData(), {});
    answer.file = ReplyFile{picture->path, picture->size};
    return answer;
}

} // namespace

std::optional<HttpReply> BrowserUnitRoutes::answer(std::string_view path, const UnitRequestRouter::Request& request,
                                                   const DisplayUnitServiceConfig& config)
{
    if (config.health == nullptr)
        return std::nullopt;
    const bool isPage = path == "/display" || path == "/overlay" || path == "/preview" || path == "/wall";
    const bool isData = path == "/status.json" || path == "/screen";
    const bool isFile = path == "/display.css" || path == "/display.js";
    const bool isGraphic = path.starts_with(GraphicsPrefix);
    if (!isPage && !isData && !isFile && !isGraphic)
        return std::nullopt;
    if (request.method() != http::verb::get && request.method() != http::verb::head) {
        HttpReply refused = reply(http::status::method_not_allowed, TextType, "This page answers GET requests only.\n");
        refused.fields.emplace_back(http::field::allow, "GET, HEAD");
        return refused;
    }
    if (isGraphic)
        return graphic(path.substr(GraphicsPrefix.size()), config);

    const std::string_view target(request.target().data(), request.target().size());
    const std::size_t mark = target.find('?');
    const std::string_view queryText = mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
    std::set<QString> allowed;
    if (path == "/display")
        allowed = {QStringLiteral("unit"), QStringLiteral("interval"), QStringLiteral("theme")};
    else if (path == "/overlay")
        allowed = {QStringLiteral("unit"), QStringLiteral("interval"), QStringLiteral("preview")};
    else if (path == "/preview" || path == "/screen")
        allowed = {QStringLiteral("unit"), QStringLiteral("theme")};
    else if (path == "/wall")
        allowed = {QStringLiteral("theme")};
    QString why;
    const std::optional<Query> query = parseQuery(queryText, allowed, why);
    if (!query)
        return badRequest(why);
    why = checkValues(*query, path != "/wall" && path != "/status.json" && !isFile);
    if (!why.isEmpty())
        return badRequest(why);

    if (isPage)
        return page();
    if (path == "/display.css")
        return reply(http::status::ok, "text/css; charset=utf-8", resource("display.css"));
    if (path == "/display.js")
        return reply(http::status::ok, "text/javascript; charset=utf-8", resource("display.js"));
    if (path == "/status.json")
        return reply(http::status::ok, "application/json", statusJson(*config.health));
    const QByteArray screen = XmlRpcWriter::response(config.health->screenOf(query->at(QStringLiteral("unit"))));
    return reply(http::status::ok, "text/xml; charset=utf-8", screen.toStdString());
}

} // namespace lumivane
