#include "units/HttpSession.h"

#include "units/HttpListener.h"

#include <algorithm>
#include <boost/asio/dispatch.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

namespace lumivane {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

namespace {

constexpr const char* TextType = "text/plain; charset=utf-8";
// Room for a full header (the parser's own limit is 8 KiB) plus what arrives with it;
// the body goes through it in pieces.
constexpr std::size_t ReadBufferLimit = 16 * 1024;
constexpr std::chrono::milliseconds LingerTime{2000};
constexpr std::size_t MaxDiscarded = 1024 * 1024;

bool isParseError(const boost::system::error_code& error)
{
    return error.category() == http::make_error_code(http::error::bad_method).category()
           && error != http::error::end_of_stream && error != http::error::partial_message;
}

} // namespace

HttpSession::HttpSession(asio::ip::tcp::socket socket, quint64 connection, QString address, HttpListener& listener)
    : m_stream(std::move(socket)), m_buffer(ReadBufferLimit), m_connection(connection), m_address(std::move(address)),
      m_listener(listener)
{
}

HttpSession::~HttpSession()
{
    m_listener.sessionClosed(m_connection, m_address);
}

void HttpSession::start()
{
    asio::dispatch(m_stream.get_executor(), [self = shared_from_this()] { self->read(); });
}

void HttpSession::close()
{
    m_stream.close();
}

void HttpSession::read()
{
    m_answersHead = false;
    m_parser.emplace();
    m_parser->body_limit(m_listener.config().maxBodyBytes);
    // The whole request must arrive within the timeout: a unit that connects and sends
    // nothing, or a byte now and then, is closed like an idle one.
    m_stream.expires_after(m_listener.config().idleTimeout);
    http::async_read(
        m_stream, m_buffer, *m_parser,
        [self = shared_from_this()](const boost::system::error_code& error, std::size_t) { self->onRead(error); });
}

void HttpSession::onRead(const boost::system::error_code& error)
{
    if (error == http::error::body_limit) {
        respond({http::status::payload_too_large,
                 TextType,
                 "The request body is larger than " + std::to_string(m_listener.config().maxBodyBytes) + " bytes.\n",
                 {}},
                true);
        return;
    }
    if (isParseError(error)) {
        respond({http::status::bad_request, TextType, "The request is not valid HTTP: " + error.message() + "\n", {}},
                true);
        return;
    }
    if (error) {
        // Closed by the unit, idle too long, or reset: nothing to answer.
        m_stream.close();
        return;
    }
    handle(m_parser->get());
}

void HttpSession::handle(const Request& request)
{
    m_version = request.version();
    m_keepAlive = request.keep_alive();
    m_answersHead = request.method() == http::verb::head;
    m_listener.requestRead(m_connection);
    UnitRequestRouter::Route route = m_listener.router().route(request);
    if (route.isCheck)
        m_listener.waitForCheck(shared_from_this(), m_address, route.unitId);
    else
        respond(std::move(route.reply), false);
}

void HttpSession::answer(HttpReply reply)
{
    respond(std::move(reply), false);
}

void HttpSession::respond(HttpReply reply, bool closeAfter)
{
    m_response.result(reply.status);
    m_response.version(m_version);
    m_response.set(http::field::server, "Lumivane");
    m_response.set(http::field::content_type, reply.contentType);
    // Every answer is for the caller alone and now only: a browser on the venue network
    // neither guesses another type from its bytes nor keeps a copy of it.
    m_response.set("X-Content-Type-Options", "nosniff");
    m_response.set(http::field::cache_control, "no-store");
    for (const auto& [field, value] : reply.fields)
        m_response.set(field, value);
    for (const auto& [name, value] : reply.namedFields)
        m_response.set(name, value);
    m_response.body() = std::move(reply.body);
    m_response.keep_alive(m_keepAlive && !closeAfter);
    m_response.prepare_payload();
    // A client that sent HEAD reads no body, whatever Content-Length says (it tells the
    // length the answer would have had): bytes after the header would be taken for the
    // start of the next response on the connection.
    if (m_answersHead)
        m_response.body().clear();
    m_stream.expires_after(m_listener.config().idleTimeout);
    http::async_write(
        m_stream, m_response,
        [self = shared_from_this()](const boost::system::error_code& error, std::size_t) { self->onWritten(error); });
}

void HttpSession::onWritten(const boost::system::error_code& error)
{
    const bool lastResponse = m_response.need_eof();
    m_response = {};
    m_listener.responseWritten(m_connection);
    if (error) {
        m_stream.close();
        return;
    }
    if (lastResponse) {
        lingerThenClose();
        return;
    }
    read();
}

void HttpSession::lingerThenClose()
{
    // Closing with unread request bytes would reset the connection and could destroy the
    // error response before the unit reads it: stop sending, read what is still coming
    // for a short while, then close.
    boost::system::error_code ignored;
    m_stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    m_stream.expires_after(std::min<std::chrono::milliseconds>(LingerTime, m_listener.config().idleTimeout));
    m_discarded = 0;
    discard();
}

void HttpSession::discard()
{
    m_stream.async_read_some(asio::buffer(m_discard),
                             [self = shared_from_this()](const boost::system::error_code& error, std::size_t size) {
                                 self->m_discarded += size;
                                 if (error || self->m_discarded > MaxDiscarded)
                                     self->m_stream.close();
                                 else
                                     self->discard();
                             });
}

} // namespace lumivane
