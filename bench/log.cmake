# What the venue log costs the "check" replies, and the size of a busy day's log.
add_executable(log_bench ${CMAKE_CURRENT_LIST_DIR}/LogBenchmark.cpp)
target_link_libraries(log_bench PRIVATE lumivane_bench_support)
