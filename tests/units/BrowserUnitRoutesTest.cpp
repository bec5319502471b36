// The pages for browsers on the real service over loopback sockets: headers, bad query
// values, the read-only previews and status, and the graphics folder.
#include "units/BrowserUnitRoutes.h"

#include "BrowserHarness.h"

#include "units/DisplayCommands.h"
#include "units/GraphicsFile.h"
#include "units/UnitIdRule.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;
namespace http = boost::beast::http;

namespace {

// The target goes into the request line as given, without encoding or tidying, so tests can send
// dot segments and broken queries that an ordinary client would rewrite. HTTP/1.1 needs the Host
// line, and without a Connection header the connection stays open for further requests.
std::string get(const std::string& target)
{
    return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
}

// Uses a fresh connection for the one request, so no case depends on the state an earlier one left
// behind. The result is empty if connecting or sending fails, and callers assert that it is set
// before they read it.
std::optional<RawHttpClient::Response> fetch(quint16 port, const std::string& request)
{
    RawHttpClient client(port);
    if (!client.connected() || !client.send(request))
        return std::nullopt;
    return client.receive();
}

// The resident memory of this process, where the system tells it.
std::optional<qint64> residentBytes()
{
    // Linux offers this file. Elsewhere it cannot be opened, the result is empty, and the memory
    // test is skipped.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The line reads like "VmRSS:   2048 kB". Cutting the six characters of the label, trimming
    // and taking the first word leaves 2048, and times 1024 that is 2097152 bytes. The file is
    // read whole because files under /proc report a size of zero.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return std::nullopt;
}

} // namespace

// Asks for each page, script, style and data route once and compares type, content and headers.
// The content is checked by one telling piece of text, so wording and layout can change freely.
TEST(BrowserUnitRoutes, ServesThePagesFromResourcesWithTheirSecurityHeaders)
{
    BrowserHarness harness;
    // isPage marks the HTML pages, which must also carry the content policy. The unit of the
    // preview case is a Hebrew word in percent-encoded UTF-8, so IDs outside ASCII have to be
    // accepted.
    const struct {
        const char* target;
        const char* type;
        const char* contains;
        bool isPage;
    } cases[] = {
        {"/display?unit=F1", "text/html; charset=utf-8", "connection lost — retrying", true},
        {"/display?unit=F1&interval=1&theme=light", "text/html; charset=utf-8", "/display.js", true},
        {"/overlay?unit=F1&preview=1", "text/html; charset=utf-8", "/display.css", true},
        {"/preview?unit=%D7%A9%D7%9C%D7%95%D7%9D", "text/html; charset=utf-8", "<main id=\"screen\"", true},
        {"/wall", "text/html; charset=utf-8", "<main id=\"screen\"", true},
        {"/display.js", "text/javascript; charset=utf-8", "textContent", false},
        {"/display.css", "text/css; charset=utf-8", "#band", false},
        {"/status.json", "application/json", "{\"units\":[]}", false},
        {"/screen?unit=F1", "text/xml; charset=utf-8", "<methodResponse>", false},
    };
    // An ASSERT inside the callback leaves only the callback. The checks after serveWhile still
    // run, and the test is reported as failed all the same.
    serveWhile([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.target);
            const auto response = fetch(harness.httpPort(), get(c.target));
            ASSERT_TRUE(response.has_value());
            EXPECT_EQ(response->result(), http::status::ok);
            EXPECT_EQ((*response)[http::field::content_type], c.type);
            EXPECT_NE(response->body().find(c.contains), std::string::npos) << response->body();
            EXPECT_EQ((*response)["X-Content-Type-Options"], "nosniff");
            // no-store keeps browsers from showing an old status or screen from their cache.
            EXPECT_EQ((*response)[http::field::cache_control], "no-store");
            if (c.isPage) {
                // Position 0 means that the policy starts with these directives: nothing is
                // allowed by default, and scripts come only from the service itself. What follows
                // them is not fixed here.
                EXPECT_EQ((*response)["Content-Security-Policy"].find("default-src 'none'; script-src 'self';"), 0u);
            }
        }
    });
    // The requests above named F1 several times, /screen included, and still no unit may have been
    // recorded.
    EXPECT_TRUE(harness.health.units().empty()) << "a page is no unit";
}

// Checks the limits from both sides, so that a change to a range shows up here. Bad values are
// refused with 400 and not replaced by defaults, an unknown path gives 404, and a POST to a page
// gives 405.
TEST(BrowserUnitRoutes, RefusesBadQueryValuesAndOtherVerbs)
{
    BrowserHarness harness;
    // One character over the limit is refused, and the longest permitted ID, below, is accepted.
    // Both follow UnitIdRule, so a new limit needs no change here.
    const std::string tooLong(UnitIdRule::MaxLength + 1, 'U');
    const std::string longest(UnitIdRule::MaxLength, 'U');
    // The interval is a whole number from 1 to 60: 0, 61, 2.5 and -1 fail, 60 passes. A unit that
    // is missing, empty, blank, given twice or holding a control character fails, as do parameters
    // the page does not know, such as colour, or unit on the wall.
    const struct {
        std::string request;
        http::status status;
    } cases[] = {
        {get("/display"), http::status::bad_request},
        {get("/display?unit="), http::status::bad_request},
        {get("/display?unit=%20%20"), http::status::bad_request},
        {get("/display?unit=F%01"), http::status::bad_request},
        {get("/display?unit=" + tooLong), http::status::bad_request},
        {get("/display?unit=" + longest), http::status::ok},
        {get("/display?unit=F1&unit=F2"), http::status::bad_request},
        {get("/display?unit=F1&interval=0"), http::status::bad_request},
        {get("/display?unit=F1&interval=61"), http::status::bad_request},
        {get("/display?unit=F1&interval=60"), http::status::ok},
        {get("/display?unit=F1&interval=2.5"), http::status::bad_request},
        {get("/display?unit=F1&interval=-1"), http::status::bad_request},
        {get("/display?unit=F1&theme=blue"), http::status::bad_request},
        {get("/display?unit=F1&colour=red"), http::status::bad_request},
        {get("/overlay?unit=F1&preview=yes"), http::status::bad_request},
        {get("/wall?unit=F1"), http::status::bad_request},
        {get("/screen"), http::status::bad_request},
        {get("/display/other"), http::status::not_found},
        {httpPost("/display?unit=F1", "x"), http::status::method_not_allowed},
    };
    serveWhile([&] {
        for (const auto& c : cases) {
            // Keeps the trace readable, as the request with the overlong ID would otherwise fill
            // it.
            SCOPED_TRACE(c.request.substr(0, 60));
            const auto response = fetch(harness.httpPort(), c.request);
            ASSERT_TRUE(response.has_value());
            EXPECT_EQ(response->result(), c.status);
            // Error answers are plain text, so a browser does not read them as markup.
            if (c.status == http::status::bad_request) {
                EXPECT_EQ((*response)[http::field::content_type], "text/plain; charset=utf-8");
            }
        }
    });
}

