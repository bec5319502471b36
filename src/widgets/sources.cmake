target_sources(lumivane_gui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TaskDialog.cpp
)
