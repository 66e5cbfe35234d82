// The application icon (the resource MAINICON, resources/app.ico) at the size the system draws it
// for a DPI: the big one (SM_CXICON: Alt+Tab, the taskbar) and the small one (SM_CXSMICON: the
// title, the notification area). The icon file carries 16 to 256 pixels, so every common scale
// gets a drawn size rather than a stretched one.
//
// At 96 DPI both are the icon the program has always used (LoadIconW's 32 pixels, which the
// system shrinks where it wants a small one) and a window keeps its class's icon untouched.
// Icons are loaded once per pixel size and kept for the run (they are shared: nobody frees them).
#pragma once

#include <windows.h>

#include <cstdint>

enum class TAppIconKind { Big, Small };

// The icon's edge in pixels at `dpi`: GetSystemMetricsForDpi where the system has it, else the
// system's metric scaled from the system DPI.
int AppIconPixels(TAppIconKind kind, uint32_t dpi);
// The application icon for `dpi` (not owned).
HICON AppIconForDpi(TAppIconKind kind, uint32_t dpi);
// Gives `window` its big and small icons for `dpi` (WM_SETICON); at 96 it takes them away again,
// so the window class's icon shows as it always has.
void SetWindowIconsForDpi(HWND window, uint32_t dpi);
