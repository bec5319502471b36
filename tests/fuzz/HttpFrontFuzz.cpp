// The HTTP front as a byte stream: request lines, headers, chunked and sized bodies and
// pipelined requests go through the parser the sessions use (a fresh one per request, the
// same limits) and the router that dispatches them (the units' calls and the browser
// pages); a "check" gets its reply written the way the listener writes it.
#include "core/MonotonicClock.h"
#include "units/DisplayUnitServiceConfig.h"
#include "units/UnitHealthStore.h"
#include "units/UnitRequestRouter.h"
#include "units/XmlReplyCache.h"

#include <boost/asio/buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstddef>
#include <cstdint>
#include <variant>

using namespace lumivane;
namespace http = boost::beast::http;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The browser pages are served only with a health store to read.
    static const SteadyClock clock;
    static const UnitHealthStore health(clock);
    DisplayUnitServiceConfig config;
    config.health = &health;
    // A folder that does not exist: picture names are checked, nothing is read from disk.
    config.graphicsFolder = QStringLiteral("/nonexistent/lumivane-fuzz-graphics");
    UnitRequestRouter router(config);
    XmlReplyCache replies;
    const char* next = reinterpret_cast<const char*>(data);
    std::size_t left = size;
    while (left > 0) {
        http::request_parser<http::string_body> parser;
        parser.body_limit(config.maxBodyBytes);
        boost::system::error_code error;
        while (left > 0 && !parser.is_done()) {
            const std::size_t used = parser.put(boost::asio::buffer(next, left), error);
            if (error == http::error::need_more && used == 0)
                return 0; // the stream ends inside a request: the session waits until it times out
            if (error && error != http::error::need_more)
                return 0; // answered with 400 or 413 and closed
            next += used;
            left -= used;
        }
        if (!parser.is_done())
            return 0;
        const UnitRequestRouter::Route route = router.route(parser.get());
        if (const auto* call = std::get_if<CheckCall>(&route)) {
            XmlRpcResponse reply;
            reply.result = XmlRpcValue::array();
            reply.result.append(call->unitId);
            replies.reply(reply);
        }
    }
    return 0;
}
