#include "units/HttpSession.h"

#include "units/HttpListener.h"
#include "units/SocketInheritance.h"

#include <QFile>
#include <algorithm>
#include <boost/asio/dispatch.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/file_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <type_traits>
#include <variant>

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
        respond({{http::status::payload_too_large, TextType},
                 "The request body is larger than " + std::to_string(m_listener.config().maxBodyBytes) + " bytes.\n"},
                true);
        return;
    }
    if (isParseError(error)) {
        respond({{http::status::bad_request, TextType}, "The request is not valid HTTP: " + error.message() + "\n"},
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
    std::visit(
        [this](auto&& route) {
            using Answer = std::decay_t<decltype(route)>;
            if constexpr (std::is_same_v<Answer, CheckCall>)
                m_listener.waitForCheck(shared_from_this(), m_address, route.unitId);
            else if constexpr (std::is_same_v<Answer, FileReply>)
                respondWithFile(std::move(route));
            else
                respond(std::move(route), false);
        },
        m_listener.router().route(request));
}

void HttpSession::answer(HttpReply reply)
{
    respond(std::move(reply), false);
}

// Kept alive by the write's handlers: the serializer reads the message as it goes.
template <class Body>
struct HttpSession::Outgoing {
    explicit Outgoing(http::response<Body>&& response) : message(std::move(response)) {}

    http::response<Body> message;
    http::response_serializer<Body> serializer{message};
};

HttpSession::Header HttpSession::headerOf(const ReplyHeader& reply) const
{
    Header header;
    header.result(reply.status);
    header.version(m_version);
    header.set(http::field::server, "Lumivane");
    header.set(http::field::content_type, reply.contentType);
    // Every answer is for the caller alone and now only: a browser on the venue network
    // neither guesses another type from its bytes nor keeps a copy of it.
    header.set("X-Content-Type-Options", "nosniff");
    header.set(http::field::cache_control, "no-store");
    for (const auto& [field, value] : reply.fields)
        header.set(field, value);
    for (const auto& [name, value] : reply.namedFields)
        header.set(name, value);
    return header;
}

void HttpSession::respond(HttpReply reply, bool closeAfter)
{
    http::response<http::string_body> response(headerOf(reply.header), std::move(reply.body));
    response.keep_alive(m_keepAlive && !closeAfter);
    response.prepare_payload();
    // A client that sent HEAD reads no body, whatever Content-Length says (it tells the
    // length the answer would have had): bytes after the header would be taken for the
    // start of the next response on the connection.
    if (m_answersHead)
        response.body().clear();
    send(std::move(response));
}

void HttpSession::respondWithFile(const FileReply& reply)
{
    if (m_answersHead) {
        http::response<http::empty_body> response(headerOf(reply.header));
        response.keep_alive(m_keepAlive);
        response.content_length(reply.size);
        send(std::move(response));
        return;
    }
    // Beast opens a file by its UTF-8 name on Windows, by the system's file name bytes elsewhere.
#ifdef Q_OS_WIN
    const QByteArray path = reply.path.toUtf8();
#else
    const QByteArray path = QFile::encodeName(reply.path);
#endif
    http::file_body::value_type body;
    boost::system::error_code error;
    body.open(path.constData(), beast::file_mode::scan, error);
    if (error) {
        respond({{http::status::not_found, TextType}, "The file is gone.\n"}, false);
        return;
    }
    SocketInheritance::closeOnExec(body.file());
    http::response<http::file_body> response(headerOf(reply.header), std::move(body));
    response.keep_alive(m_keepAlive);
    response.prepare_payload();
    send(std::move(response));
}

template <class Body>
void HttpSession::send(http::response<Body>&& response)
{
    writeSome(std::make_shared<Outgoing<Body>>(std::move(response)));
}

template <class Body>
void HttpSession::writeSome(std::shared_ptr<Outgoing<Body>> outgoing)
{
    // Each piece has the whole timeout: a browser on a slow network still gets a large
    // picture, a client that stops reading is closed.
    m_stream.expires_after(m_listener.config().idleTimeout);
    http::response_serializer<Body>& serializer = outgoing->serializer;
    http::async_write_some(m_stream, serializer,
                           [self = shared_from_this(), outgoing = std::move(outgoing)](
                               const boost::system::error_code& error, std::size_t) mutable {
                               if (!error && !outgoing->serializer.is_done())
                                   self->writeSome(std::move(outgoing));
                               else
                                   self->onWritten(error, outgoing->message.need_eof());
                           });
}

void HttpSession::onWritten(const boost::system::error_code& error, bool lastResponse)
{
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
