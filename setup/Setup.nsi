; The launcher's setup program, one per channel. Built by the CMake target `setup`
; (setup/CMakeLists.txt), which passes:
;   LAUNCHER_EXE    the built launcher (its version resource is the setup's version)
;   APP_ICON        the launcher's icon
;   CHANNEL         the channel id written to a new Config.ini as SrcID (checked when configured)
;   OUTFILE         the setup to write
;   PUBLISHER       the publisher's name for "Apps"
;   ALL_USERS       1: one install for every user under Program Files (needs elevation);
;                   0: the current user's own, under %LOCALAPPDATA%\Programs, no elevation
;   UPDATE_WAIT_MS  how long /UPDATE waits for the updating launcher to end
;
; Exit codes (silent or not): 0 done; 2 cancelled by the player; 3 a launcher is running;
; 4 a file or registry value could not be written or replaced; 5 the launcher that asked for an
; update did not end in time. A failed step never ends in 0.
;
; In-place update: the launcher starts
;   "<setup.exe>" /S /UPDATE /WAITPID=<its pid> /D=<its folder>
; and ends itself; the setup waits for that process, installs over it (Config.ini, shortcuts and
; the launcher's own settings stay as they are) and starts the new launcher from its folder.

Unicode true
SetCompressor /SOLID lzma
; Reproducible: no file times go into the setup, so the same inputs give the same bytes.
SetDateSave off
SetOverwrite on
AllowSkipFiles off

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh

!ifndef UPDATE_WAIT_MS
  !define UPDATE_WAIT_MS 60000
!endif
!ifndef ALL_USERS
  !define ALL_USERS 0
!endif

!define PRODUCT_CAPTION "KelmoOrvane登陆器"
!define EXE_NAME "OrvaneLauncher.exe"
!define UNINSTALLER "uninst.exe"
!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\OrvaneLauncher"
!define SETTINGS_KEY "Software\Orvane\Launcher"
!define EMULATION_KEY "Software\Microsoft\Internet Explorer\Main\FeatureControl\FEATURE_BROWSER_EMULATION"

; The version the launcher's own version resource gives ("1.1" is 1.1.0.0; "Apps" shows 1.1).
!getdllversion "${LAUNCHER_EXE}" LAUNCHER_V
!define VERSION_DOTTED "${LAUNCHER_V1}.${LAUNCHER_V2}.${LAUNCHER_V3}.${LAUNCHER_V4}"
!if ${LAUNCHER_V4} != 0
  !define DISPLAY_VERSION "${VERSION_DOTTED}"
!else if ${LAUNCHER_V3} != 0
  !define DISPLAY_VERSION "${LAUNCHER_V1}.${LAUNCHER_V2}.${LAUNCHER_V3}"
!else
  !define DISPLAY_VERSION "${LAUNCHER_V1}.${LAUNCHER_V2}"
!endif

Name "${PRODUCT_CAPTION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT_CAPTION} ${DISPLAY_VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow
!if ${ALL_USERS} == 1
  RequestExecutionLevel admin
  InstallDir "$PROGRAMFILES\Orvane"
  InstallDirRegKey HKLM "${UNINST_KEY}" "InstallLocation"
!else
  RequestExecutionLevel user
  InstallDir "$LOCALAPPDATA\Programs\Orvane"
  InstallDirRegKey HKCU "${UNINST_KEY}" "InstallLocation"
!endif

Var UpdateMode   ; 1 when started by the launcher for an in-place update
Var WaitPid      ; the updating launcher's process id, 0 when none was given

; ---- Pages (Chinese) ----------------------------------------------------------------------------
!define MUI_ICON "${APP_ICON}"
!define MUI_UNICON "${APP_ICON}"
!define MUI_ABORTWARNING
!define MUI_CUSTOMFUNCTION_ABORT OnCancel
!define MUI_CUSTOMFUNCTION_UNABORT un.OnCancel
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_FUNCTION StartLauncher
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "SimpChinese"

; ---- The setup's own version resource -----------------------------------------------------------
VIProductVersion "${VERSION_DOTTED}"
VIFileVersion "${VERSION_DOTTED}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductName" "${PRODUCT_CAPTION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileDescription" "${PRODUCT_CAPTION} 安装程序"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "FileVersion" "${DISPLAY_VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "ProductVersion" "${DISPLAY_VERSION}"
VIAddVersionKey /LANG=${LANG_SIMPCHINESE} "LegalCopyright" "${PUBLISHER}"

; ---- Shared by the setup and the uninstaller ----------------------------------------------------

; Sets RESULT to 1 while any launcher window exists (start window, game window, desktop icon).
!macro LauncherRunning RESULT
  StrCpy ${RESULT} 0
  Push $R8
  FindWindow $R8 "TFFrmMain"
  ${If} $R8 = 0
    FindWindow $R8 "TFFrmBrowser"
  ${EndIf}
  ${If} $R8 = 0
    FindWindow $R8 "TFFrmDeskIcon"
  ${EndIf}
  ${If} $R8 <> 0
    StrCpy ${RESULT} 1
  ${EndIf}
  Pop $R8
!macroend

; Returns only when no launcher runs. Silent: ends with 3 at once. Otherwise asks the player to
; close it, again after each retry; cancel ends with 2.
!macro DefineWaitForNoLauncher PREFIX
Function ${PREFIX}WaitForNoLauncher
  Push $0
  check:
  !insertmacro LauncherRunning $0
  ${If} $0 <> 0
    ${If} ${Silent}
      SetErrorLevel 3
      Quit
    ${EndIf}
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "${PRODUCT_CAPTION}正在运行。$\r$\n请关闭所有登陆器窗口（包括桌面上的动画图标）后点击“重试”，或点击“取消”退出。" \
      IDRETRY check
    SetErrorLevel 2
    Quit
  ${EndIf}
  Pop $0
FunctionEnd
!macroend
!insertmacro DefineWaitForNoLauncher ""
!insertmacro DefineWaitForNoLauncher "un."

; A step that could not write what it had to: say so, end with 4, never with success.
; $R9: what could not be written.
!macro DefineWriteFailed PREFIX
Function ${PREFIX}WriteFailed
  SetErrorLevel 4
  DetailPrint "无法写入：$R9"
  ${IfNot} ${Silent}
    MessageBox MB_OK|MB_ICONSTOP "无法写入：$R9$\r$\n请确认登陆器已关闭、该文件夹可以写入，然后重试。"
  ${EndIf}
  Abort
FunctionEnd
!macroend
!insertmacro DefineWriteFailed ""
!insertmacro DefineWriteFailed "un."

; ---- Setup --------------------------------------------------------------------------------------

; Copies NAME from the unpacked payload into the install folder, replacing an older one. A
; failure (the file held open, no write access) fails the setup instead of being skipped.
!macro PlaceFile NAME
  System::Call 'kernel32::CopyFileW(w "$PLUGINSDIR\payload\${NAME}", w "$INSTDIR\${NAME}", i 0) i .r0'
  ${If} $0 = 0
    StrCpy $R9 "$INSTDIR\${NAME}"
    Call WriteFailed
  ${EndIf}
!macroend

!macro WriteRegChecked KIND KEY NAME VALUE
  ClearErrors
  WriteReg${KIND} SHCTX "${KEY}" "${NAME}" "${VALUE}"
  ${If} ${Errors}
    StrCpy $R9 "${KEY}\${NAME}"
    Call WriteFailed
  ${EndIf}
!macroend

; Waits (bounded) for the launcher that started this update to end. Only a process that runs
; this launcher's executable is waited for: a pid that has been reused by another program since
; is not. Ends with 5 when the time runs out.
Function WaitForUpdatingLauncher
  ${If} $WaitPid = 0
    Return
  ${EndIf}
  ; SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION
  System::Call 'kernel32::OpenProcess(i 0x00101000, i 0, i $WaitPid) p .r0'
  ${If} $0 P= 0
    Return  ; already gone (or not ours to see); the window check follows
  ${EndIf}
  StrCpy $2 ${NSIS_MAX_STRLEN}
  System::Call 'kernel32::QueryFullProcessImageNameW(p r0, i 0, w .r1, *i r2) i .r3'
  ${If} $3 <> 0
    ${GetFileName} "$1" $1
    ${If} $1 != "${EXE_NAME}"
      System::Call 'kernel32::CloseHandle(p r0)'
      Return
    ${EndIf}
  ${EndIf}
  System::Call 'kernel32::WaitForSingleObject(p r0, i ${UPDATE_WAIT_MS}) i .r4'
  System::Call 'kernel32::CloseHandle(p r0)'
  ${If} $4 <> 0  ; not WAIT_OBJECT_0: timed out (or the wait failed)
    SetErrorLevel 5
    Quit
  ${EndIf}
FunctionEnd

Function .onInit
  !if ${ALL_USERS} == 1
    SetShellVarContext all
  !else
    SetShellVarContext current
  !endif
  StrCpy $UpdateMode 0
  StrCpy $WaitPid 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/UPDATE" $R1
  ${IfNot} ${Errors}
  ${AndIf} $R1 == ""
    StrCpy $UpdateMode 1
    ClearErrors
    ${GetOptions} $R0 "/WAITPID=" $R1
    ; A plain positive decimal only: the number read back must give the same text.
    IntOp $R2 $R1 + 0
    ${IfNot} ${Errors}
    ${AndIf} $R2 > 0
    ${AndIf} "$R2" == "$R1"
      StrCpy $WaitPid $R2
    ${EndIf}
    Call WaitForUpdatingLauncher
  ${EndIf}
  Call WaitForNoLauncher
FunctionEnd

Function OnCancel
  SetErrorLevel 2
FunctionEnd

Function StartLauncher
  SetOutPath "$INSTDIR"  ; the launcher's working folder is its own
  Exec '"$INSTDIR\${EXE_NAME}"'
FunctionEnd

Section "Install"
  ; A launcher may have been started while the pages were shown.
  Call WaitForNoLauncher

  ; Unpack into the setup's own temporary folder first, then copy with a checked result.
  InitPluginsDir
  ClearErrors
  SetOutPath "$PLUGINSDIR\payload"
  File "/oname=${EXE_NAME}" "${LAUNCHER_EXE}"
  WriteUninstaller "$PLUGINSDIR\payload\${UNINSTALLER}"
  ${If} ${Errors}
    StrCpy $R9 "$PLUGINSDIR\payload"
    Call WriteFailed
  ${EndIf}

  ClearErrors
  CreateDirectory "$INSTDIR"
  ${If} ${Errors}
    StrCpy $R9 "$INSTDIR"
    Call WriteFailed
  ${EndIf}
  SetOutPath "$INSTDIR"
  !insertmacro PlaceFile "${EXE_NAME}"
  !insertmacro PlaceFile "${UNINSTALLER}"

  ; The channel's Config.ini, only where there is none: an upgrade keeps the player's own.
  ${IfNot} ${FileExists} "$INSTDIR\Config.ini"
    ClearErrors
    FileOpen $1 "$INSTDIR\Config.ini" w
    FileWrite $1 "[AppSet]$\r$\nSrcID=${CHANNEL}$\r$\n"
    FileClose $1
    ${If} ${Errors}
      StrCpy $R9 "$INSTDIR\Config.ini"
      Call WriteFailed
    ${EndIf}
  ${EndIf}

  ; Shortcuts: not again in an update, where the player may have removed them on purpose. The
  ; working folder of a shortcut is the current output folder, the install folder.
  ${If} $UpdateMode = 0
    ClearErrors
    CreateShortCut "$DESKTOP\${PRODUCT_CAPTION}.lnk" "$INSTDIR\${EXE_NAME}" "" "$INSTDIR\${EXE_NAME}" 0
    ${If} ${Errors}
      StrCpy $R9 "$DESKTOP\${PRODUCT_CAPTION}.lnk"
      Call WriteFailed
    ${EndIf}
    CreateShortCut "$SMPROGRAMS\${PRODUCT_CAPTION}.lnk" "$INSTDIR\${EXE_NAME}" "" "$INSTDIR\${EXE_NAME}" 0
    ${If} ${Errors}
      StrCpy $R9 "$SMPROGRAMS\${PRODUCT_CAPTION}.lnk"
      Call WriteFailed
    ${EndIf}
  ${EndIf}

  ; "Apps" (Programs and Features): the current user's key, or the machine's for all users.
  !insertmacro WriteRegChecked Str "${UNINST_KEY}" "DisplayName" "${PRODUCT_CAPTION}"
  !insertmacro WriteRegChecked Str "${UNINST_KEY}" "DisplayVersion" "${DISPLAY_VERSION}"
  !insertmacro WriteRegChecked Str "${UNINST_KEY}" "Publisher" "${PUBLISHER}"
  !insertmacro WriteRegChecked Str "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\${EXE_NAME}"
  !insertmacro WriteRegChecked Str "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
  !insertmacro WriteRegChecked Str "${UNINST_KEY}" "UninstallString" "$\"$INSTDIR\${UNINSTALLER}$\""
  !insertmacro WriteRegChecked Str "${UNINST_KEY}" "QuietUninstallString" "$\"$INSTDIR\${UNINSTALLER}$\" /S"
  !insertmacro WriteRegChecked DWORD "${UNINST_KEY}" "NoModify" 1
  !insertmacro WriteRegChecked DWORD "${UNINST_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $2 $3 $4
  !insertmacro WriteRegChecked DWORD "${UNINST_KEY}" "EstimatedSize" $2

  ${If} $UpdateMode = 1
    Call StartLauncher
  ${EndIf}
SectionEnd

; ---- Uninstaller --------------------------------------------------------------------------------

Function un.onInit
  !if ${ALL_USERS} == 1
    SetShellVarContext all
  !else
    SetShellVarContext current
  !endif
  Call un.WaitForNoLauncher
FunctionEnd

Function un.OnCancel
  SetErrorLevel 2
FunctionEnd

; Deletes one file the setup put there; a file that stays fails the uninstall.
!macro RemoveFile PATH
  Delete "${PATH}"
  ${If} ${FileExists} "${PATH}"
    StrCpy $R9 "${PATH}"
    Call un.WriteFailed
  ${EndIf}
!macroend

Section "Uninstall"
  Call un.WaitForNoLauncher

  ; Only a real folder that holds this uninstaller is this install's: never a reparse point
  ; (whose files live elsewhere). Anything else is left as it is, registry and shortcuts too.
  ; Only the files the setup wrote go; the folder goes when it is empty then.
  System::Call 'kernel32::GetFileAttributesW(w "$INSTDIR") i .r0'
  IntOp $1 $0 & 0x410  ; FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY
  ${If} $0 = -1
  ${OrIf} $1 <> 0x10
  ${OrIfNot} ${FileExists} "$INSTDIR\${UNINSTALLER}"
    SetErrorLevel 4
    ${IfNot} ${Silent}
      MessageBox MB_OK|MB_ICONSTOP "此文件夹不是${PRODUCT_CAPTION}的安装文件夹：$INSTDIR"
    ${EndIf}
    Abort
  ${EndIf}
  !insertmacro RemoveFile "$INSTDIR\${EXE_NAME}"
  !insertmacro RemoveFile "$INSTDIR\Config.ini"
  ; Run in place (_?=) the uninstaller cannot delete itself; the folder then stays with it.
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"

  Delete "$DESKTOP\${PRODUCT_CAPTION}.lnk"
  Delete "$SMPROGRAMS\${PRODUCT_CAPTION}.lnk"
  DeleteRegKey SHCTX "${UNINST_KEY}"

  ; What the launcher wrote for itself: remembered placement and the rest of its settings, and
  ; the page mode of its browser control. The player's screenshots (in Pictures) stay.
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "Software\Orvane"
  DeleteRegValue HKCU "${EMULATION_KEY}" "${EXE_NAME}"
SectionEnd
