# Sources of this folder: see the top CMakeLists.txt.
list(APPEND LAUNCHER_PURE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TabBarLayout.cpp
)
