lumivane_add_test(NAME db_tests ENGINES SOURCES
    DatabaseTest.cpp
    DatabaseTargetTest.cpp
    MeetTablesTest.cpp
    SchemaTest.cpp
    SchemaVersionTest.cpp
)

lumivane_add_test(NAME server_tests ENGINES SOURCES
    ServerAddressTest.cpp
    ServerConnectionTest.cpp
    ServerRecordsTest.cpp
    ServerScanTest.cpp
)
