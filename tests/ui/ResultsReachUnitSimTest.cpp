// The whole way of a result screen: the main window's Results button opens the results
// window, a queued request is started, and the real unit-sim, finding the program over
// loopback, prints the 1022 record whose rows are the results core's rows for that request.
#include "DemoMeetSeeder.h"
#include "ProgramScene.h"
#include "RunningUnitSim.h"

#include "core/DbError.h"
#include "results/ResultComputation.h"
#include "ui/DisplayUnitAttachment.h"
#include "ui/ResultsWindow.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>

using namespace lumivane;
using namespace lumivane::test;

namespace {

class ResultsReachUnitSim : public ::testing::TestWithParam<SqlEngine> {};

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
    const QPointer<ResultsWindow> results = main.resultsWindow();
    ASSERT_TRUE(results);
    EXPECT_TRUE(results->isVisible());
    results->showMinimized();
    resultsButton->click();
    EXPECT_EQ(main.resultsWindow(), results.data());
    EXPECT_FALSE(results->isMinimized());
    auto* meet1 = results->findChild<QComboBox*>(QStringLiteral("dblcboMeet1"));
    scene.chooseMeet(DemoMeetSeeder::QualifierMeet);
    EXPECT_EQ(meet1->currentData().toInt(), DemoMeetSeeder::QualifierMeet);
    scene.chooseMeet(DemoMeetSeeder::ClubMeet);
    EXPECT_EQ(meet1->currentData().toInt(), DemoMeetSeeder::ClubMeet);

    RunningUnitSim unit(main.displayUnits().service().udpPort(), main.displayUnits().service().httpPort());
    ASSERT_TRUE(unit.waitFor([](const QJsonObject&) { return true; })) << unit.report();

    auto* events = results->findChild<QComboBox*>(QStringLiteral("cboEvents"));
    events->setCurrentIndex(events->findText(QStringLiteral("Floor")));
    results->findChild<QLineEdit*>(QStringLiteral("EditTitle"))->setText(QStringLiteral("Floor \"Top\" 5"));
    results->findChild<QLineEdit*>(QStringLiteral("EditPlaces"))->setText(QStringLiteral("5"));
    results->findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
    results->findChild<QPushButton*>(QStringLiteral("btnStart"))->click();
    ASSERT_TRUE(results->isRunning());

    const QString request = results->findChild<QListWidget*>(QStringLiteral("lstQueue"))->item(0)->text();
    const auto meet = database.open();
    ResultComputation core(*meet);
    core.computeRows(request);
    ASSERT_FALSE(core.rows().isEmpty());
    QStringList expected;
    for (int i = 0; i < 7; ++i) {
        const ResultsRow row = core.rows().value(i);
        expected << QStringList{row.Place, row.Name, row.Team, row.Score}.join(QLatin1Char('|'));
    }

    results->showNextScreen();
    QJsonObject received;
    ASSERT_TRUE(unit.waitFor([&](const QJsonObject& record) {
        received = record;
        return record[QStringLiteral("command")].toInt() == 1022;
    })) << unit.report();
    EXPECT_TRUE(unit.lastLine().startsWith("{\"command\":1022,\"restype\":0,\"title\":\"Floor \\\"Top\\\" 5\","
                                           "\"evname\":\"FLOOR\",\"scores\":[{\"place\":"))
        << unit.lastLine().toStdString();
    EXPECT_EQ(recordRows(received), expected);

    // A lost connection stops the cycle's timer with the program's other timers.
    EXPECT_TRUE(results->cycleTimer().isActive());
    main.errorHandler().handleError(
        std::make_exception_ptr(DbError(DbError::ConnectionLost, QStringLiteral("server gone"))));
    EXPECT_FALSE(results->cycleTimer().isActive());
    EXPECT_TRUE(unit.stop()) << unit.report();

    // Closed, it is freed and forgotten; the next click opens a new one.
    results->findChild<QPushButton*>(QStringLiteral("btnStop"))->click();
    results->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(results);
    EXPECT_EQ(main.resultsWindow(), nullptr);
    resultsButton->click();
    EXPECT_NE(main.resultsWindow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, ResultsReachUnitSim, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });
