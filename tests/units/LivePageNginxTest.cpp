// The shipped nginx configuration (packaging/nginx) in front of the real service, nginx
// started by the test on loopback: a crowd of phones asking for /live.json at once costs
// Lumivane one request, a phone that has the document is told "not modified", and the
// display units' calls pass through uncached.
#include "BrowserHarness.h"
#include "NetworkRelay.h"
#include "TestRun.h"
#include "UnitTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

using namespace lumivane;
using namespace lumivane::test;
namespace http = boost::beast::http;

namespace {

const QByteArray Document = R"({"version":1,"generator":"running","sessions":[]})";

// Replaces the one line of the shipped file that holds `from`; fails the test when there is
// not exactly one (the file's EDIT lines changed).
void edit(QByteArray& config, const QByteArray& from, const QByteArray& to)
{
    if (config.count(from) != 1)
        failTest("the shipped nginx configuration no longer holds exactly one \"" + from.toStdString() + "\"");
    config.replace(from, to);
}

// nginx running the shipped configuration in a folder of its own, in front of `upstream`.
class RunningNginx {
public:
    explicit RunningNginx(quint16 upstream)
    {
        // Found on PATH only, as Chromium is: a run with nothing installed skips it.
        const QString nginx = QStandardPaths::findExecutable(QStringLiteral("nginx"));
        if (nginx.isEmpty())
            missingPrerequisite("nginx is not on PATH (scripts/install-deps.sh test installs it in /usr/sbin)");
        QFile shipped(QCoreApplication::applicationDirPath() + QStringLiteral("/nginx/lumivane-live.conf"));
        if (!shipped.open(QIODevice::ReadOnly))
            failTest("the shipped nginx configuration is not next to the tests: " + shipped.fileName().toStdString());
        QByteArray site = shipped.readAll();
        m_port = freeLoopbackPort(Transport::Tcp);
        const QByteArray folder = QFile::encodeName(m_folder.path());
        edit(site, "/var/cache/nginx/lumivane", folder + "/cache");
        edit(site, "server 127.0.0.1:80;", "server 127.0.0.1:" + QByteArray::number(upstream) + ';');
        edit(site, "listen 8080;", "listen 127.0.0.1:" + QByteArray::number(m_port) + ';');
        write(QStringLiteral("site.conf"), site);
        // As root, nginx's workers would run as nobody, who may not enter the private folder.
        write(QStringLiteral("nginx.conf"), (geteuid() == 0 ? QByteArray("user root;\n") : QByteArray())
                                                + "daemon off;\nworker_processes 1;\npid " + folder
                                                + "/nginx.pid;\nerror_log " + folder
                                                + "/error.log;\nevents { worker_connections 256; }\nhttp {\n"
                                                  "    access_log off;\n    client_body_temp_path "
                                                + folder + "/body;\n    proxy_temp_path " + folder
                                                + "/proxy;\n    include " + folder + "/site.conf;\n}\n");
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(nginx, {QStringLiteral("-p"), m_folder.path(), QStringLiteral("-c"),
                                m_folder.filePath(QStringLiteral("nginx.conf"))});
        if (!m_process.waitForStarted())
            failTest("nginx did not start: " + m_process.errorString().toStdString());
        for (int attempt = 0; attempt < 200 && !canConnect(); ++attempt) {
            if (m_process.state() != QProcess::Running)
                failTest("nginx ended: " + m_process.readAll().toStdString() + log());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~RunningNginx()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished();
    }

    quint16 port() const { return m_port; }
    std::string log() const
    {
        QFile file(m_folder.filePath(QStringLiteral("error.log")));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }

private:
    void write(const QString& name, const QByteArray& text)
    {
        QFile file(m_folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            failTest("cannot write " + file.fileName().toStdString());
    }
    bool canConnect() const { return RawHttpClient(m_port).connected(); }

    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_port = 0;
};

std::optional<RawHttpClient::Response> get(quint16 port, const std::string& target, const std::string& fields = {})
{
    RawHttpClient client(port);
    if (!client.send("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + fields + "\r\n"))
        return std::nullopt;
    return client.receive();
}

} // namespace

TEST(LivePageBehindNginx, ACrowdOfPhonesCostsLumivaneOneRequestAndUnitsPassThrough)
{
    BrowserHarness harness;
    harness.liveDocument.publish(Document, QDateTime::currentDateTimeUtc());
    const std::string tag = harness.liveDocument.current()->etag;
    NetworkRelay upstream(harness.httpPort()); // counts what reaches Lumivane
    RunningNginx nginx(upstream.port());

    serveWhile([&] {
        constexpr int Phones = 40;
        std::vector<std::thread> crowd;
        std::atomic<int> served = 0;
        for (int i = 0; i < Phones; ++i)
            crowd.emplace_back([&] {
                const auto answer = get(nginx.port(), "/live.json");
                if (answer && answer->result() == http::status::ok && answer->body() == Document.toStdString())
                    ++served;
            });
        for (std::thread& phone : crowd)
            phone.join();
        EXPECT_EQ(served, Phones) << nginx.log();
        EXPECT_EQ(upstream.requestsFor("/live.json"), 1) << "one request however many phones, within the two seconds";

        const auto same = get(nginx.port(), "/live.json", "If-None-Match: " + tag + "\r\n");
        ASSERT_TRUE(same.has_value());
        EXPECT_EQ(same->result(), http::status::not_modified);
        EXPECT_TRUE(same->body().empty());

        // The page itself is cached as well; the units' call is not.
        for (int i = 0; i < 3; ++i) {
            const auto page = get(nginx.port(), "/live?theme=dark");
            ASSERT_TRUE(page.has_value());
            EXPECT_EQ(page->result(), http::status::ok);
        }
        EXPECT_EQ(upstream.requestsFor("/live"), 1);
        for (int i = 0; i < 3; ++i) {
            RawHttpClient unit(nginx.port());
            EXPECT_EQ(unit.check(QStringLiteral("F1")).items().size(), 1u) << nginx.log();
        }
        EXPECT_EQ(upstream.requestsFor("/kestrova"), 3) << "every call reaches Lumivane";
    });
}
