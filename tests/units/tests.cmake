lumivane_add_test(NAME units_tests SOURCES
    BrowserUnitRoutesTest.cpp
    CheckReplyTest.cpp
    DisplayCommandsTest.cpp
    DisplayUnitServiceConfigTest.cpp
    DisplayUnitServiceTest.cpp
    UnitCommandQueueTest.cpp
    UnitHealthStoreTest.cpp
    UnitRequestRouterTest.cpp
    UnitSimTest.cpp
    XmlRpcCodecTest.cpp
)
add_dependencies(units_tests unit-sim)

# A real headless Chromium against the real service.
lumivane_add_test(NAME browser_tests SOURCES
    BrowserDisplayUnitTest.cpp
)
