#include "units/UnitRequestRouter.h"

#include "units/BrowserUnitRoutes.h"
#include "units/UnitIdRule.h"
#include "units/XmlRpcReader.h"
#include "units/XmlRpcWriter.h"

#include <boost/beast/core/string.hpp>

namespace lumivane {

namespace http = boost::beast::http;

namespace {

constexpr std::string_view RemoteFunctionPath = "/kestrova";
constexpr QLatin1String CheckMethod("check");
constexpr int UnknownMethodFault = -32601;
constexpr int InvalidParameterFault = -32602;
constexpr const char* XmlType = "text/xml; charset=utf-8";
constexpr const char* TextType = "text/plain; charset=utf-8";
constexpr boost::beast::string_view CallType = "text/xml";

HttpReply answer(http::status status, const char* contentType, std::string body)
{
    return {{status, contentType}, std::move(body)};
}

// An XML-RPC call comes as text/xml (some clients add a charset). A browser sends a page's
// form or a no-cors fetch of another site only as text/plain, a form type or no type at
// all, so refusing those keeps such pages from taking a unit's commands.
bool isXmlRpcCall(const UnitRequestRouter::Request& request)
{
    const auto type = request.find(http::field::content_type);
    if (type == request.end())
        return false;
    boost::beast::string_view media = type->value();
    media = media.substr(0, media.find(';'));
    while (!media.empty() && (media.back() == ' ' || media.back() == '\t'))
        media.remove_suffix(1);
    return boost::beast::iequals(media, CallType);
}

// A browser names the page a call comes from in Origin. The browser display unit's page
// is served here, so its calls name the host they are sent to; any other origin, "null"
// included, is a page of another site. Units that are programs send no Origin.
bool isFromAnotherSite(const UnitRequestRouter::Request& request)
{
    const auto origin = request.find(http::field::origin);
    if (origin == request.end())
        return false;
    const auto host = request.find(http::field::host);
    return host == request.end()
           || !boost::beast::iequals(origin->value(),
                                     "http://" + std::string(host->value().data(), host->value().size()));
}

} // namespace

UnitRequestRouter::Route UnitRequestRouter::route(const Request& request)
{
    const std::string_view target(request.target().data(), request.target().size());
    const std::string_view path = target.substr(0, target.find('?'));
    if (path == RemoteFunctionPath)
        return remoteFunction(request);
    if (std::optional<Route> page = BrowserUnitRoutes::answer(path, request, m_config))
        return std::move(*page);
    return answer(http::status::not_found, TextType,
                  "There is nothing at this address; display units call /kestrova.\n");
}

UnitRequestRouter::Route UnitRequestRouter::remoteFunction(const Request& request)
{
    if (request.method() != http::verb::post) {
        HttpReply refused =
            answer(http::status::method_not_allowed, TextType, "/kestrova answers POST requests only.\n");
        refused.header.fields.emplace_back(http::field::allow, "POST");
        return refused;
    }
    if (isFromAnotherSite(request))
        return answer(http::status::forbidden, TextType,
                      "/kestrova answers display units and Lumivane's own pages, not pages of another site.\n");
    if (!isXmlRpcCall(request))
        return answer(http::status::unsupported_media_type, TextType,
                      "/kestrova takes XML-RPC calls: the request's Content-Type must be text/xml.\n");
    const std::string& body = request.body();
    const QByteArray bodyBytes = QByteArray::fromRawData(body.data(), qsizetype(body.size()));
    if (const auto known = m_checkCalls.constFind(bodyBytes); known != m_checkCalls.cend())
        return CheckCall{known.value()};
    XmlRpcCall call;
    try {
        call = XmlRpcReader::readCall(bodyBytes);
    } catch (const XmlRpcError& error) {
        return answer(http::status::bad_request, TextType,
                      std::string("The request is not a valid XML-RPC call: ") + error.what() + "\n");
    }
    if (call.methodName != CheckMethod) {
        const QString message =
            QStringLiteral("Unknown method \"%1\": this service offers \"check\" only.").arg(call.methodName.left(100));
        return xmlReply(XmlRpcWriter::fault(UnknownMethodFault, message));
    }
    const QString unitId = call.textParameter(QStringLiteral("ID"));
    // An empty ID is a call for nothing (it gets 1001 alone); any other must be a unit ID.
    if (!unitId.isEmpty() && !UnitIdRule::isValid(unitId))
        return xmlReply(XmlRpcWriter::fault(InvalidParameterFault, UnitIdRule::refusal()));
    if (body.size() <= MaxRememberedBody) {
        if (m_checkCalls.size() >= MaxRememberedCalls)
            m_checkCalls.clear();
        m_checkCalls.insert(QByteArray(body.data(), qsizetype(body.size())), unitId);
    }
    return CheckCall{unitId};
}

HttpReply UnitRequestRouter::xmlReply(const QByteArray& xml)
{
    return {{http::status::ok, XmlType}, std::string(xml.constData(), std::size_t(xml.size()))};
}

} // namespace lumivane
