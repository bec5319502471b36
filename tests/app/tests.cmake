lumivane_add_test(NAME app_tests GUI SOURCES
    ApplicationErrorHandlerTest.cpp
    CommandLineTest.cpp
)
add_dependencies(app_tests lumivane)

# The real program through an outage of a PostgreSQL server of its own: a program of its
# own, so that ctest runs its minute of mostly waiting beside the other tests. It starts
# and stops the server and finds the program's restarted instance the Linux way.
if(UNIX)
    lumivane_add_test(NAME unattended_outage_tests SOURCES
        UnattendedOutageTest.cpp
    )
    add_dependencies(unattended_outage_tests lumivane unit-sim)
endif()
