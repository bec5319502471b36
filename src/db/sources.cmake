target_sources(lumivane_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/BuildNXDB.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Database.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DatabaseTarget.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DatabaseVersion.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DbError.cpp
    ${CMAKE_CURRENT_LIST_DIR}/OtherTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ResultSet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SchemaCreator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScoringTables.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServerList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SqlDialect.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TableBuilder.cpp
)
