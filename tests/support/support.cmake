find_package(GTest REQUIRED)

add_library(lumivane_test_support STATIC
    ${CMAKE_CURRENT_LIST_DIR}/HeadlessBrowser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MeetBuilder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NetworkRelay.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtPrinters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScratchDatabase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SettingsSandbox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TestRun.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UnitTestSupport.cpp
)
if(UNIX)
    # Runs PostgreSQL's server programs as Debian installs them.
    target_sources(lumivane_test_support PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PrivatePostgres.cpp)
endif()
target_include_directories(lumivane_test_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(lumivane_test_support PUBLIC lumivane_companions lumivane_core GTest::gtest Qt6::Test)

# Test code is compiled without optimisation: the code under test comes optimised from the
# libraries, and the test files (mostly GoogleTest's macros) build in about half the time.
add_library(lumivane_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/test_main.cpp)
target_link_libraries(lumivane_test_main PUBLIC lumivane_test_support)
target_compile_options(lumivane_test_main PUBLIC -O0)
lumivane_precompile(lumivane_test_main CORE TEST)

add_library(lumivane_gui_test_main STATIC ${CMAKE_CURRENT_LIST_DIR}/gui_test_main.cpp)
target_link_libraries(lumivane_gui_test_main PUBLIC lumivane_test_support lumivane_gui)
target_compile_options(lumivane_gui_test_main PUBLIC -O0)
lumivane_precompile(lumivane_gui_test_main GUI TEST)

# Every test file prints QString and QStringList as text (QtPrinters.h): the header goes
# first into each, in the precompiled headers of the entry libraries or forced in without
# them, so that no file prints them as bytes.
set(printers ${CMAKE_CURRENT_LIST_DIR}/QtPrinters.h)
target_compile_options(lumivane_test_support PRIVATE -include ${printers})
foreach(entry lumivane_test_main lumivane_gui_test_main)
    if(LUMIVANE_PCH)
        target_precompile_headers(${entry} PRIVATE ${printers})
    else()
        target_compile_options(${entry} PUBLIC -include ${printers})
    endif()
endforeach()

# lumivane_add_test(NAME name SOURCES ... [GUI] [ENGINES]): one test executable of a
# subsystem, registered with CTest; sources are relative to the calling folder. Every test is
# defined in this one directory scope, so all share the precompiled headers of their entry
# library (Qt Test's per-directory definitions would otherwise differ).
# ENGINES: a program of database tests, registered once per engine, so that each engine's
# cases run once and ctest reports each run: name.sqlite runs every test whose name does not
# say "PostgreSQL", name.postgresql those that do (ScratchDatabase fails a test that reaches
# the server without it). A run whose every test was skipped (no LUMIVANE_TEST_PG, no working
# Chromium, outside CI) exits with 77, which ctest shows as "Skipped" (TestRun.h).
function(lumivane_add_test)
    cmake_parse_arguments(ARG "GUI;ENGINES" "NAME" "SOURCES" ${ARGN})
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    set(entry lumivane_test_main)
    if(ARG_GUI)
        set(entry lumivane_gui_test_main)
    endif()
    target_link_libraries(${ARG_NAME} PRIVATE ${entry})
    if(LUMIVANE_PCH)
        target_precompile_headers(${ARG_NAME} REUSE_FROM ${entry})
    endif()
    if(ARG_ENGINES)
        add_test(NAME ${ARG_NAME}.sqlite COMMAND ${ARG_NAME} --gtest_filter=-*PostgreSQL*)
        add_test(NAME ${ARG_NAME}.postgresql COMMAND ${ARG_NAME} --gtest_filter=*PostgreSQL*)
        set(registered ${ARG_NAME}.sqlite ${ARG_NAME}.postgresql)
    else()
        add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME})
        set(registered ${ARG_NAME})
    endif()
    set_tests_properties(${registered} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        SKIP_RETURN_CODE 77
        TIMEOUT 600)
endfunction()
