lumivane_add_test(NAME app_tests GUI SOURCES
    ApplicationErrorHandlerTest.cpp
    CommandLineTest.cpp
)
add_dependencies(app_tests lumivane)
