# The test programs' runs themselves: skipped, passed or failed as ctest must report them.
lumivane_add_test(NAME support_tests SOURCES
    TestRunTest.cpp
)
add_dependencies(support_tests db_tests browser_tests)
