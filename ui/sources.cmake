# Sources of the skinned framework; see the top CMakeLists.txt.
list(APPEND LAUNCHER_PURE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/stdUIToolbarModel.cpp
)
list(APPEND LAUNCHER_WIN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/stdUISkin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinScaled.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NineGrid.cpp
)
list(APPEND LAUNCHER_PURE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/stdUIElementLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FontFallback.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResizeStepPlan.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeptAreas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeptDraws.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PixelRows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AreaScale.cpp
)
# The pixel loops run for every pixel an animation draws: built for speed in every optimised build
# (the program is built for size, where GCC turns a short row copy into a string instruction).
# Not in Debug, where MSVC refuses /O2 beside its run-time checks.
if(MSVC)
  set(LAUNCHER_SPEED_OPTION /O2)
else()
  set(LAUNCHER_SPEED_OPTION -O2)
endif()
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/PixelRows.cpp
                            ${CMAKE_CURRENT_LIST_DIR}/AreaScale.cpp PROPERTIES
                            COMPILE_OPTIONS $<$<NOT:$<CONFIG:Debug>>:${LAUNCHER_SPEED_OPTION}>)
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
