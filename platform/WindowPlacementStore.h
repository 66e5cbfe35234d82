// Where the game window's placement is kept between runs: five values of the user's key
// HKCU\Software\Orvane\Launcher (REG_DWORD: WindowLeft, WindowTop, WindowWidth, WindowHeight,
// WindowMaximized; the first four read as signed), and beside them the monitor the window was on
// and its DPI (WindowMonitorLeft, WindowMonitorTop, WindowMonitorWidth, WindowMonitorHeight,
// WindowDpi), which older versions did not write and ignore when reading.
// The registry is outside input: a value of another type or size counts as missing, and a missing
// value makes the whole placement unknown (of the monitor's values: the monitor unknown).
// User-interface thread.
#pragma once

#include <string>

#include "core/WindowPlacement.h"

// The key below HKEY_CURRENT_USER. The test program points it at a key of its own.
extern std::wstring PlacementRegistryKey;

// The saved placement, checked by ValidPlacement; false when there is none, or any value is
// missing, of another type or size, or absurd.
bool LoadWindowPlacement(TWindowPlacement& placement);
// Saves the placement (creating the key); false when it could not be written.
bool SaveWindowPlacement(const TWindowPlacement& placement);
