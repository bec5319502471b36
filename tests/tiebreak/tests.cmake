lumivane_add_test(NAME tiebreak_tests SOURCES
    GeneratedMeetTest.cpp
    IndividualRankingTest.cpp
    RankingFixture.cpp
    TeamRankingTest.cpp
    TieMarkingTest.cpp
)
