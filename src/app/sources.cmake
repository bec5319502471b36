target_sources(lumivane_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/MonotonicClock.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RegistryKey.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScoreFormat.cpp
)
target_sources(lumivane_gui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TfrmLVMain.cpp
)
