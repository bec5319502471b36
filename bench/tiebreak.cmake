# Copying a 3,000-gymnast meet into the working database and ranking it: one event, the
# all-around and the teams, on every meet-database engine the tests use.
if(TARGET lumivane_test_support)
    add_executable(tiebreak_bench ${CMAKE_CURRENT_LIST_DIR}/TieBreakBenchmark.cpp)
    target_link_libraries(tiebreak_bench PRIVATE lumivane_core lumivane_test_support)
endif()
