// The DPI of a window, of a monitor and of the system, as this process sees them (a process that
// declared no DPI awareness is told 96 by newer systems). The per-window and per-monitor functions
// came with Windows 10 1607 and 8.1: they are looked up at run time, and without them every
// answer is the system's DPI from the screen's device context. User-interface thread or any other.
#pragma once

#include <windows.h>

#include <cstdint>

// GetDpiForSystem, else LOGPIXELSX of the screen; 96 when nothing answers.
uint32_t SystemDpi();
// GetDpiForMonitor's effective DPI (shcore.dll), else SystemDpi.
uint32_t MonitorDpi(HMONITOR monitor);
// GetDpiForWindow, else the DPI of the window's monitor.
uint32_t WindowDpi(HWND hwnd);
