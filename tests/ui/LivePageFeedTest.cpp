// The spectators' page as the program serves it: scores posted by the scoring simulator,
// taken by the main window's generator, reach /live.json with the standings of the session
// being scored; Start, Stop and pause change it, a round that changes nothing does not. And
// "Spectators' Page..." shows where phones find the page.
#include "DemoMeetSeeder.h"
#include "ProgramScene.h"
#include "ScoringSimulator.h"
#include "UnitTestSupport.h"

#include "core/ScoreFormat.h"
#include "ui/main/DisplayUnitAttachment.h"
#include "ui/main/LivePageWindow.h"
#include "ui/main/LiveScoreGenerator.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// The main window started on the demo meet, its service on loopback.
class LivePageFeedOnDemoMeet : public ::testing::TestWithParam<SqlEngine> {
protected:
    void SetUp() override
    {
        DemoMeetSeeder(*database.createMeetSchema()).seed();
        scene.registerServer(database, QStringLiteral("Demo Meet"));
        ASSERT_TRUE(scene.startAndShow());
        // The port is 0 until the service listens. Without this wait the first fetch could go to
        // port 0.
        ASSERT_TRUE(serveUntil([&] { return window().displayUnits().service().httpPort() != 0; }));
    }

    MainWindow& window() { return *scene.window; }

    // Declared before the scene, so it is destroyed after it: the window is gone before its
    // database goes.
    ScratchDatabase database{GetParam()};
    ProgramScene scene;
};

// The document as a phone gets it over the service.
QJsonObject fetchDocument(quint16 port)
{
    // The ASSERTs below leave only the lambda. After a failure this object stays empty and is
    // returned all the same, so the caller's own checks then run on an empty document.
    QJsonObject document;
    serveWhile([&] {
        RawHttpClient phone(port);
        phone.send("GET /live.json HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        const auto answer = phone.receive();
        ASSERT_TRUE(answer.has_value());
        ASSERT_EQ(answer->result(), boost::beast::http::status::ok) << answer->body();
        document = QJsonDocument::fromJson(QByteArray::fromStdString(answer->body())).object();
    });
    return document;
}

} // namespace

