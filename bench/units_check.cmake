# "check" throughput and latency: many keep-alive display units polling over loopback.
add_executable(units_check_bench ${CMAKE_CURRENT_LIST_DIR}/units_check.cpp)
target_link_libraries(units_check_bench PRIVATE lumivane_bench_support)
