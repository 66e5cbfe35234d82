# Sources of this folder: see the top CMakeLists.txt.
list(APPEND LAUNCHER_PURE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TabBarLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IconRequestQueue.cpp
)
list(APPEND LAUNCHER_WIN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/stdBrowser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stdBrowserTabBar.cpp
)
