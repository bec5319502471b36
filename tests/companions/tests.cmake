lumivane_add_test(NAME companions_tests SOURCES
    MeetDbCommandTest.cpp
    ScoringSimulatorTest.cpp
)
add_dependencies(companions_tests meetdb scoring-sim)
