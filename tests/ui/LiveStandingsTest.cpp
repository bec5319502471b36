// The spectators' standings ask exactly what the results window queues with "Add each
// event" as it opens on the meet (every session, level, gym and age group, the team
// options of the settings), and give the rows that window's screens would show.
#include "results/LiveStandings.h"

#include "DemoMeetSeeder.h"
#include "NamedControl.h"
#include "ScratchDatabase.h"
#include "ScriptedOperator.h"
#include "SettingsSandbox.h"

#include "db/Database.h"
#include "results/RequestText.h"
#include "results/ResultComputation.h"
#include "ui/main/SharedState.h"
#include "ui/results/ResultsWindow.h"
#include "units/DisplayCommands.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

class LiveStandingsOnDemoMeet : public ::testing::TestWithParam<SqlEngine> {};

// A request line without its unit and title.
QString body(const QString& line)
{
    return line.mid(line.indexOf(QLatin1Char(']'), line.indexOf(QLatin1Char(']')) + 1) + 1);
}

} // namespace

TEST_P(LiveStandingsOnDemoMeet, AskWhatTheResultsWindowQueuesForEachEvent)
{
    ScratchDatabase database(GetParam());
    DemoMeetSeeder(*database.createMeetSchema()).seed();
    const SettingsSandbox sandbox;
    SettingsKey custom = SettingsKey::kestrova().subKey(QStringLiteral("Custom"));
    custom.writeInteger(QStringLiteral("TeamScoresCount"), 3);
    const std::unique_ptr<Database> meet = database.open();
    ScriptedOperator answers;
    SharedState state;
    DisplayCommands commands(state.commandQueue, state.connectedUnits, state.settings);
    ResultsWindow window({*meet, answers, commands, state.screens.results, SettingsKey::kestrova()},
                         DemoMeetSeeder::ClubMeet);
    namedControl<QPushButton>(window, "btnAddEvent")->click();
    auto* queue = namedControl<QListWidget>(window, "lstQueue");
    QStringList queued;
    for (int row = 0; row < queue->count(); ++row)
        queued << body(queue->item(row)->text());

    ResultSet group =
        meet->query(QStringLiteral("select Def_EventID from Meets where MeetID = ?"), {DemoMeetSeeder::ClubMeet});
    ASSERT_TRUE(group.next());
    LiveStandings standings(*meet, TeamOptions::fromSettings(custom));
    const QStringList asked = standings.requests(DemoMeetSeeder::ClubMeet, group.int32(0), {});
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked, queued);

    // The rows are the results core's for those requests.
    const LiveStandings::Standings rows = standings.compute(DemoMeetSeeder::ClubMeet, group.int32(0), {});
    ResultComputation computation(*meet);
    computation.computeRows(requestLine(QString(), QString(), asked.at(asked.size() - 2)));
    ASSERT_FALSE(rows.allAround.isEmpty());
    ASSERT_EQ(rows.allAround.size(), computation.rows().size());
    for (qsizetype i = 0; i < rows.allAround.size(); ++i)
        EXPECT_EQ(rows.allAround[i].Name, computation.rows()[i].Name) << i;
    EXPECT_EQ(rows.events.size(), asked.size() - 2);
    EXPECT_FALSE(rows.teams.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, LiveStandingsOnDemoMeet, ::testing::ValuesIn(testEngines()),
                         [](const auto& info) { return engineName(info.param); });
