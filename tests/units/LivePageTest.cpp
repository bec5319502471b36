// The spectators' page on the service: /live.json served from the document in memory with
// its entity tag (304, HEAD, malformed If-None-Match), and the spectators' connections
// counted apart so that display units always get in.
#include "BrowserHarness.h"
#include "UnitTestSupport.h"

#include "units/LiveDocumentReply.h"
#include "units/LiveDocumentStore.h"

#include <QDateTime>
#include <boost/asio/buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;
namespace http = boost::beast::http;

namespace {

const QByteArray Document = R"({"version":1,"generator":"running","sessions":[]})";
// A fixed time in UTC, so the Last-Modified text can be compared letter by letter. Its day, minute
// and second have one digit each, which shows that the header pads them: 7 March, 14:05:09 becomes
// "07 Mar 2026 14:05:09".
const QDateTime Changed(QDate(2026, 3, 7), QTime(14, 5, 9), Qt::UTC);

// Builds the parsed request without a connection, so the reply can be tested on its own. The 11 is
// Beast's way of writing HTTP/1.1. insert() adds a field rather than replacing one of the same
// name, so a repeated field stays in the request twice.
UnitRequestRouter::Request getDocument(const std::vector<std::pair<http::field, std::string>>& fields = {})
{
    UnitRequestRouter::Request request(http::verb::get, "/live.json", 11);
    for (const auto& [field, value] : fields)
        request.insert(field, value);
    return request;
}

// The raw text for a real connection. Text passed in `fields` must end each field with its own
// CRLF: the last CRLF here is the empty line that ends the header, and without the field's own one
// the server would go on waiting for the rest.
std::string liveRequest(const std::string& method, const std::string& fields = {})
{
    return method + " /live.json HTTP/1.1\r\nHost: 127.0.0.1\r\n" + fields + "\r\n";
}

// Returns the first value under that name, or an empty string when the reply lacks it, so
// comparing with a non-empty text also fails on a missing field.
std::string field(const HttpReply& reply, http::field name)
{
    for (const auto& [field, value] : reply.header.fields)
        if (field == name)
            return value;
    return {};
}

} // namespace

