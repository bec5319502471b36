target_sources(lumivane_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BuildNXDB.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ConnectionDialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Database.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DatabaseTarget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DatabaseVersion.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DbError.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DnsSdBrowser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LocalPostgres.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OtherTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PostgresServerDiscovery.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultSet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SchemaCreator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScoringTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServerAddress.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServerConnection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServerList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServerRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServerScan.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SqlDialect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableBuilder.cpp
)
target_sources(lumivane_gui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DialogHeader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RegisteredServersChooser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TfrmFindNXServer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TfrmRegisteredServers.cpp
)
# DNS-SD for the server scan goes through the platform's Avahi daemon.
pkg_check_modules(AVAHI REQUIRED IMPORTED_TARGET avahi-client)
target_link_libraries(lumivane_core PRIVATE PkgConfig::AVAHI)
