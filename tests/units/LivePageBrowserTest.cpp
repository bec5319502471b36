// The spectators' page in a real headless Chromium at a phone's width against the real
// service: the scores and standings of the live document, hostile text shown as text,
// updates without a reload, the notices; and a browser display unit showing the page's QR
// code with qr=1. With LUMIVANE_SCREENSHOT_DIR set, the page is also saved there as a PNG
// (for the README; never compared).
#include "BrowserHarness.h"
#include "HeadlessBrowser.h"
#include "TestRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

constexpr int PhoneWidth = 360;
constexpr int PhoneHeight = 740;

QJsonObject score(int num, const QString& name, const QString& gym, const QString& score)
{
    // The number is a JSON number but the score is a string, so "9.500" keeps its trailing zeros
    // on the way to the page.
    return {{"num", num}, {"name", name}, {"gym", gym}, {"score", score}};
}

QJsonObject placed(const QString& place, const QString& name, const QString& gym, const QString& score)
{
    // The place is text as well, and it may repeat: document() gives two gymnasts with 9.250 the
    // place "2".
    return {{"place", place}, {"name", name}, {"gym", gym}, {"score", score}};
}

// A live document as the program writes it (version 1), with `now` on vault.
QByteArray document(const QString& generator, const QJsonValue& now, const QString& hostile)
{
    // The hostile text goes into the standings here. A test that wants it on the board too must
    // also pass it in `now`.
    const QJsonArray vaultStandings{placed("1", "A Abel", "Tigers", "9.500"), placed("2", hostile, "Hawks", "9.250"),
                                    placed("2", "C Cole", "Tigers", "9.250")};
    const QJsonObject vault{{"name", "VT"},
                            {"now", now},
                            {"shown", QJsonArray{score(101, "A Abel", "Tigers", "9.500")}},
                            {"standings", vaultStandings}};
    // The second event has neither a score nor standings, so each document also exercises the
    // empty case.
    const QJsonObject bars{
        {"name", "UB"}, {"now", QJsonValue::Null}, {"shown", QJsonArray()}, {"standings", QJsonArray()}};
    const QJsonObject session{
        {"title", "1 - Morning"},
        {"events", QJsonArray{vault, bars}},
        {"allAround", QJsonArray{placed("1", "A Abel", "Tigers", "18.500")}},
        {"teams", QJsonArray{QJsonObject{{"place", "1"}, {"team", "Tigers Club"}, {"score", "36.550"}}}},
        {"standingsAvailable", true}};
    // The time in "updated" is fixed, so two documents differ only in the generator state, `now`
    // and the hostile name that the caller passes.
    return QJsonDocument(QJsonObject{{"version", 1},
                                     {"updated", "2026-03-07T14:05:09Z"},
                                     {"generator", generator},
                                     {"sessions", QJsonArray{session}}})
        .toJson(QJsonDocument::Compact);
}

// Each test gets its own service and browser. A test publishes through harness.liveDocument, loads
// a page with openAndWait, and after later changes uses waitFor on the same page.
class LivePageBrowser : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipped without a working Chromium, failed under CI, where the scripts install it.
        if (!browser.available())
            missingPrerequisite(browser.whyNotAvailable().toStdString());
    }

    bool openAndWait(const QString& target, const QString& ready, int width = PhoneWidth, int height = PhoneHeight)
    {
        // If open fails, the && skips the wait and ok stays false. The lambda reports through ok,
        // captured by reference, because the result has to outlive the serveWhile call.
        bool ok = false;
        serveWhile([&] { ok = browser.open(harness.url(target), width, height) && browser.waitFor(ready); });
        return ok;
    }

    bool waitFor(const QString& expression)
    {
        // For a page that is already open: nothing is loaded here, so a change it sees has reached
        // the page by itself.
        bool ok = false;
        serveWhile([&] { ok = browser.waitFor(expression); });
        return ok;
    }

    // innerText holds only what is rendered, so text in a hidden element or a closed details is
    // missing from it.
    QString pageText() { return browser.evaluate(QStringLiteral("document.body.innerText")).toString(); }

    // Members are destroyed in reverse order, so the browser goes before the harness whose pages
    // it shows.
    BrowserHarness harness;
    HeadlessBrowser browser;
};

} // namespace

