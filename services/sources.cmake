# Sources of this folder: see the top CMakeLists.txt.
list(APPEND LAUNCHER_PURE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/VersionReply.cpp
)
list(APPEND LAUNCHER_WIN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/UpdateCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TipThread.cpp
)
list(APPEND LAUNCHER_WIN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Mute.cpp
)
