lumivane_add_test(NAME tiebreak_tests ENGINES SOURCES
    GeneratedMeetTest.cpp
    IndividualRankingTest.cpp
    RankingFixture.cpp
    TeamRankingTest.cpp
    TieMarkingTest.cpp
)
