#pragma once

#include "units/UnitRequestRouter.h"
#include "units/XmlRpcMessage.h"

#include <QString>
#include <array>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <memory>
#include <optional>

namespace lumivane {

class HttpListener;

// One display-unit connection: reads requests one at a time (each within the idle
// timeout, each with a fresh parser and body limit), answers what the router answers at
// once, hands "check" to the listener and writes its reply. Answers are written a piece
// at a time, each piece within the idle timeout, and a file goes out in pieces read from
// disk as the connection takes them: what waits to be sent stays small, however large the
// picture or slow the reader. Lives as long as an operation of its own is pending or the
// listener holds it; reports itself closed when it goes.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(boost::asio::ip::tcp::socket socket, quint64 connection, QString address, HttpListener& listener);
    ~HttpSession();

    quint64 connection() const { return m_connection; }

    void start();
    void answer(HttpReply reply);
    void close();

private:
    using Request = UnitRequestRouter::Request;

    using Header = boost::beast::http::response_header<>;
    template <class Body>
    struct Outgoing;

    void read();
    void onRead(const boost::system::error_code& error);
    void handle(const Request& request);
    Header headerOf(const ReplyHeader& reply) const;
    void respond(HttpReply reply, bool closeAfter);
    void respondWithFile(const FileReply& reply);
    template <class Body>
    void send(boost::beast::http::response<Body>&& response);
    template <class Body>
    void writeSome(std::shared_ptr<Outgoing<Body>> outgoing);
    void onWritten(const boost::system::error_code& error, bool lastResponse);
    void lingerThenClose();
    void discard();

    boost::beast::tcp_stream m_stream;
    boost::beast::flat_buffer m_buffer;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> m_parser;
    std::array<char, 4096> m_discard{};
    std::size_t m_discarded = 0;
    quint64 m_connection;
    QString m_address;
    HttpListener& m_listener;
    unsigned m_version = 11;
    bool m_keepAlive = true;
    bool m_answersHead = false; // the request being answered is a HEAD: headers only
};

} // namespace lumivane
