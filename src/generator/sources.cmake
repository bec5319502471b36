target_sources(lumivane_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/EventTeamMarking.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GeneratorControl.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GeneratorStart.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RoundMarks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScoreQueuePoller.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScoreQueueStatements.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScoreRowText.cpp
)
target_sources(lumivane_gui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/GeneratorRowsView.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LiveScoreGenerator.cpp
)
