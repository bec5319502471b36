lumivane_add_test(NAME results_tests SOURCES
    PlacingTest.cpp
    RequestTextTest.cpp
    ResultComputationTest.cpp
    ResultRequestBuilderTest.cpp
    ResultRequestsTest.cpp
)
