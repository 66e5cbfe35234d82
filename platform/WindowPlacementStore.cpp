/*
 * Moves a window placement between memory and the registry. Loading widens each stored value to 64
 * bits in a raw record and leaves the judgement of the numbers to ValidPlacement; saving writes
 * edges and sizes without checking them. Both directions pair values with the name tables by
 * index, so a table and the arrays beside it must change together.
 */
#include "platform/WindowPlacementStore.h"

#include "platform/ScopedWin.h"

#include <windows.h>

std::wstring PlacementRegistryKey = L"Software\\Orvane\\Launcher";

namespace {

const wchar_t* const kNames[] = {L"WindowLeft", L"WindowTop", L"WindowWidth", L"WindowHeight",
                                 L"WindowMaximized"};
const wchar_t* const kMonitorNames[] = {L"WindowMonitorLeft", L"WindowMonitorTop",
                                        L"WindowMonitorWidth", L"WindowMonitorHeight",
                                        L"WindowDpi"};

// A REG_DWORD of exactly four bytes, as a signed number.
bool ReadDword(HKEY key, const wchar_t* name, int64_t& value) {
  DWORD data = 0, size = sizeof(data), type = 0;
  // The call rewrites `size` with the stored length: a longer value fails outright, a shorter one
  // is caught by the size test.
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(data))
    return false;
  // Through int32_t first, to keep the sign: 0xFFFFFF38 loads as -200, not 4294967096.
  value = static_cast<int32_t>(data);
  return true;
}

bool WriteDword(HKEY key, const wchar_t* name, int32_t value) {
  const DWORD data = static_cast<DWORD>(value);
  return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                        sizeof(data)) == ERROR_SUCCESS;
}

}  // namespace

bool LoadWindowPlacement(TWindowPlacement& placement) {
  ScopedRegKey key(ScopedRegKey::Open, PlacementRegistryKey.c_str(), KEY_QUERY_VALUE);
  if (!key) return false;
  TStoredPlacement s;
  int64_t* const fields[] = {&s.Left, &s.Top, &s.Width, &s.Height, &s.Maximized};
  for (int i = 0; i < 5; ++i)
    if (!ReadDword(key, kNames[i], *fields[i])) return false;
  int64_t* const monitor[] = {&s.MonitorLeft, &s.MonitorTop, &s.MonitorWidth, &s.MonitorHeight,
                              &s.Dpi};
  s.HasMonitor = true;
  // No early return: one missing value drops only the monitor, and the bounds still load.
  for (int i = 0; i < 5; ++i)
    if (!ReadDword(key, kMonitorNames[i], *monitor[i])) s.HasMonitor = false;
  return ValidPlacement(s, placement);
}

bool SaveWindowPlacement(const TWindowPlacement& placement) {
  ScopedRegKey key(ScopedRegKey::Create, PlacementRegistryKey.c_str(), KEY_SET_VALUE);
  if (!key) return false;
  const TRect& b = placement.Bounds;
  const int32_t values[] = {b.Left, b.Top, b.Width(), b.Height(), placement.Maximized ? 1 : 0};
  bool ok = true;
  // The write stands left of `&&`, so one failure doesn't skip the values after it.
  for (int i = 0; i < 5; ++i) ok = WriteDword(key, kNames[i], values[i]) && ok;
  const TRect& m = placement.Monitor;
  if (RectNotEmpty(m) && placement.Dpi != 0) {
    const int32_t monitor[] = {m.Left, m.Top, m.Width(), m.Height(),
                               static_cast<int32_t>(placement.Dpi)};
    for (int i = 0; i < 5; ++i) ok = WriteDword(key, kMonitorNames[i], monitor[i]) && ok;
  } else {
    // Not known this time: what an earlier run wrote would belong to other bounds.
    for (const wchar_t* name : kMonitorNames) RegDeleteValueW(key, name);
  }
  // Deletions don't count here: deleting a value that was never written also returns an error.
  return ok;
}
