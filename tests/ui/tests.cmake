lumivane_add_test(NAME main_window_tests GUI ENGINES SOURCES
    DisplayUnitAttachmentTest.cpp
    DisplayUnitsPanelTest.cpp
    GeneratorWindowTest.cpp
    LivePageFeedTest.cpp
    LiveScoresReachUnitSimTest.cpp
    MainWindowTest.cpp
    NcaaWindowTest.cpp
    ProgramLogTest.cpp
    VenueFaultsTest.cpp
)
add_dependencies(main_window_tests unit-sim)

lumivane_add_test(NAME server_window_tests GUI SOURCES
    OperatorDialogsTest.cpp
    ServerWindowsTest.cpp
)

lumivane_add_test(NAME tool_window_tests GUI SOURCES
    CountdownWindowTest.cpp
    FailureMessagesTest.cpp
    SettingsWindowTest.cpp
    VenueLogWindowTest.cpp
)

lumivane_add_test(NAME results_window_tests GUI ENGINES SOURCES
    CheckedComboBoxTest.cpp
    LiveStandingsTest.cpp
    ResultsReachUnitSimTest.cpp
    ResultsWindowTest.cpp
)
add_dependencies(results_window_tests unit-sim)