// The raw-data counterpart of the browser preview test: /screen and /status.json are read before
// and after F1 takes its command, and only F1's own check may change the queue.
TEST(BrowserUnitRoutes, PreviewAndStatusReadTheUnitsScreenWithoutTakingItsCommands)
{
    BrowserHarness harness;
    // Makes F1 the main unit, the one that gets live scores while the generator runs.
    harness.state.settings.UnitID = QStringLiteral("F1");
    DisplayCommands commands(harness.state.commandQueue, harness.state.connectedUnits, harness.state.settings);
    // The unit stays connected: commands are queued for the units in lstIP.
    RawHttpClient unit(harness.httpPort());
    ASSERT_TRUE(unit.connected());
    // With nothing queued, a poll still brings one record. It also tells the service the ID behind
    // this connection.
    serveWhile([&] { EXPECT_EQ(unit.check(QStringLiteral("F1")).items().size(), 1u); });
    // Waits until the unit's line carries its ID, because the command below is queued for the
    // connected units.
    ASSERT_TRUE(serveUntil([&] { return harness.state.connectedUnits.unitIds() == QStringList{"F1"}; }));
    // A title with markup characters, to show further down that /screen escapes them in its XML.
    harness.state.screens.results.Title = QStringLiteral("<script>alert(1)</script> & \"Vault\"");
    commands.queueResults(QStringLiteral("F1"));
    ASSERT_EQ(harness.state.commandQueue.pending().size(), 1u);

    // The command is queued but not delivered, so its code must not appear in the preview yet.
    serveWhile([&] {
        const auto screen = fetch(harness.httpPort(), get("/screen?unit=F1"));
        ASSERT_TRUE(screen.has_value());
        EXPECT_EQ(screen->body().find("1022"), std::string::npos) << "the preview saw a command not yet delivered";
    });
    EXPECT_EQ(harness.state.commandQueue.pending().size(), 1u) << "the preview took the unit's command";

    // The unit's own call delivers the command. From here on the preview may show it.
    serveWhile([&] {
        const XmlRpcValue records = unit.check(QStringLiteral("F1"));
        ASSERT_EQ(records.items().size(), 1u);
        EXPECT_EQ(records.items()[0].member(QStringLiteral("command"))->toInt(), 1022);
    });
    // Moves the harness clock 16 seconds past the last poll without real waiting. That is long
    // enough for F1 to count as lost, and the exact 16.0 below depends on it.
    harness.clock.advance(16000);
    serveWhile([&] {
        const auto screen = fetch(harness.httpPort(), get("/screen?unit=F1"));
        ASSERT_TRUE(screen.has_value());
        // The unit is lost by now, but its last screen remains readable.
        EXPECT_NE(screen->body().find("<int>1022</int>"), std::string::npos);
        // The angle brackets and the ampersand arrive as entities. The comparison stops before the
        // quotation marks, which XML text may carry either way.
        EXPECT_NE(screen->body().find("&lt;script&gt;alert(1)&lt;/script&gt; &amp;"), std::string::npos);

        const auto status = fetch(harness.httpPort(), get("/status.json"));
        ASSERT_TRUE(status.has_value());
        // Text that is not valid JSON gives an empty document and so an empty array, which the
        // size check below catches before units[0] is read.
        const QJsonArray units = QJsonDocument::fromJson(QByteArray::fromStdString(status->body()))
                                     .object()[QStringLiteral("units")]
                                     .toArray();
        ASSERT_EQ(units.size(), 1);
        const QJsonObject f1 = units[0].toObject();
        EXPECT_EQ(f1[QStringLiteral("unit")].toString(), QStringLiteral("F1"));
        EXPECT_EQ(f1[QStringLiteral("address")].toString(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(f1[QStringLiteral("state")].toString(), QStringLiteral("lost"));
        EXPECT_DOUBLE_EQ(f1[QStringLiteral("secondsSinceLastPoll")].toDouble(), 16.0);
    });
}

// Units are told apart by ID and address together. Two callers named F1 get separate entries, and
// each entry lists the other's address.
TEST(BrowserUnitRoutes, AUnitIdCalledFromAnotherAddressShowsAsAUnitOfItsOwn)
{
    BrowserHarness harness;
    QJsonArray units;
    serveWhile([&] {
        // The second argument is the address the client calls from. The two addresses make one
        // machine look like two callers.
        RawHttpClient unit(harness.httpPort(), "127.0.0.2");
        EXPECT_EQ(unit.check(QStringLiteral("F1")).items().size(), 1u);
        // The interval is measured between two polls of the same caller, so these 3000
        // milliseconds become the 3.0 seconds expected below.
        harness.clock.advance(3000);
        EXPECT_EQ(unit.check(QStringLiteral("F1")).items().size(), 1u);
        RawHttpClient stranger(harness.httpPort(), "127.0.0.66");
        EXPECT_EQ(stranger.check(QStringLiteral("F1")).items().size(), 1u);
        // The second caller polls twice with no time in between. This must not disturb the
        // interval measured for the first.
        EXPECT_EQ(stranger.check(QStringLiteral("F1")).items().size(), 1u);
        // Read while both clients are still connected, since they are local to this callback. The
        // array is declared outside so that it can be checked afterwards.
        const auto status = fetch(harness.httpPort(), get("/status.json"));
        ASSERT_TRUE(status.has_value());
        units = QJsonDocument::fromJson(QByteArray::fromStdString(status->body()))
                    .object()[QStringLiteral("units")]
                    .toArray();
    });
    // The entries stand in the order in which the callers first polled.
    ASSERT_EQ(units.size(), 2);
    const QJsonObject f1 = units[0].toObject();
    EXPECT_EQ(f1[QStringLiteral("address")].toString(), QStringLiteral("127.0.0.2"));
    EXPECT_DOUBLE_EQ(f1[QStringLiteral("intervalSeconds")].toDouble(), 3.0);
    EXPECT_EQ(f1[QStringLiteral("state")].toString(), QStringLiteral("polling"));
    // The link goes both ways: this entry names .66, and the entry of .66 names .2.
    EXPECT_EQ(f1[QStringLiteral("alsoPollingFrom")].toArray(), QJsonArray({QStringLiteral("127.0.0.66")}));
    const QJsonObject other = units[1].toObject();
    EXPECT_EQ(other[QStringLiteral("unit")].toString(), QStringLiteral("F1"));
    EXPECT_EQ(other[QStringLiteral("address")].toString(), QStringLiteral("127.0.0.66"));
    EXPECT_EQ(other[QStringLiteral("alsoPollingFrom")].toArray(), QJsonArray({QStringLiteral("127.0.0.2")}));
}

// Builds a folder with two pictures and several things that must not be served, next to a file
// outside it. Everything refused gives the same 404, so an answer does not tell whether a file
// exists.
TEST(BrowserUnitRoutes, ServesOnlyImagesOfTheGraphicsFolderByTheirBaseName)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir(root.path()).mkdir(QStringLiteral("graphics"));
    const QString folder = root.filePath(QStringLiteral("graphics"));
    // The file is closed when the lambda returns, so its content is on disk before the service
    // reads it. A failed ASSERT leaves only this lambda.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write(folder + QStringLiteral("/logo.png"), "\x89PNG picture");
    // Tests a space in the name and an ending in capitals. The content is no real JPEG, so the
    // expected image/jpeg has to come from the ending.
    write(folder + QStringLiteral("/Sponsor Banner.JPG"), "jpeg picture");
    write(folder + QStringLiteral("/notes.txt"), "not a picture");
    // An SVG is refused although it is an image, since it can carry script.
    write(folder + QStringLiteral("/page.svg"), "<svg><script>alert(1)</script></svg>");
    write(root.filePath(QStringLiteral("secret.png")), "outside the folder");
    // The link lies inside the folder, but its target does not. Creating it is asserted, because
    // without the link the 404 below would only mean that the file is missing.
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("secret.png")), folder + QStringLiteral("/link.png")));

    BrowserHarness harness(folder);
    // A second service with no graphics folder, running beside the first. It is asked for a name
    // the first one serves.
    BrowserHarness withoutFolder;
    // The same step out of the folder is written in several ways: plain, with an encoded slash,
    // with an encoded backslash and with encoded dots. A null type means that the type is not
    // compared.
    const struct {
        std::string target;
        http::status status;
        const char* type;
    } cases[] = {
        {"/graphics/logo.png", http::status::ok, "image/png"},
        {"/graphics/Sponsor%20Banner.JPG", http::status::ok, "image/jpeg"},
        {"/graphics/notes.txt", http::status::not_found, nullptr},
        {"/graphics/page.svg", http::status::not_found, nullptr},
        {"/graphics/link.png", http::status::not_found, nullptr},
        {"/graphics/../secret.png", http::status::not_found, nullptr},
        {"/graphics/..%2Fsecret.png", http::status::not_found, nullptr},
        {"/graphics/..%5Csecret.png", http::status::not_found, nullptr},
        {"/graphics/%2E%2E%2Fsecret.png", http::status::not_found, nullptr},
        {"/graphics/", http::status::not_found, nullptr},
        {"/graphics/missing.png", http::status::not_found, nullptr},
    };
    serveWhile([&] {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.target);
            const auto response = fetch(harness.httpPort(), get(c.target));
            ASSERT_TRUE(response.has_value());
            EXPECT_EQ(response->result(), c.status);
            if (c.type != nullptr) {
                EXPECT_EQ((*response)[http::field::content_type], c.type);
            }
            // Checked apart from the status: the content of the outside file may not appear in any
            // answer, whatever its code.
            EXPECT_EQ(response->body().find("outside the folder"), std::string::npos);
            EXPECT_EQ((*response)["X-Content-Type-Options"], "nosniff");
        }
        const auto none = fetch(withoutFolder.httpPort(), get("/graphics/logo.png"));
        ASSERT_TRUE(none.has_value());
        EXPECT_EQ(none->result(), http::status::not_found) << "no folder set, no pictures";
    });
}

