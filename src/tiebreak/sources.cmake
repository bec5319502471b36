target_sources(lumivane_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/LocalGymnastCopy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RankingFilter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TEventTieBreak.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TTeamTieBreak.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TieMarking.cpp
)
