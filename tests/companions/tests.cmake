lumivane_add_test(NAME companions_tests SOURCES
    GymnastScoresTest.cpp
    LogCommandTest.cpp
    MeetDbCommandTest.cpp
    ResultRowsFormatTest.cpp
    ResultsCommandTest.cpp
    ScoringSimulatorTest.cpp
)
add_dependencies(companions_tests meetdb scoring-sim lumivane-results lumivane-log)