// ServiceHarness runs the service without the store behind the browser pages. The request itself
// is valid, so the 404 shows that the route is absent, where a refused query would give 400.
TEST(BrowserUnitRoutes, AServiceWithoutTheHealthStoreAnswersDisplayUnitsOnly)
{
    ServiceHarness harness;
    serveWhile([&] {
        const auto response = fetch(harness.httpPort(), get("/display?unit=F1"));
        ASSERT_TRUE(response.has_value());
        EXPECT_EQ(response->result(), http::status::not_found);
    });
}

// First shows that sizes, whole downloads and the size limit are right, then measures memory while
// many downloads stand still. A service that loaded each picture before sending it would pass the
// first part and fail the second.
TEST(BrowserUnitRoutes, SendsAPictureFromDiskAsItIsReadSoUnreadDownloadsHoldNoCopies)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // 25165824 bytes: large enough for copies to stand out in the process's memory.
    constexpr qint64 PictureBytes = 24 * 1024 * 1024;
    QFile picture(folder.filePath(QStringLiteral("banner.png")));
    // resize gives the file its length without writing 24 MiB from here. Only the size matters, as
    // the ending alone marks it as a picture.
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly) && picture.resize(PictureBytes));
    picture.close();
    QFile huge(folder.filePath(QStringLiteral("huge.bmp")));
    // One byte over the limit, the smallest file that must be refused.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(GraphicsFile::MaxBytes + 1));
    huge.close();
    BrowserHarness harness(folder.path());
    const std::string length = std::to_string(PictureBytes);
    serveWhile([&] {
        // HEADs in a row on one connection: each tells the size, none sends the picture.
        RawHttpClient viewer(harness.httpPort());
        // All forty requests are sent before the first answer is read, so the service has to
        // answer them one after another on the same connection. Loading the picture for each would
        // mean 960 MiB of reading.
        std::string heads;
        for (int i = 0; i < 40; ++i)
            heads += "HEAD /graphics/banner.png HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        viewer.send(heads);
        for (int i = 0; i < 40; ++i) {
            // An answer to HEAD names the length of the picture but has no body. An ordinary
            // receive would wait for bytes that never come.
            const auto head = viewer.receiveHeadAnswer();
            ASSERT_TRUE(head.has_value());
            EXPECT_EQ(head->result(), http::status::ok);
            EXPECT_EQ((*head)[http::field::content_length], length);
        }
        // Uses the same connection, so a stray body byte after any of the HEAD answers would spoil
        // this one.
        viewer.send(get("/graphics/banner.png"));
        const auto whole = viewer.receive();
        ASSERT_TRUE(whole.has_value());
        EXPECT_EQ(whole->body().size(), std::size_t(PictureBytes));
        viewer.send(get("/graphics/huge.bmp"));
        const auto tooLarge = viewer.receive();
        ASSERT_TRUE(tooLarge.has_value());
        EXPECT_EQ(tooLarge->result(), http::status::not_found) << "larger than " << GraphicsFile::MaxBytes << " bytes";
    });

    // Browsers that ask for the picture and read no more than its header: the service keeps
    // no copy of it for them.
    const std::optional<qint64> before = residentBytes();
    // Kept outside the callback so that the connections stay open until the second measurement.
    // Clients that closed earlier would end their downloads, and there would be nothing to
    // measure.
    std::vector<std::unique_ptr<RawHttpClient>> stalled;
    serveWhile([&] {
        for (int i = 0; i < 16; ++i) {
            stalled.push_back(std::make_unique<RawHttpClient>(harness.httpPort(), "127.0.0.2"));
            stalled.back()->send(get("/graphics/banner.png"));
            // The header shows that the service has begun to answer. The rest of the picture is
            // left unread on purpose.
            const auto header = stalled.back()->receiveHeadAnswer();
            ASSERT_TRUE(header.has_value());
            EXPECT_EQ((*header)[http::field::content_length], length);
        }
    });
    const std::optional<qint64> during = residentBytes();
    // Skips only the memory comparison, at the very end, so the checks above count on every
    // system.
    if (!before || !during)
        GTEST_SKIP() << "this system does not tell a process's resident memory";
    // Sixteen full copies would take 384 MiB. The limit of four pictures, 96 MiB, leaves room for
    // socket buffers and other growth and is still far below that.
    EXPECT_LT(*during - *before, 4 * PictureBytes) << "16 unread downloads of a 24 MiB picture";
}
