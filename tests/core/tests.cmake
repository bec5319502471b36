lumivane_add_test(NAME core_tests SOURCES
    CountdownTimerTest.cpp
    LogFilesTest.cpp
    LogLineTest.cpp
    LumivaneOptionsTest.cpp
    ScoreFormatTest.cpp
    SetupValuesTest.cpp
    SupportBundleTest.cpp
)
