# The four result requests of a 3,000-gymnast meet (an event, the all-around, the teams, and
# four such meets combined), on every meet-database engine the tests use.
if(TARGET lumivane_test_support)
    add_executable(results_bench ${CMAKE_CURRENT_LIST_DIR}/ResultsBenchmark.cpp)
    target_link_libraries(results_bench PRIVATE lumivane_core lumivane_test_support)
endif()
