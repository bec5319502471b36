lumivane_add_test(NAME results_tests ENGINES SOURCES
    LiveFeedDocumentTest.cpp
    LiveScoreHistoryTest.cpp
    PlacingTest.cpp
    RequestTextTest.cpp
    ResultChoiceRulesTest.cpp
    ResultChoiceTablesTest.cpp
    ResultComputationTest.cpp
    ResultRequestBuilderTest.cpp
    ResultRequestsTest.cpp
    ResultScreenCycleTest.cpp
)
