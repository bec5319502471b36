lumivane_add_test(NAME companions_tests SOURCES
    GymnastScoresTest.cpp
    MeetDbCommandTest.cpp
    ScoringSimulatorTest.cpp
)
add_dependencies(companions_tests meetdb scoring-sim)
