lumivane_add_test(NAME units_tests SOURCES
    BrowserUnitRoutesTest.cpp
    CheckReplyTest.cpp
    DisplayCommandsTest.cpp
    DisplayUnitServiceConfigTest.cpp
    DisplayUnitServiceTest.cpp
    LivePageTest.cpp
    LivePageAddressesTest.cpp
    UnitCommandQueueTest.cpp
    UnitHealthStoreTest.cpp
    UnitRequestRouterTest.cpp
    UnitSimTest.cpp
    XmlRpcCodecTest.cpp
)
add_dependencies(units_tests unit-sim)

# Real programs from outside the build against the real service: a headless Chromium, and
# nginx with the shipped configuration (copied next to the tests).
lumivane_add_test(NAME browser_tests SOURCES
    BrowserDisplayUnitTest.cpp
    LivePageBrowserTest.cpp
    LivePageNginxTest.cpp
)
configure_file(${PROJECT_SOURCE_DIR}/packaging/nginx/lumivane-live.conf
               ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/nginx/lumivane-live.conf COPYONLY)
