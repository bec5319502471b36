lumivane_add_test(NAME core_tests SOURCES
    LumivaneOptionsTest.cpp
    ScoreFormatTest.cpp
)
