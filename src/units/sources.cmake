target_sources(lumivane_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ConnectedUnitList.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DiscoveryServer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayCommands.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayUnitDesk.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayUnitService.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DisplayUnitServiceConfig.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HttpListener.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HttpSession.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ListenRetry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ServiceRuntime.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SocketInheritance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UnitCommandQueue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UnitRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XmlRpcMessage.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XmlRpcReader.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XmlRpcValue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/XmlRpcWriter.cpp
)
target_sources(lumivane_gui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/DisplayUnitAttachment.cpp
)
