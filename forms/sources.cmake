list(APPEND LAUNCHER_WIN_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FrmMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmLogin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmBrowser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmBrowserHandOver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmBrowserScreenshot.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmBrowserZoom.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmBrowserPlacement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmFullScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmScreenshotNotice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmAddAccount.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmDeleteCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmUpdate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmDeskIcon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmDeskTip.cpp
)
