# Sources of the skinned framework; see the top CMakeLists.txt.
list(APPEND LAUNCHER_PURE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/stdUIToolbarModel.cpp
)
list(APPEND LAUNCHER_WIN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/stdUISkin.cpp
)
