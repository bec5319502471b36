lumivane_add_test(NAME app_tests GUI SOURCES
    ApplicationErrorHandlerTest.cpp
)
