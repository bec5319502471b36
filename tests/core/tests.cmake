lumivane_add_test(NAME core_tests SOURCES
    CountdownTimerTest.cpp
    IniSettingsTextTest.cpp
    LumivaneOptionsTest.cpp
    ScoreFormatTest.cpp
    ServerRetryWaitTest.cpp
    SetupValuesTest.cpp
)
