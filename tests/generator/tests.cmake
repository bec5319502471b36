lumivane_add_test(NAME generator_tests SOURCES
    EventTeamMarkingTest.cpp
    GeneratorControlTest.cpp
    GeneratorStartTest.cpp
    LiveScoresEndToEndTest.cpp
    NcaaScreenBuildersTest.cpp
    NcaaStandingsTest.cpp
    ScoreQueuePollerTest.cpp
    ScoreQueueStatementsTest.cpp
    ScoreRowTextTest.cpp
)
