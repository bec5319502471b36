#include "units/UnitRequestRouter.h"

#include "units/BrowserUnitRoutes.h"
#include "units/XmlRpcReader.h"
#include "units/XmlRpcWriter.h"

namespace lumivane {

namespace http = boost::beast::http;

namespace {

constexpr std::string_view RemoteFunctionPath = "/kestrova";
constexpr QLatin1String CheckMethod("check");
constexpr int UnknownMethodFault = -32601;
constexpr const char* XmlType = "text/xml; charset=utf-8";
constexpr const char* TextType = "text/plain; charset=utf-8";

UnitRequestRouter::Route answer(http::status status, const char* contentType, std::string body)
{
    UnitRequestRouter::Route route;
    route.reply.status = status;
    route.reply.contentType = contentType;
    route.reply.body = std::move(body);
    return route;
}

} // namespace

UnitRequestRouter::Route UnitRequestRouter::route(const Request& request)
{
    const std::string_view target(request.target().data(), request.target().size());
    const std::string_view path = target.substr(0, target.find('?'));
    if (path != RemoteFunctionPath) {
        if (std::optional<HttpReply> page = BrowserUnitRoutes::answer(path, request, m_config)) {
            Route route;
            route.reply = std::move(*page);
            return route;
        }
        return answer(http::status::not_found, TextType,
                      "There is nothing at this address; display units call /kestrova.\n");
    }
    if (request.method() != http::verb::post) {
        Route route = answer(http::status::method_not_allowed, TextType, "/kestrova answers POST requests only.\n");
        route.reply.fields.emplace_back(http::field::allow, "POST");
        return route;
    }
    const std::string& body = request.body();
    const QByteArray bodyBytes = QByteArray::fromRawData(body.data(), qsizetype(body.size()));
    if (const auto known = m_checkCalls.constFind(bodyBytes); known != m_checkCalls.cend()) {
        Route route;
        route.isCheck = true;
        route.unitId = known.value();
        return route;
    }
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
        Route route;
        route.reply = xmlReply(XmlRpcWriter::fault(UnknownMethodFault, message));
        return route;
    }
    Route route;
    route.isCheck = true;
    route.unitId = call.textParameter(QStringLiteral("ID"));
    if (body.size() <= MaxRememberedBody) {
        if (m_checkCalls.size() >= MaxRememberedCalls)
            m_checkCalls.clear();
        m_checkCalls.insert(QByteArray(body.data(), qsizetype(body.size())), route.unitId);
    }
    return route;
}

HttpReply UnitRequestRouter::xmlReply(const QByteArray& xml)
{
    return {http::status::ok, XmlType, std::string(xml.constData(), std::size_t(xml.size())), {}};
}

} // namespace lumivane
