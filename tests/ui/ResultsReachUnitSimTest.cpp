// The whole way of result screens: the main window's Results button opens the results
// window, an event, the all-around, the teams and two meets combined are queued and started,
// and the real unit-sim, finding the program over loopback, prints their 1022 records in
// queue order, each with the results core's rows for its request.
#include "DemoMeetSeeder.h"
#include "NamedControl.h"
#include "ProgramScene.h"
#include "RunningUnitSim.h"

#include "core/DbError.h"
#include "results/RequestFields.h"
#include "results/RequestText.h"
#include "results/ResultComputation.h"
#include "ui/main/DisplayUnitAttachment.h"
#include "ui/results/ResultsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Checks that what the results window queues is what a display unit receives over the network. The
// window is opened from the main window's button, the unit simulator connects, and four requests
// are queued and started. The test then shows one screen for each request itself and compares the
// record the unit received with rows that ResultComputation works out on a second connection. The
// end covers a lost connection and the freeing and reopening of the window. The fixture holds no
// state; its parameter is the database engine on which the test creates its own database.
class ResultsReachUnitSim : public ::testing::TestWithParam<SqlEngine> {};

// Turns the scores of a received record into one "place|name|team|score" text for each row, the
// form in which the expected rows are built. A missing field reads as an empty string, so a blank
// row becomes "|||".
QStringList recordRows(const QJsonObject& record)
{
    QStringList rows;
    for (const QJsonValue& item : record[QStringLiteral("scores")].toArray()) {
        const QJsonObject row = item.toObject();
        QStringList fields;
        for (const char* name : {"place", "name", "team", "score"})
            fields << row[QString::fromLatin1(name)].toString();
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

} // namespace

TEST_P(ResultsReachUnitSim, TheResultsButtonsWindowSendsTheCoresRowsToTheUnit)
{
    ScratchDatabase database(GetParam());
    DemoMeetSeeder(*database.createMeetSchema()).seed();
    ProgramScene scene;
    scene.registerServer(database, QStringLiteral("Demo Meet"));
    ASSERT_TRUE(scene.startAndShow());
    MainWindow& main = *scene.window;
    auto* resultsButton = scene.control<QToolButton>(QStringLiteral("dxbtnDisplayResults"));

    // One window, brought back when minimised; its meet follows the main window's.
    EXPECT_EQ(main.resultsWindow(), nullptr);
    resultsButton->click();
    // A QPointer, because the window is deleted after it closes and the end of the test checks
    // that this has turned null.
    const QPointer<ResultsWindow> results = main.resultsWindow();
    ASSERT_TRUE(results);
    EXPECT_TRUE(results->isVisible());
    results->showMinimized();
    resultsButton->click();
    EXPECT_EQ(main.resultsWindow(), results.data());
    EXPECT_FALSE(results->isMinimized());
    auto* meet1 = namedControl<QComboBox>(*results, "dblcboMeet1");
    // The choice goes to another meet and back, so the window is seen to follow twice and the
    // requests below are made for the club meet.
    scene.chooseMeet(DemoMeetSeeder::QualifierMeet);
    EXPECT_EQ(meet1->currentData().toInt(), DemoMeetSeeder::QualifierMeet);
    scene.chooseMeet(DemoMeetSeeder::ClubMeet);
    EXPECT_EQ(meet1->currentData().toInt(), DemoMeetSeeder::ClubMeet);

    RunningUnitSim unit(main.displayUnits().service().udpPort(), main.displayUnits().service().httpPort());
    // Any record at all shows that the unit has found the program. Screens shown before that would
    // have no unit to go to.
    ASSERT_TRUE(unit.waitFor([](const QJsonObject&) { return true; })) << unit.report();

    // An event, the all-around, the teams and the all-around of two meets combined, the five
    // best of each: one screen each.
    auto* events = namedControl<QComboBox>(*results, "cboEvents");
    auto* title = namedControl<QLineEdit>(*results, "EditTitle");
    auto* add = namedControl<QPushButton>(*results, "btnAdd");
    // Five places fit on one screen of seven rows, which is why a single showNextScreen for each
    // queued line is enough below.
    namedControl<QLineEdit>(*results, "EditPlaces")->setText(QStringLiteral("5"));
    // Sets only the event and the title. The places, the meets and their weights go into each line
    // as they stand in the window at that moment.
    const auto queue = [&](const char* event, const QString& caption) {
        events->setCurrentIndex(events->findText(QString::fromLatin1(event)));
        title->setText(caption);
        add->click();
    };
    queue("Floor", QStringLiteral("Floor \"Top\" 5"));
    queue("AA", QStringLiteral("All-Around"));
    queue("Team", QStringLiteral("Teams"));
    // Ticked only after three lines have been queued, so the last request alone combines two
    // meets.
    namedControl<QCheckBox>(*results, "chkMeet2")->setChecked(true);
    auto* meet2 = namedControl<QComboBox>(*results, "dblcboMeet2");
    meet2->setCurrentIndex(meet2->findData(DemoMeetSeeder::QualifierMeet));
    namedControl<QSpinBox>(*results, "EditPct1")->setValue(50);
    namedControl<QSpinBox>(*results, "EditPct2")->setValue(50);
    queue("AA", QStringLiteral("Two Meets"));
    auto* lines = namedControl<QListWidget>(*results, "lstQueue");
    ASSERT_EQ(lines->count(), 4);
    namedControl<QPushButton>(*results, "btnStart")->click();
    ASSERT_TRUE(results->isRunning());

    const auto meet = database.open();
    ResultComputation core(*meet);
    for (int line = 0; line < lines->count(); ++line) {
        const QString request = lines->item(line)->text();
        core.computeRows(request);
        ASSERT_FALSE(core.rows().isEmpty()) << request.toStdString();
        // More than seven rows would take a second screen, and the next showNextScreen would go on
        // with the same line while the loop had moved to the next.
        ASSERT_LE(core.rows().size(), 7) << request.toStdString();
        // The third line queued is the one for the teams.
        const bool team = line == 2;
        QStringList expected;
        // A screen has seven rows whatever the result holds. Past the end, value(i) gives a blank
        // row, so five results are followed by two rows of "|||".
        for (int i = 0; i < 7; ++i) {
            const ResultsRow row = core.rows().value(i);
            expected << QStringList{row.Place, team ? QStringLiteral("*") : row.Name, row.Team, row.Score}.join(
                QLatin1Char('|'));
        }

        results->showNextScreen();
        QJsonObject received;
        // Waits for this request's title because the record of the screen before may be seen
        // first; the four titles differ. The predicate copies each record it looks at, so received
        // holds the matching one when the wait succeeds.
        ASSERT_TRUE(unit.waitFor([&](const QJsonObject& record) {
            received = record;
            return record[QStringLiteral("command")].toInt() == 1022
                   && record[QStringLiteral("title")].toString() == requestField(request, RequestField::Title);
        })) << request.toStdString()
            << "\n"
            << unit.report();
        QStringList shown = recordRows(received);
        if (team) { // a team screen leaves the names as they were
            // Section 0 is the place, and the sections from 2 on are team and score:
            // "1|X|Club|110.5" becomes "1|*|Club|110.5", like the expected row.
            for (QString& row : shown)
                row = row.section(QLatin1Char('|'), 0, 0) + QStringLiteral("|*|") + row.section(QLatin1Char('|'), 2);
        }
        EXPECT_EQ(shown, expected) << request.toStdString();
        EXPECT_EQ(received[QStringLiteral("restype")].toInt(), team ? 1 : 0);
        if (line == 0) {
            // The raw text is compared because a parsed QJsonObject no longer tells the order of
            // the keys or how the quotes in the title were escaped.
            EXPECT_TRUE(unit.lastLine().startsWith("{\"command\":1022,\"restype\":0,\"title\":\"Floor \\\"Top\\\" 5\","
                                                   "\"evname\":\"FLOOR\",\"scores\":[{\"place\":"))
                << unit.lastLine().toStdString();
        }
    }

    // A lost connection stops the cycle's timer with the program's other timers.
    EXPECT_TRUE(results->cycleTimer().isActive());
    // The error is handed straight to the handler, so the reaction is tested while the database
    // itself is still there.
    main.errorHandler().handleError(
        std::make_exception_ptr(DbError(DbError::Code::ConnectionLost, QStringLiteral("server gone"))));
    EXPECT_FALSE(results->cycleTimer().isActive());
    EXPECT_TRUE(unit.stop()) << unit.report();

    // Closed, it is freed and forgotten; the next click opens a new one.
    namedControl<QPushButton>(*results, "btnStop")->click();
    // Close is disabled while a cycle is running, and a click on a disabled button does nothing,
    // so Stop has to be clicked before this.
    namedControl<QPushButton>(*results, "btnClose")->click();
    // Deferred deletion waits for the event loop. Sending the posted DeferredDelete events carries
    // it out now, so the pointers can be checked at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(results);
    EXPECT_EQ(main.resultsWindow(), nullptr);
    resultsButton->click();
    EXPECT_NE(main.resultsWindow(), nullptr);
}

// Runs the test once for each engine of testEngines and puts the engine's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, ResultsReachUnitSim, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });
