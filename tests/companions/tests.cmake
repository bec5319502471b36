lumivane_add_test(NAME companions_tests ENGINES SOURCES
    GymnastScoresTest.cpp
    LogCommandTest.cpp
    MeetDbCommandTest.cpp
    ResultRowsFormatTest.cpp
    ResultsCommandTest.cpp
    SameResultsOnBothEnginesTest.cpp
    ScoringSimulatorTest.cpp
)
add_dependencies(companions_tests meetdb scoring-sim lumivane-results lumivane-log)
