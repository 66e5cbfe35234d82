#include "platform/Dpi.h"

#include "core/Dpi.h"
#include "platform/SystemDlls.h"

namespace {

// Declared here: the build's headers may predate them, and they are bound by name anyway.
using GetDpiForSystemFn = UINT(WINAPI*)();
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int /*MONITOR_DPI_TYPE*/, UINT*, UINT*);
const int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

template <typename Fn>
Fn User32Function(const char* name) {
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");  // imported: always loaded
  return user32 ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(user32, name)))
                : nullptr;
}

// A DPI a system call may sensibly give (anything else is taken for a failure).
bool Plausible(UINT dpi) { return dpi >= 24 && dpi <= 9600; }

}  // namespace

uint32_t SystemDpi() {
  static const GetDpiForSystemFn forSystem = User32Function<GetDpiForSystemFn>("GetDpiForSystem");
  if (forSystem) {
    const UINT dpi = forSystem();
    if (Plausible(dpi)) return dpi;
  }
  uint32_t dpi = kDefaultDpi;
  if (HDC screen = GetDC(nullptr)) {
    const int caps = GetDeviceCaps(screen, LOGPIXELSX);
    if (caps > 0 && Plausible(static_cast<UINT>(caps))) dpi = static_cast<uint32_t>(caps);
    ReleaseDC(nullptr, screen);
  }
  return dpi;
}

uint32_t MonitorDpi(HMONITOR monitor) {
  static const GetDpiForMonitorFn forMonitor = [] {
    const HMODULE shcore = LoadSystemDll(L"shcore.dll");  // absent before Windows 8.1
    return shcore ? reinterpret_cast<GetDpiForMonitorFn>(
                        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                  : nullptr;
  }();
  UINT x = 0, y = 0;
  if (monitor && forMonitor && SUCCEEDED(forMonitor(monitor, kEffectiveDpi, &x, &y)) &&
      Plausible(x))
    return x;
  return SystemDpi();
}

uint32_t WindowDpi(HWND hwnd) {
  static const GetDpiForWindowFn forWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  if (forWindow && hwnd) {
    const UINT dpi = forWindow(hwnd);
    if (Plausible(dpi)) return dpi;
  }
  return MonitorDpi(hwnd ? MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST) : nullptr);
}
