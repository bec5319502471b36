lumivane_add_test(NAME units_tests SOURCES
    CheckReplyTest.cpp
    DisplayCommandsTest.cpp
    DisplayUnitServiceConfigTest.cpp
    DisplayUnitServiceTest.cpp
    UnitSimTest.cpp
    XmlRpcCodecTest.cpp
)
add_dependencies(units_tests unit-sim)