// Calls the reply function directly with a held document and requests built in memory, so
// malformed header values reach it without an HTTP parser refusing them first.
TEST(LiveDocumentReply, AnswersFromTheDocumentWithItsTagAndNotModifiedWhenTheCallerHasIt)
{
    LiveDocumentStore store;
    store.publish(Document, Changed);
    // Held for the whole test because answer() gets a bare pointer taken from it below.
    const std::shared_ptr<const LiveDocumentStore::Document> document = store.current();
    ASSERT_NE(document, nullptr);
    const std::string tag = document->etag;
    // Two quotes and at least one character between them. It is an ASSERT because the table cuts
    // the tag with size() - 2 and size() - 1, which would wrap round on an empty tag.
    ASSERT_GE(tag.size(), 3u);
    EXPECT_EQ(tag.front(), '"');
    EXPECT_EQ(tag.back(), '"');

    // Each string in ifNoneMatch is sent as a header field of its own. A match may sit anywhere in
    // the list or in a later field, a weak mark W/ is ignored, and empty list items are skipped,
    // so 4000 commas before the tag still give a 304. A value that cannot be read as a tag is no
    // error: the caller simply gets the whole document with 200.
    const struct {
        const char* what;
        std::vector<std::string> ifNoneMatch; // one header field each
        bool notModified;
    } cases[] = {
        {"no If-None-Match", {}, false},
        {"its tag", {tag}, true},
        {"its tag, weak", {"W/" + tag}, true},
        {"among others", {"\"old\", " + tag + " ,\"older\""}, true},
        {"in a second field", {"\"old\"", tag}, true},
        {"any", {"*"}, true},
        {"another tag", {"\"old\""}, false},
        {"its tag without quotes", {tag.substr(1, tag.size() - 2)}, false},
        {"an unclosed quote", {tag.substr(0, tag.size() - 1)}, false},
        {"an empty value", {""}, false},
        {"only commas and spaces", {" , ,, "}, false},
        {"a lone quote", {"\""}, false},
        {"bytes of no tag", {std::string("\x01\xff\"\"", 4)}, false},
        {"a long list", {std::string(4000, ',') + tag}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new request for each case, since insert() would otherwise pile up the fields of the
        // earlier ones.
        UnitRequestRouter::Request request = getDocument();
        for (const std::string& value : c.ifNoneMatch)
            request.insert(http::field::if_none_match, value);
        const HttpReply reply = LiveDocumentReply::answer(document.get(), request);
        // The status and the body go together: 304 comes with an empty body, 200 with the exact
        // bytes that were published. The headers checked below are the same for both.
        EXPECT_EQ(reply.header.status, c.notModified ? http::status::not_modified : http::status::ok);
        EXPECT_EQ(reply.body, c.notModified ? std::string() : Document.toStdString());
        // A cache that revalidates keeps the tag and the freshness it had.
        EXPECT_EQ(field(reply, http::field::etag), tag);
        EXPECT_EQ(field(reply, http::field::cache_control), "public, max-age=2");
        EXPECT_EQ(field(reply, http::field::last_modified), "Sat, 07 Mar 2026 14:05:09 GMT");
        EXPECT_EQ(reply.header.contentType, "application/json");
    }
}

TEST(LiveDocumentReply, TheTagFollowsTheContentOnly)
{
    LiveDocumentStore store;
    EXPECT_EQ(store.current(), nullptr);
    // Before the first publish there is no document, and a null pointer is a valid argument: it
    // gives 503 with Retry-After, so a phone that starts early knows to ask again after 2 seconds.
    const HttpReply notYet = LiveDocumentReply::answer(nullptr, getDocument());
    EXPECT_EQ(notYet.header.status, http::status::service_unavailable);
    EXPECT_EQ(field(notYet, http::field::retry_after), "2");

    store.publish(Document, Changed);
    const std::shared_ptr<const LiveDocumentStore::Document> first = store.current();
    // Same bytes, a time one minute later: a tag that took in the time would change here and make
    // each phone fetch a document it already has.
    store.publish(Document, Changed.addSecs(60));
    EXPECT_EQ(store.current()->etag, first->etag) << "the same content, published again, is not news to a cache";
    // The reverse case: the time is that of the first publish and only the content differs, so a
    // changed tag can come from nothing else.
    store.publish(R"({"version":1,"generator":"paused","sessions":[]})", Changed);
    EXPECT_NE(store.current()->etag, first->etag);
    EXPECT_EQ(first->body, Document.toStdString()) << "a reader keeps the document it took";
}

// Sends four requests over one connection: GET, GET with the tag, HEAD, GET. The two in the middle
// are answered without a body; if the server sent one anyway, its bytes would be read as the start
// of the following answer and the last GET would fail.
TEST(LivePage, NotModifiedAndHeadKeepAReusedConnectionInStep)
{
    BrowserHarness harness;
    harness.liveDocument.publish(Document, Changed);
    const std::string tag = harness.liveDocument.current()->etag;
    // An ASSERT that fails in here leaves the lambda only, so the check after serveWhile still
    // runs.
    serveWhile([&] {
        RawHttpClient phone(harness.httpPort());
        ASSERT_TRUE(phone.send(liveRequest("GET")));
        const auto whole = phone.receive();
        ASSERT_TRUE(whole.has_value());
        EXPECT_EQ(whole->result(), http::status::ok);
        EXPECT_EQ(whole->body(), Document.toStdString());
        EXPECT_EQ((*whole)[http::field::etag], tag);
        EXPECT_EQ((*whole)[http::field::cache_control], "public, max-age=2") << "not the service's no-store";
        EXPECT_EQ((*whole)["X-Content-Type-Options"], "nosniff");

        ASSERT_TRUE(phone.send(liveRequest("GET", "If-None-Match: " + tag + "\r\n")));
        const auto same = phone.receive();
        ASSERT_TRUE(same.has_value());
        EXPECT_EQ(same->result(), http::status::not_modified);
        EXPECT_TRUE(same->body().empty());

        ASSERT_TRUE(phone.send(liveRequest("HEAD")));
        // A HEAD answer announces the 49 bytes of the document in Content-Length but does not send
        // them. The client has to be told so: an ordinary receive() would wait for a body that
        // never comes.
        const auto head = phone.receiveHeadAnswer();
        ASSERT_TRUE(head.has_value());
        EXPECT_EQ(head->result(), http::status::ok);
        EXPECT_EQ((*head)[http::field::content_length], std::to_string(Document.size()));
        EXPECT_EQ((*head)[http::field::etag], tag);

        // Still in step: the next answer is the next request's.
        ASSERT_TRUE(phone.send(liveRequest("GET", "If-None-Match: \"other\"\r\n")));
        const auto again = phone.receive();
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->result(), http::status::ok);
        EXPECT_EQ(again->body(), Document.toStdString());
    });
    // Four requests for the live document have not put the phone on the list of connected units.
    EXPECT_TRUE(harness.state.connectedUnits.unitIds().isEmpty());
}

