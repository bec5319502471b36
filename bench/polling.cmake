# One polling round of both generators against a large, mostly processed score queue.
if(TARGET lumivane_test_support)
    add_executable(polling_bench ${CMAKE_CURRENT_LIST_DIR}/PollingBenchmark.cpp)
    target_link_libraries(polling_bench PRIVATE lumivane_core lumivane_test_support)
    target_include_directories(polling_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests/generator)
endif()
