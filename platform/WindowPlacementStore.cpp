/*
 * Keeps a window's placement as five registry values and lists the monitors' work areas. Loading
 * gathers all five into a TStoredPlacement and leaves the verdict to ValidPlacement; saving writes
 * them one by one, so it is not atomic.
 */
#include "platform/WindowPlacementStore.h"

#include "platform/ScopedWin.h"

#include <windows.h>

std::wstring PlacementRegistryKey = L"Software\\Orvane\\Launcher";

namespace {

// The order is shared: `fields` in LoadWindowPlacement and `values` in SaveWindowPlacement are
// matched to these names by index.
const wchar_t* const kNames[] = {L"WindowLeft", L"WindowTop", L"WindowWidth", L"WindowHeight",
                                 L"WindowMaximized"};

// A REG_DWORD of exactly four bytes, as a signed number.
bool ReadDword(HKEY key, const wchar_t* name, int64_t& value) {
  DWORD data = 0, size = sizeof(data), type = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(data))
    return false;
  // Restores the sign before widening: -8 is stored as 0xFFFFFFF8 and reads back as -8, not
  // 4294967288.
  value = static_cast<int32_t>(data);
  return true;
}

BOOL CALLBACK AddWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info = {};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(monitor, &info)) {
    const RECT& r = info.rcWork;
    reinterpret_cast<std::vector<TRect>*>(list)->push_back({r.left, r.top, r.right, r.bottom});
  }
  // TRUE keeps the enumeration going, so a monitor that cannot be queried is just skipped.
  return TRUE;
}

}  // namespace

bool LoadWindowPlacement(TWindowPlacement& placement) {
  ScopedRegKey key(ScopedRegKey::Open, PlacementRegistryKey.c_str(), KEY_QUERY_VALUE);
  if (!key) return false;
  TStoredPlacement s;
  int64_t* const fields[] = {&s.Left, &s.Top, &s.Width, &s.Height, &s.Maximized};
  // The first unreadable value ends the load before `placement` is touched.
  for (int i = 0; i < 5; ++i)
    if (!ReadDword(key, kNames[i], *fields[i])) return false;
  return ValidPlacement(s, placement);
}

bool SaveWindowPlacement(const TWindowPlacement& placement) {
  ScopedRegKey key(ScopedRegKey::Create, PlacementRegistryKey.c_str(), KEY_SET_VALUE);
  if (!key) return false;
  const TRect& b = placement.Bounds;
  const int32_t values[] = {b.Left, b.Top, b.Width(), b.Height(), placement.Maximized ? 1 : 0};
  bool ok = true;
  for (int i = 0; i < 5; ++i) {
    const DWORD data = static_cast<DWORD>(values[i]);
    // The write stands left of `&& ok`, so an earlier failure doesn't skip later values but still
    // makes the result false.
    ok = RegSetValueExW(key, kNames[i], 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                        sizeof(data)) == ERROR_SUCCESS && ok;
  }
  return ok;
}

std::vector<TRect> MonitorWorkAreas() {
  std::vector<TRect> areas;
  EnumDisplayMonitors(nullptr, nullptr, AddWorkArea, reinterpret_cast<LPARAM>(&areas));
  if (areas.empty()) {
    RECT r = {};
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) areas.push_back({r.left, r.top, r.right, r.bottom});
  }
  return areas;
}
