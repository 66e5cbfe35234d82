// Makes the process DPI-aware at start, before it makes any window, where the manifest did not
// already (an older system that ignores the manifest's newer element, or a host that loaded the
// program without it). The best awareness the system offers wins: per-monitor v2 (Windows 10
// 1703), per-monitor (8.1, through user32 on 10 or shcore), then system-wide (Vista). Every
// function is looked up at run time: the program runs on Windows 7.
#pragma once

#include <windows.h>

// What the process is left with.
enum class TDpiAwarenessStep {
  AlreadyAware,     // aware before the call (the manifest, or the system decided)
  PerMonitorV2,     // SetProcessDpiAwarenessContext(PER_MONITOR_AWARE_V2)
  PerMonitor,       // SetProcessDpiAwarenessContext(PER_MONITOR_AWARE)
  ShcorePerMonitor, // SetProcessDpiAwareness(PROCESS_PER_MONITOR_DPI_AWARE)
  SystemAware,      // SetProcessDPIAware
  Unaware,          // nothing the system offers took
};

// The system functions the choice uses; any may be missing (null).
struct TDpiAwarenessApi {
  DPI_AWARENESS_CONTEXT(WINAPI* GetThreadDpiAwarenessContext)() = nullptr;
  int(WINAPI* GetAwarenessFromDpiAwarenessContext)(DPI_AWARENESS_CONTEXT) = nullptr;
  HRESULT(WINAPI* GetProcessDpiAwareness)(HANDLE, int*) = nullptr;  // shcore
  BOOL(WINAPI* SetProcessDpiAwarenessContext)(DPI_AWARENESS_CONTEXT) = nullptr;
  HRESULT(WINAPI* SetProcessDpiAwareness)(int) = nullptr;  // shcore
  BOOL(WINAPI* SetProcessDPIAware)() = nullptr;
};

// The functions of this system (user32 and shcore, looked up by name).
TDpiAwarenessApi SystemDpiAwarenessApi();

// Leaves an aware process alone; otherwise tries the setters best first until one takes.
TDpiAwarenessStep MakeProcessDpiAware(const TDpiAwarenessApi& api);
inline TDpiAwarenessStep MakeProcessDpiAware() { return MakeProcessDpiAware(SystemDpiAwarenessApi()); }
