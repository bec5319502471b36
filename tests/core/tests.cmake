lumivane_add_test(NAME core_tests SOURCES
    CountdownTimerTest.cpp
    IniSettingsTextTest.cpp
    LogFilesTest.cpp
    LogLineTest.cpp
    LumivaneOptionsTest.cpp
    ScoreFormatTest.cpp
    ServerRetryWaitTest.cpp
    SetupValuesTest.cpp
    SupportBundleTest.cpp
)
