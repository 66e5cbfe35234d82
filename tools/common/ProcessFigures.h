// What a process holds: private memory, GDI and user objects, kernel handles. Where the system
// reports no counts (Wine), they are counted by trying every handle value and by walking the
// process's windows (the *Counted flags say so). Shared by the long-session benchmark and tests.
#pragma once

#include <windows.h>
#include <psapi.h>

#include <vector>

namespace process_figures {

struct TProcessFigures {
  double PrivateMB = 0;
  DWORD GdiObjects = 0, UserObjects = 0, Handles = 0;
  bool GdiCounted = false, UserCounted = false, HandlesCounted = false;  // by trying handles
};

inline BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<DWORD*>(count);
  return TRUE;
}

inline BOOL CALLBACK CollectWindow(HWND w, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
  return TRUE;
}

inline TProcessFigures ReadProcessFigures() {
  TProcessFigures f;
  PROCESS_MEMORY_COUNTERS_EX pmc = {};
  pmc.cb = sizeof(pmc);
  if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc),
                           sizeof(pmc)))
    f.PrivateMB = (pmc.PrivateUsage ? pmc.PrivateUsage : pmc.PagefileUsage) / 1048576.0;
  f.GdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (f.GdiObjects == 0) {
    f.GdiCounted = true;
    for (ULONG i = 1; i < 0x10000; ++i)
      if (GetObjectType(ULongToHandle(i)) != 0) ++f.GdiObjects;
  }
  f.UserObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  if (f.UserObjects == 0) {
    // Wine: this process's windows (top-level, message-only and every child of them).
    f.UserCounted = true;
    const DWORD self = GetCurrentProcessId();
    auto countTree = [&](HWND w) {
      DWORD owner = 0;
      if (!GetWindowThreadProcessId(w, &owner) || owner != self) return;
      ++f.UserObjects;
      EnumChildWindows(w, CountWindow, reinterpret_cast<LPARAM>(&f.UserObjects));
    };
    std::vector<HWND> tops;
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&tops));
    for (HWND w = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); w;
         w = FindWindowExW(HWND_MESSAGE, w, nullptr, nullptr))
      tops.push_back(w);
    for (HWND w : tops) countTree(w);
  }
  if (!GetProcessHandleCount(GetCurrentProcess(), &f.Handles) || f.Handles == 0) {
    f.HandlesCounted = true;
    f.Handles = 0;
    DWORD flags = 0;
    for (ULONG i = 4; i < 0x10000; i += 4)
      if (GetHandleInformation(ULongToHandle(i), &flags)) ++f.Handles;
  }
  return f;
}

}  // namespace process_figures
