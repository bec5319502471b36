lumivane_add_test(NAME main_window_tests GUI SOURCES
    DisplayUnitAttachmentTest.cpp
    GeneratorWindowTest.cpp
    LiveScoresReachUnitSimTest.cpp
    MainWindowTest.cpp
)
add_dependencies(main_window_tests unit-sim)

lumivane_add_test(NAME server_window_tests GUI SOURCES
    OperatorDialogsTest.cpp
    ServerWindowsTest.cpp
)