TEST_F(LivePageBrowser, ShowsScoresAndStandingsAndUpdatesWithoutAReload)
{
    // If this were parsed as markup, the image would fail to load and its onerror would set
    // window.injected, and a b element would appear. The checks below look for each of these
    // traces.
    const QString hostile = QStringLiteral("<img src=x onerror=\"window.injected = 1\"><b>B Berg</b>");
    // The hostile name is in both the current score and the standings, so both ways of drawing a
    // name are tested.
    harness.liveDocument.publish(document(QStringLiteral("running"),
                                          score(102, hostile, QStringLiteral("Hawks"), QStringLiteral("9.250")),
                                          hostile),
                                 QDateTime::currentDateTimeUtc());
    // Two events, VT and UB, mean that the document has been drawn. The checks below read the page
    // only once, so they need this wait.
    ASSERT_TRUE(openAndWait(QStringLiteral("/live"),
                            QStringLiteral("document.querySelectorAll('#sessions .event').length === 2")));

    // textContent also covers closed details elements, where innerText would miss the standings.
    const QString text = browser.evaluate(QStringLiteral("document.body.textContent")).toString();
    // "No score on the board." comes from UB, whose `now` is null, and "102" from the current
    // score on VT.
    for (const char* expected : {"1 - Morning", "VT", "102", "9.250", "Hawks", "A Abel", "UB", "No score on the board.",
                                 "VT standings", "All-around", "Teams", "Tigers Club", "36.550", "Updated"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << " not in: " << text.toStdString();
    EXPECT_TRUE(text.contains(hostile)) << "hostile text shown as text";
    EXPECT_EQ(browser.evaluate(QStringLiteral("document.querySelectorAll('#sessions img, #sessions b').length")),
              QJsonValue(0));
    // typeof yields "undefined" for a property that was never set, so the handler has not run.
    EXPECT_EQ(browser.evaluate(QStringLiteral("typeof window.injected")), QJsonValue(QStringLiteral("undefined")));
    EXPECT_EQ(browser.evaluate(QStringLiteral("document.getElementById('state').textContent")), QJsonValue(QString()))
        << "no notice while the generator runs";
    // scrollWidth grows beyond the window when an element sticks out sideways, here at a width of
    // 360.
    EXPECT_EQ(browser.evaluate(QStringLiteral("document.documentElement.scrollWidth <= window.innerWidth")),
              QJsonValue(true))
        << "nothing wider than a phone";

    // The reader opens the vault standings; then a new score comes and the generator pauses.
    browser.evaluate(QStringLiteral("window.sameLoad = true; document.querySelector('details.standings').open = true"));
    harness.liveDocument.publish(
        document(QStringLiteral("paused"),
                 score(103, QStringLiteral("C Cole"), QStringLiteral("Tigers"), QStringLiteral("9.250")), hostile),
        QDateTime::currentDateTimeUtc());
    // querySelector takes the first match, which is in VT. The name changes from the hostile text
    // to C Cole, so the old document can't satisfy this wait.
    ASSERT_TRUE(waitFor(QStringLiteral("document.querySelector('.event .now .name').textContent === 'C Cole'")));
    // The mark was set on the window object, which a reload would replace.
    EXPECT_EQ(browser.evaluate(QStringLiteral("window.sameLoad === true")), QJsonValue(true)) << "no reload";
    EXPECT_EQ(browser.evaluate(QStringLiteral("document.querySelector('details.standings').open")), QJsonValue(true))
        << "what the reader opened stays open";
    EXPECT_EQ(browser.evaluate(QStringLiteral("document.getElementById('state').textContent")),
              QJsonValue(QStringLiteral("The scoreboard is paused.")));

    // The third document drops the hostile name from the standings as well, so the page saved
    // below shows ordinary names.
    harness.liveDocument.publish(
        document(QStringLiteral("running"),
                 score(103, QStringLiteral("C Cole"), QStringLiteral("Tigers"), QStringLiteral("9.250")),
                 QStringLiteral("B Berg")),
        QDateTime::currentDateTimeUtc());
    // Both conditions are false for the paused document, so this can't pass before the new one is
    // drawn.
    ASSERT_TRUE(waitFor(QStringLiteral("document.getElementById('state').textContent === '' && "
                                       "!document.body.textContent.includes('onerror')")));
    browser.saveScreenshotIfAsked(QStringLiteral("live-page"));
}

TEST_F(LivePageBrowser, WaitsForTheFirstDocumentAndShowsTheConnectionLost)
{
    // Nothing has been published yet, so the page has no document to draw and must say that it
    // waits.
    ASSERT_TRUE(openAndWait(QStringLiteral("/live?theme=dark"),
                            QStringLiteral("document.getElementById('state').textContent.includes('Waiting')")));
    EXPECT_EQ(browser.evaluate(QStringLiteral("document.documentElement.classList.contains('theme-dark')")),
              QJsonValue(true));
    // With a null `now`, neither event has a current score.
    harness.liveDocument.publish(document(QStringLiteral("stopped"), QJsonValue::Null, QStringLiteral("B Berg")),
                                 QDateTime::currentDateTimeUtc());
    ASSERT_TRUE(waitFor(QStringLiteral("document.getElementById('state').textContent.includes('stopped')")));
    EXPECT_TRUE(pageText().contains(QStringLiteral("No score on the board.")));

    // The page stays open while the service goes away, so it has to notice the loss itself and
    // unhide the band.
    harness.service.stop();
    ASSERT_TRUE(waitFor(QStringLiteral("!document.getElementById('band').hidden")));
    EXPECT_TRUE(pageText().contains(QStringLiteral("1 - Morning"))) << "what was shown stays";
}

TEST_F(LivePageBrowser, ABoardShowsTheSpectatorsCodeWithQr)
{
    // A plain rectangle is enough: the test checks that the image loads, not that it can be
    // scanned. It is published before the page opens.
    harness.liveDocument.publishAddressCode(
        QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><rect width=\"10\" "
                          "height=\"10\"/></svg>"));
    // Until the img exists, `|| {}` makes the comparison undefined > 0, which is false, instead of
    // an error on null. naturalWidth stays 0 until the picture has loaded, so an empty or broken
    // img does not pass.
    ASSERT_TRUE(openAndWait(QStringLiteral("/display?unit=F1&qr=1"),
                            QStringLiteral("(document.querySelector('#screen img') || {}).naturalWidth > 0"), 1280,
                            720));
    // getAttribute returns the path as written, while the src property would give a full URL with
    // the host and port of this run.
    EXPECT_EQ(browser.evaluate(QStringLiteral("document.querySelector('#screen img').getAttribute('src')")),
              QJsonValue(QStringLiteral("/qr.svg")));
}
