target_sources(lumivane_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ApplicationErrorHandler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LumivaneOptions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MeetTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MonotonicClock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProgramRestart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RegistryKey.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScoreFormat.cpp
)
target_sources(lumivane_gui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/GeneratorStatusBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LumivaneApplication.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MessageBoxOperator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TfrmLVMain.cpp
)
