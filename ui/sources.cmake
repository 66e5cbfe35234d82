# Sources of the skinned framework; see the top CMakeLists.txt.
list(APPEND LAUNCHER_PURE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/stdUIToolbarModel.cpp
)
list(APPEND LAUNCHER_WIN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/stdUISkin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NineGrid.cpp
)
list(APPEND LAUNCHER_PURE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/stdUIElementLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontFallback.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResizeStepPlan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeptAreas.cpp
)
list(APPEND LAUNCHER_WIN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/stdUIContainer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdUIGraphics.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdUItooltip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdUIFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdUIimage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdUIbutton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdUILabel.cpp
)
list(APPEND LAUNCHER_WIN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/stdUIToolbar.cpp
)
