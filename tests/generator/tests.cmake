lumivane_add_test(NAME generator_tests ENGINES SOURCES
    EventTeamMarkingTest.cpp
    GeneratorControlTest.cpp
    GeneratorStartTest.cpp
    LiveScoresEndToEndTest.cpp
    NcaaScreenBuildersTest.cpp
    NcaaStandingsTest.cpp
    QueueCoverageTest.cpp
    ScoreQueuePollerTest.cpp
    ScoreRowTextTest.cpp
    ShownScoresLogTest.cpp
)
