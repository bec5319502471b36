// The browser display unit in a real headless Chromium against the real service: every
// record type on screen, hostile text shown as text, the connection-lost band and the
// recovery, and the read-only preview, overlay and wall. With LUMIVANE_SCREENSHOT_DIR set, the
// screens are also saved there as PNG files (for the README; never compared).
#include "BrowserHarness.h"
#include "HeadlessBrowser.h"
#include "TestRun.h"

#include "units/DisplayCommands.h"

#include <functional>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// innerText is the text as the page renders it, so styles and hidden elements affect it. The
// hostile-text test reads textContent instead. A result that is not a string becomes an empty
// QString here.
QString screenText(HeadlessBrowser& browser)
{
    return browser.evaluate(QStringLiteral("document.getElementById('screen').innerText")).toString();
}

// Builds a JavaScript condition for waitFor and does not evaluate it itself. Data attributes are
// strings, so the strict comparison needs the quotes: shows(1022) ends in === '1022'.
QString shows(int command)
{
    return QStringLiteral("document.getElementById('screen').dataset.command === '%1'").arg(command);
}

// Each test gets its own service, command queue and browser. A test fills the records in
// harness.state, queues a command through commands, and then serves until the page's data-command
// attribute shows that the page has taken it.
class BrowserDisplayUnit : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipped without a working Chromium, failed under CI, where the scripts install it.
        if (!browser.available())
            missingPrerequisite(browser.whyNotAvailable().toStdString());
        // These three names are the ones the live-scores case looks for. Beam must appear too,
        // although no score is held for it.
        setUpGenerators(harness.state, {QStringLiteral("Vault"), QStringLiteral("Bars"), QStringLiteral("Beam")});
    }

    // Opens the page and waits, serving the service, until `ready` holds in it.
    bool openAndWait(const QString& target, const QString& ready)
    {
        // The result leaves the callback through this variable. If the page cannot be opened, the
        // wait is skipped and the result stays false.
        bool ok = false;
        serveWhile([&] { ok = browser.open(harness.url(target)) && browser.waitFor(ready); });
        return ok;
    }

    // For a page that is already open: it serves while the browser waits and reloads nothing, so
    // the page has to reach the state by its own polling.
    bool waitFor(const QString& expression)
    {
        bool ok = false;
        serveWhile([&] { ok = browser.waitFor(expression); });
        return ok;
    }

    // Tests wait for this before they queue anything, because a command queued while no unit is
    // connected is dropped. The page can already show command 0 before its first poll has
    // registered F1.
    bool unitPolled() { return harness.state.connectedUnits.unitIds().contains(QStringLiteral("F1")); }

    BrowserHarness harness;
    // Built from parts of harness.state, so it has to stay declared after harness: members are
    // initialised in the order of declaration.
    DisplayCommands commands{harness.state.commandQueue, harness.state.connectedUnits, harness.state.settings};
    HeadlessBrowser browser;
};

} // namespace