TEST(LivePage, SwitchedOffItAnswersNotFoundAndTheUnitsPagesStay)
{
    DisplayUnitServiceConfig config = loopbackUnitService();
    config.livePage = false;
    BrowserHarness harness({}, config);
    // Published although the page is off, so that a 404 below comes from the switch; without a
    // document /live.json would have a reason of its own to fail, the 503.
    harness.liveDocument.publish(Document, Changed);
    serveWhile([&] {
        // A new connection per target, so one answer cannot affect the next.
        for (const char* target : {"/live", "/live.json", "/live.js", "/qr.svg"}) {
            RawHttpClient phone(harness.httpPort());
            ASSERT_TRUE(phone.send(std::string("GET ") + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
            const auto answer = phone.receive();
            ASSERT_TRUE(answer.has_value());
            EXPECT_EQ(answer->result(), http::status::not_found) << target;
            EXPECT_NE(answer->body().find("LivePage"), std::string::npos) << target;
        }
        RawHttpClient board(harness.httpPort());
        ASSERT_TRUE(board.send("GET /display?unit=F1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        const auto page = board.receive();
        ASSERT_TRUE(page.has_value());
        EXPECT_EQ(page->result(), http::status::ok);
    });
}

TEST(LivePage, UnitsGetInWhileTheSpectatorsCapIsFull)
{
    // The numbers keep the caps apart. Four phones and three units make seven connections, more
    // than maxConnections allows, so the test passes only if phones are not counted against the
    // units' 3. No address opens more than two, so the per-address cap of 4 plays no part.
    DisplayUnitServiceConfig config = loopbackUnitService();
    config.maxConnections = 3;
    config.maxConnectionsPerAddress = 4;
    config.maxSpectatorConnections = 4;
    BrowserHarness harness({}, config);
    harness.liveDocument.publish(Document, Changed);
    // Returns `unknown` when sending fails or no answer comes, which equals neither 200 nor 503
    // and so fails the expectation. The ASSERT macros cannot be used in a lambda that returns a
    // value.
    const auto follow = [&](RawHttpClient& phone) {
        if (!phone.send(liveRequest("GET")))
            return http::status::unknown;
        const auto answer = phone.receive();
        return answer ? answer->result() : http::status::unknown;
    };
    // Both lists live outside serveWhile because a connection closes with its client: the check at
    // the end needs three units and four phones that are still connected.
    std::vector<std::unique_ptr<RawHttpClient>> phones;
    std::vector<std::unique_ptr<RawHttpClient>> units;
    serveWhile([&] {
        // Phones from two addresses fill the spectators' cap, each polling.
        for (const char* from : {"127.0.0.2", "127.0.0.2", "127.0.0.3", "127.0.0.3"}) {
            phones.push_back(std::make_unique<RawHttpClient>(harness.httpPort(), from));
            EXPECT_EQ(follow(*phones.back()), http::status::ok);
        }
        // One more is told to come back later; the others keep their places.
        RawHttpClient late(harness.httpPort(), "127.0.0.4");
        // The fifth phone exceeds the cap of 4. It gets a proper 503 before its connection is
        // closed, and no earlier phone is dropped to make room for it.
        EXPECT_EQ(follow(late), http::status::service_unavailable);
        EXPECT_TRUE(late.closedByServer());
        for (const auto& phone : phones)
            EXPECT_EQ(follow(*phone), http::status::ok);

        // The units' own cap is untouched by the phones: three units from three addresses.
        for (const char* from : {"127.0.0.5", "127.0.0.6", "127.0.0.7"}) {
            units.push_back(std::make_unique<RawHttpClient>(harness.httpPort(), from));
            EXPECT_EQ(units.back()->check(QStringLiteral("F1")).items().size(), 1u) << from;
        }
        // A fourth unit finds the units' cap full of units polling on time, phones or not.
        RawHttpClient fourth(harness.httpPort(), "127.0.0.8");
        // An empty answer means the call was not served; an accepted unit gets one record, as the
        // three above did.
        EXPECT_EQ(fourth.check(QStringLiteral("A2")).items().size(), 0u);
    });
    // The phones, still connected, are no lines of the units' list.
    EXPECT_TRUE(serveUntil([&] { return harness.state.connectedUnits.count() == 3; }))
        << harness.state.connectedUnits.count() << " lines";
    // One line per connection, not per ID: the three units all call as F1 and come from different
    // addresses. The refused A2 is not among them.
    EXPECT_EQ(harness.state.connectedUnits.unitIds(), (QStringList{"F1", "F1", "F1"}));
}

TEST(LivePage, AUnitOfAnAddressFullOfPhonesTakesAPhonesPlace)
{
    DisplayUnitServiceConfig config = loopbackUnitService();
    config.maxConnectionsPerAddress = 3;
    BrowserHarness harness({}, config);
    harness.liveDocument.publish(Document, Changed);
    std::vector<std::unique_ptr<RawHttpClient>> phones;
    std::unique_ptr<RawHttpClient> board;
    serveWhile([&] {
        for (int i = 0; i < 3; ++i) {
            phones.push_back(std::make_unique<RawHttpClient>(harness.httpPort(), "127.0.0.2"));
            // Each phone has its answer before the next one connects, which fixes the order of
            // silence: phones[0] has been quiet longest when the board arrives.
            ASSERT_TRUE(phones.back()->send(liveRequest("GET")));
            ASSERT_TRUE(phones.back()->receive().has_value());
        }
        // A board behind the same address (the venue's router) connects: the phone silent
        // longest goes, though it polls on time.
        board = std::make_unique<RawHttpClient>(harness.httpPort(), "127.0.0.2");
        EXPECT_EQ(board->check(QStringLiteral("F1")).items().size(), 1u);
        EXPECT_TRUE(phones[0]->closedByServer());
        // Just one place was needed, so the phone next in that order keeps its connection and is
        // still answered.
        ASSERT_TRUE(phones[1]->send(liveRequest("GET")));
        EXPECT_TRUE(phones[1]->receive().has_value());
    });
    EXPECT_TRUE(serveUntil([&] { return harness.state.connectedUnits.count() == 1; }))
        << harness.state.connectedUnits.count() << " lines";
    EXPECT_EQ(harness.state.connectedUnits.unitIds(), QStringList{QStringLiteral("F1")});
}
