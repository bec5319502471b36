lumivane_add_test(NAME generator_tests SOURCES
    EventTeamMarkingTest.cpp
    GeneratorControlTest.cpp
    GeneratorStartTest.cpp
    LiveScoresEndToEndTest.cpp
    ScoreQueuePollerTest.cpp
    ScoreRowTextTest.cpp
)
