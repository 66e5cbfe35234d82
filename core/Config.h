// The launcher's configuration and the process-wide values several windows share.
//
// LoadConfig runs once at process start, in every mode, before the command line is examined: it
// reads "Config.ini" beside the executable (section AppSet, key SrcID; read only, never written)
// and forms the start and login page addresses. The second-account override is applied later by
// the start window of a "|Type=NewAccount|" start. Everything here belongs to the user-interface
// thread. The build-time constants and every fixed address are in core/Addresses.h.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "core/Geometry.h"

// The operating-system version (GetVersionExW with the plain 276-byte record).
extern OSVERSIONINFOW OsVersion;
// The game window is in full-screen mode.
extern bool IsFullScreen;
// Where the game window's skinned top band lies: (1, 1) to (width - 1, 100).
extern TRect FrameBarInsets;
// The game window to hand a new account's game to: -1 none, 0 none wanted (second account with a
// game window of its own), else a window handle (Windows handles are 32-bit values).
extern int32_t FromHandle;
// The cleaned SrcID of Config.ini; empty when the file does not exist.
extern std::wstring SourceId;
extern std::wstring LoginUrl;  // login page with the source id
extern std::wstring StartUrl;  // what the login overlay loads: the start page, or for a second
                               // account the login page without cookies

// The start-up reading for this executable (Config.ini in the executable's folder).
void LoadConfig();
// The same for a given folder (with or without a trailing `\`); used by LoadConfig and by tests.
void LoadConfigFrom(const std::wstring& folder);

// The source id of a folder's Config.ini: empty when the file does not exist, "tessel-unknow"
// when the key is absent, else the cleaned value (at most 2047 characters are read).
std::wstring ReadSourceId(const std::wstring& folder);

// The parameter text of this process's command line (core/LaunchMode.h: CommandLineParams).
std::wstring LauncherCommandLine();

// Second-account override, applied by the start window when the command line's Type is
// NewAccount: FromHandle from the command line's FromHandle (0 when missing or not a decimal
// number) and StartUrl = the login page with "bCookie=No". Calling it twice changes nothing more.
//   const std::wstring cmd = LauncherCommandLine();
//   if (GetParamValue(cmd, L"Type") == L"NewAccount") ApplySecondAccountOverride(cmd);
void ApplySecondAccountOverride(const std::wstring& commandLine);

// FromHandle as a window handle (null for -1 and 0; not checked for being alive).
HWND FromHandleWindow();