// All the cases run on one open page, so each screen has to replace the one before it. The order
// of the table matters for that reason.
TEST_F(BrowserDisplayUnit, ShowsEveryRecordTypeWithItsTexts)
{
    // An interval of 1 is the shortest the page's query accepts, which keeps the waits below
    // short.
    ASSERT_TRUE(openAndWait(QStringLiteral("/display?unit=F1&interval=1"), shows(0)));
    ASSERT_TRUE(serveUntil([&] { return unitPolled(); }));
    ScreenRecords& screens = harness.state.screens;

    // queue fills the record and queues its command, command is the code the page must then show,
    // and texts are strings that must appear on the screen. The graphic case has no texts, as its
    // picture is checked at the end.
    const struct {
        const char* name;
        std::function<void()> queue;
        int command;
        QStringList texts;
    } cases[] = {
        {"live-scores",
         [&] {
             // A running generator is what adds live scores to a reply. No command is queued in
             // this case.
             harness.generator.running = true;
             // The first number is the event's place and the second the group, so 1, 1 is Vault
             // and 2, 1 is Bars. The screen shortens John Smith to J Smith and shows three
             // decimals: 13.1 becomes 13.100.
             holdScore(harness.state, 1, 1, 101, QStringLiteral("John"), QStringLiteral("Smith"), 9.725);
             holdScore(harness.state, 2, 1, 202, QStringLiteral("Ana"), QStringLiteral("Lopez"), 13.1);
         },
         1018,
         {"1 - Session 1", "Vault", "101", "J Smith", "9.725", "Bars", "A Lopez", "13.100", "Beam"}},
        {"results",
         [&] {
             screens.results.Title = QStringLiteral("Spring Open");
             screens.results.EvName = QStringLiteral("Vault");
             // Indexes 0 and 6 are the first and last of the seven rows, with the five between
             // them left empty. This shows that the page draws the last row even after a gap.
             screens.results.Rows[0] = {QStringLiteral("1"), QStringLiteral("Jane Doe"), QStringLiteral("Tigers"),
                                        QStringLiteral("9.800")};
             screens.results.Rows[6] = {QStringLiteral("7"), QStringLiteral("Kim Lee"), QStringLiteral("Hawks"),
                                        QStringLiteral("9.100")};
             commands.queueResults(QStringLiteral("F1"));
         },
         1022,
         {"Spring Open", "Vault", "Jane Doe", "Tigers", "9.800", "7", "Kim Lee", "Hawks", "9.100"}},
        {"ncaa-event",
         [&] {
             screens.ncaaEvent.Team = QStringLiteral("State University");
             screens.ncaaEvent.EvName = QStringLiteral("Beam");
             screens.ncaaEvent.Scores[0] = {QStringLiteral("A. Gymnast"), QStringLiteral("9.875")};
             screens.ncaaEvent.EvScore = QStringLiteral("49.200");
             screens.ncaaEvent.TmScore = QStringLiteral("196.425");
             commands.queueNcaaEvent();
         },
         1019,
         {"State University", "Beam", "A. Gymnast", "9.875", "49.200", "196.425"}},
        {"countdown",
         [&] {
             screens.countdown = {
                 1, {QStringLiteral("WARM-UP ENDS IN"), QStringLiteral("Rotation 2")}, QStringLiteral("04:59")};
             commands.queueCountdown();
         },
         1021,
         {"WARM-UP ENDS IN", "Rotation 2", "04:59"}},
        {"graphic", [&] { commands.queueGraphic(QStringLiteral("C:\\Ads\\logo")); }, 1003, {}},
        {"clear",
         [&] {
             // Stopped before the clear is queued: while the generator runs, live scores can
             // follow the clear in the same reply, and the screen would not stay at command 0.
             harness.generator.running = false;
             commands.queueClear(QStringLiteral("F1"));
         },
         0,
         {"F1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.queue();
        // The command is awaited before the texts are compared. Vault, for instance, is on both
        // the live-scores and the results screen, so a text alone could be found on the old
        // screen.
        ASSERT_TRUE(waitFor(shows(c.command))) << screenText(browser).toStdString();
        const QString text = screenText(browser);
        for (const QString& expected : c.texts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " not in: " << text.toStdString();
        browser.saveScreenshotIfAsked(QString::fromLatin1(c.name));
    }
    // After six screens in a row the band must still be hidden, as the service answered
    // throughout.
    EXPECT_EQ(browser.evaluate(QStringLiteral("document.querySelector('#band').hidden")), QJsonValue(true));

    // The clear removed the picture, so the graphic is queued again to look at its element. The
    // command carries C:\Ads\logo.BMP, and the page must drop the folder and ask for
    // /graphics/logo.BMP.
    commands.queueGraphic(QStringLiteral("C:\\Ads\\logo"));
    ASSERT_TRUE(waitFor(shows(1003)));
    // getAttribute gives the address as the page wrote it. The src property would give the
    // absolute one, with the harness's port in it.
    EXPECT_EQ(browser.evaluate(QStringLiteral("document.querySelector('#screen img').getAttribute('src')")),
              QJsonValue(QStringLiteral("/graphics/logo.BMP")))
        << "the picture is asked for by its base name";
}

// Sends markup, entities, right-to-left text and a very long word through the results record, then
// checks both that the text is there unchanged and that none of it became an element or ran.
TEST_F(BrowserDisplayUnit, ShowsHostileTextAsText)
{
    ASSERT_TRUE(openAndWait(QStringLiteral("/display?unit=F1&interval=1"), shows(0)));
    ASSERT_TRUE(serveUntil([&] { return unitPolled(); }));
    // The first two strings set window.injected if they are ever parsed as markup. The third holds
    // entities that are already written out and must not be decoded, so &amp; has to stay five
    // characters.
    const QStringList hostile{QStringLiteral("<script>window.injected = 1</script>"),
                              QStringLiteral("<img src=x onerror=\"window.injected = 2\">"),
                              QStringLiteral("\"Quotes\" & 'ampersands' &amp; &lt;b&gt;"),
                              QStringLiteral("שלום עולם مرحبا"), QString(300, QLatin1Char('W'))};
    ResultsScreen& results = harness.state.screens.results;
    results.Title = hostile[0];
    results.EvName = hostile[1];
    // Row r takes string r as the name and the next one as the team. The remainder wraps the last
    // row round: for row 4, (4 + 1) % 5 is 0. Each string is thus tried in both columns.
    for (int row = 0; row < hostile.size(); ++row)
        results.Rows.at(std::size_t(row)) = {QString::number(row + 1), hostile[row], hostile[(row + 1) % 5],
                                             QStringLiteral("9.000")};
    commands.queueResults(QStringLiteral("F1"));
    ASSERT_TRUE(waitFor(shows(1022)));
    // textContent returns the characters held in the document whatever the styles do with them, so
    // the strings can be compared exactly.
    const QString text = browser.evaluate(QStringLiteral("document.getElementById('screen').textContent")).toString();
    for (const QString& value : hostile)
        EXPECT_TRUE(text.contains(value)) << value.toStdString();
    // typeof turns a missing value into the string "undefined", which can come back as JSON;
    // undefined itself has no JSON form.
    EXPECT_EQ(browser.evaluate(QStringLiteral("typeof window.injected")), QJsonValue(QStringLiteral("undefined")));
    // The screen is built of div elements only. A script, img or b element below it could only
    // have come from the texts.
    EXPECT_EQ(browser.evaluate(QStringLiteral("document.querySelectorAll('#screen *:not(div)').length")), QJsonValue(0))
        << "only the page's own elements";
}

// The same page stays open from the first screen to the last, so the recovery is the page's own
// work and not that of a reload.
TEST_F(BrowserDisplayUnit, ShowsTheConnectionLostBandAndRecoversWhenTheServiceComesBack)
{
    ASSERT_TRUE(openAndWait(QStringLiteral("/display?unit=F1&interval=1"), shows(0)));
    ASSERT_TRUE(serveUntil([&] { return unitPolled(); }));
    harness.state.screens.results.Title = QStringLiteral("Before");
    commands.queueResults(QStringLiteral("F1"));
    ASSERT_TRUE(waitFor(shows(1022)));

    // Stops only the service. The page stays loaded in the browser and notices the loss when its
    // next poll fails.
    harness.service.stop();
    ASSERT_TRUE(waitFor(QStringLiteral("!document.getElementById('band').hidden")));
    EXPECT_TRUE(screenText(browser).contains(QStringLiteral("Before"))) << "the last screen stays";
    browser.saveScreenshotIfAsked(QStringLiteral("connection-lost"));

    // Starts again with the same configuration, while the browser is given no new address.
    harness.service.start(harness.config);
    // The page returns by its own retry, so the limit is a generous 30 seconds. The wait cannot be
    // left out: the next command is dropped if F1 is not connected yet.
    ASSERT_TRUE(serveUntil([&] { return unitPolled(); }, std::chrono::seconds(30)));
    harness.state.screens.results.Title = QStringLiteral("After");
    commands.queueResults(QStringLiteral("F1"));
    // Waiting for command 1022 would prove nothing, since the old screen already shows it. Both
    // conditions stand in one expression so that they must hold at the same moment.
    ASSERT_TRUE(waitFor(QStringLiteral("document.getElementById('band').hidden && "
                                       "document.getElementById('screen').innerText.includes('After')")));
}

// Follows one command from the queue to the unit and only then to the viewers. It is delivered by
// the unit's own call, and preview, overlay and wall show the result.
TEST_F(BrowserDisplayUnit, PreviewShowsTheUnitsScreenWithoutTakingItsCommands)
{
    // A plain client plays the unit, so the test decides when F1 polls. It stays open for the
    // whole test because commands are queued for connected units only.
    RawHttpClient unit(harness.httpPort());
    ASSERT_TRUE(unit.connected());
    serveWhile([&] { unit.check(QStringLiteral("F1")); });
    ASSERT_TRUE(serveUntil([&] { return unitPolled(); }));
    harness.state.screens.results.Title = QStringLiteral("Queued for F1");
    commands.queueResults(QStringLiteral("F1"));

    // The results command is already waiting, yet the preview must show 0: it mirrors what F1 has
    // received and not what is queued for it.
    ASSERT_TRUE(openAndWait(QStringLiteral("/preview?unit=F1"), shows(0)));
    // Two preview polls later the command still waits for the unit.
    serveWhile([&] { browser.evaluate(QStringLiteral("new Promise(done => setTimeout(done, 2500))")); });
    EXPECT_EQ(harness.state.commandQueue.pending().size(), 1u);
    // The one unit is the plain client. The preview has polled by now and must not have been
    // counted.
    EXPECT_TRUE(harness.health.units().size() == 1) << "the preview is no unit";

    XmlRpcValue records;
    // Only this call takes the command off the queue. The preview, still open, follows with its
    // next poll.
    serveWhile([&] { records = unit.check(QStringLiteral("F1")); });
    ASSERT_EQ(records.items().size(), 1u);
    EXPECT_EQ(records.items()[0].member(QStringLiteral("command"))->toInt(), 1022);
    ASSERT_TRUE(waitFor(shows(1022)));
    EXPECT_TRUE(screenText(browser).contains(QStringLiteral("Queued for F1")));

    // The queue is empty by now, so a page opened this late can show 1022 only from what the
    // service remembers of F1's last screen.
    ASSERT_TRUE(openAndWait(QStringLiteral("/overlay?unit=F1&preview=1"), shows(1022)));
    // This is how a browser reports a fully transparent background as a computed style.
    EXPECT_EQ(browser.evaluate(QStringLiteral("getComputedStyle(document.body).backgroundColor")),
              QJsonValue(QStringLiteral("rgba(0, 0, 0, 0)")))
        << "the overlay lets the video through";
    EXPECT_TRUE(screenText(browser).contains(QStringLiteral("Queued for F1")));

    // One tile, although a preview and an overlay for F1 were opened before: viewers add no tiles.
    ASSERT_TRUE(
        openAndWait(QStringLiteral("/wall"), QStringLiteral("document.querySelectorAll('.tile').length === 1")));
    // Compares only the start of the caption: the unit, its address and its state. Whatever
    // follows is left open.
    EXPECT_TRUE(browser.evaluate(QStringLiteral("document.querySelector('.tile .caption').textContent"))
                    .toString()
                    .startsWith(QStringLiteral("F1 · 127.0.0.1 · polling")));
    browser.saveScreenshotIfAsked(QStringLiteral("wall"));
}