TEST_P(LivePageFeedOnDemoMeet, ScoresTakenByTheGeneratorReachTheDocumentWithTheStandings)
{
    MainWindow& window = this->window();
    LiveDocumentStore& store = window.displayUnits().liveDocument();
    // Searches the serialised body for text such as "generator":"paused", so it relies on there
    // being no space after the colon. The store may hold no document at first, hence the null
    // check.
    const auto generatorIs = [&](const char* state) {
        return serveUntil([&] {
            const auto document = store.current();
            return document && document->body.find(std::string("\"generator\":\"") + state + '"') != std::string::npos;
        });
    };
    // Also makes sure that a document exists, which the later uses of store.current() without a
    // null check depend on.
    ASSERT_TRUE(generatorIs("stopped"));
    EXPECT_TRUE(
        fetchDocument(window.displayUnits().service().httpPort())[QStringLiteral("sessions")].toArray().isEmpty())
        << "nothing scored yet";

    auto* session = scene.control<QComboBox>(QStringLiteral("cboSession1"));
    session->setCurrentIndex(session->findText(QStringLiteral("1")));
    window.state().settings.RefreshInterval = 0;
    scene.control<QPushButton>(QStringLiteral("btnScoreStart"))->click();
    window.pollingTimer().stop(); // the rounds are the test's
    ASSERT_TRUE(generatorIs("running"));

    const auto scoringProgram = database.open();
    ScoringSimulator scoring(*scoringProgram, SimulationOptions{DemoMeetSeeder::ClubMeet, QStringLiteral("1"), 7});
    const PostedScore posted = scoring.postNext();
    // Taken after the running state has been published and before the round, so that a different
    // tag can be put down to the round.
    const std::string tag = store.current()->etag;
    window.liveScores().runPollingRound();
    ASSERT_TRUE(serveUntil([&] { return store.current()->etag != tag; }));

    const QJsonObject document = fetchDocument(window.displayUnits().service().httpPort());
    const QJsonArray sessions = document[QStringLiteral("sessions")].toArray();
    ASSERT_EQ(sessions.size(), 1) << "one generator";
    const QJsonObject scored = sessions[0].toObject();
    EXPECT_EQ(scored[QStringLiteral("title")].toString(), window.state().liveScores.headings[0].Title);
    const QJsonArray events = scored[QStringLiteral("events")].toArray();
    ASSERT_EQ(events.size(), window.state().liveScores.headings[0].NumEvents);
    // Events count from 1 and the array from 0, so event 2 is element 1.
    const QJsonObject event = events[posted.event - 1].toObject();
    const QJsonObject now = event[QStringLiteral("now")].toObject();
    EXPECT_EQ(now[QStringLiteral("num")].toInt(), posted.num);
    // The page shortens the first name to its initial: Jane Doe is shown as J Doe.
    EXPECT_EQ(now[QStringLiteral("name")].toString(), posted.firstName.left(1) + QLatin1Char(' ') + posted.lastName);
    EXPECT_EQ(now[QStringLiteral("score")].toString(), formatScore(posted.score));
    EXPECT_FALSE(now[QStringLiteral("gym")].toString().isEmpty());
    EXPECT_TRUE(scored[QStringLiteral("standingsAvailable")].toBool());
    // Looks for the name anywhere in the standings, because the rank depends on the scores already
    // in the demo meet.
    bool ranked = false;
    for (const QJsonValue& row : event[QStringLiteral("standings")].toArray())
        ranked = ranked || row.toObject()[QStringLiteral("name")].toString() == now[QStringLiteral("name")].toString();
    EXPECT_TRUE(ranked) << "the score shown is in its event's standings";
    EXPECT_FALSE(scored[QStringLiteral("allAround")].toArray().isEmpty());

    // A round that takes nothing new changes nothing; pausing does.
    const std::string unchanged = store.current()->etag;
    // With a long hold time and no further score posted, the next round has nothing to take, so
    // the tag has to stay the same.
    window.state().settings.RefreshInterval = 3600;
    window.liveScores().runPollingRound();
    QCoreApplication::processEvents();
    EXPECT_EQ(store.current()->etag, unchanged);
    scene.control<QCheckBox>(QStringLiteral("chkPause"))->click();
    ASSERT_TRUE(generatorIs("paused"));
    scene.control<QCheckBox>(QStringLiteral("chkPause"))->click();
    scene.control<QPushButton>(QStringLiteral("btnScoreStop"))->click();
    ASSERT_TRUE(generatorIs("stopped"));
    EXPECT_EQ(fetchDocument(window.displayUnits().service().httpPort())[QStringLiteral("sessions")].toArray().size(), 1)
        << "the last session's scores and standings stay while stopped";
}

TEST_P(LivePageFeedOnDemoMeet, SpectatorsShowsTheAddressWithItsCodeAndCopiesIt)
{
    MainWindow& window = this->window();
    // The port is picked at run time, so the expected address is put together from the one in use.
    const QString address = QStringLiteral("http://127.0.0.1:%1/live").arg(window.displayUnits().service().httpPort());

    bool shown = false;
    // The menu action opens a modal window and returns only when that closes. The checks are
    // therefore queued beforehand and run inside the modal window's own event loop.
    QTimer::singleShot(0, &window, [&] {
        auto* spectators = qobject_cast<LivePageWindow*>(QApplication::activeModalWidget());
        if (!spectators) {
            ADD_FAILURE() << "no spectators' window";
            // Whatever modal window came up instead has to be closed too, or trigger() would not
            // return.
            QApplication::activeModalWidget()->close();
            return;
        }
        shown = true;
        auto* addresses = namedControl<QListWidget>(*spectators, "lstSpectatorAddresses");
        EXPECT_EQ(addresses->count(), 1);
        // The count check above does not end the lambda, so an empty list must not lead to a null
        // item here.
        EXPECT_EQ(addresses->count() > 0 ? addresses->item(0)->text() : QString(), address);
        EXPECT_FALSE(namedControl<QLabel>(*spectators, "imgSpectatorCode")->pixmap().isNull());
        namedControl<QPushButton>(*spectators, "btnCopyAddress")->click();
        EXPECT_EQ(QApplication::clipboard()->text(), address);
        // Ends the modal loop, so that trigger() returns and the test goes on.
        spectators->close();
    });
    scene.control<QAction>(QStringLiteral("mnuSpectatorPage"))->trigger();
    // Fails if the queued checks never got as far as the right window, which would otherwise pass
    // unnoticed.
    EXPECT_TRUE(shown);

    // The same address is what a board with qr=1 shows.
    EXPECT_NE(window.displayUnits().liveDocument().addressCode().indexOf(address.toUtf8()), -1);
}

INSTANTIATE_TEST_SUITE_P(Engines, LivePageFeedOnDemoMeet, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });
