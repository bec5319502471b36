# Polling rounds of both generators against a large, mostly processed score queue, and the
# "check" replies display units get meanwhile.
if(TARGET lumivane_test_support)
    add_executable(polling_bench
        ${CMAKE_CURRENT_LIST_DIR}/PollingBenchmark.cpp
        ${CMAKE_CURRENT_LIST_DIR}/CheckDuringRounds.cpp
        ${CMAKE_CURRENT_LIST_DIR}/QueueFixture.cpp)
    target_link_libraries(polling_bench PRIVATE lumivane_bench_support lumivane_test_support)
endif()
