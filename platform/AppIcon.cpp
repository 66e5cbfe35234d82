#include "platform/AppIcon.h"

#include "core/Dpi.h"
#include "platform/Dpi.h"

namespace {

const wchar_t kIconName[] = L"MAINICON";

using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);

// The icons made so far, by edge length; user-interface thread only.
struct TKeptIcon {
  int Pixels;
  HICON Icon;
};
TKeptIcon g_icons[8] = {};

}  // namespace

int AppIconPixels(TAppIconKind kind, uint32_t dpi) {
  static const GetSystemMetricsForDpiFn forDpi = [] {
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");  // imported: always loaded
    return reinterpret_cast<GetSystemMetricsForDpiFn>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetSystemMetricsForDpi")));
  }();
  const int metric = kind == TAppIconKind::Big ? SM_CXICON : SM_CXSMICON;
  if (forDpi) {
    const int pixels = forDpi(metric, dpi);
    if (pixels > 0) return pixels;
  }
  return ScaleBetweenDpi(GetSystemMetrics(metric), SystemDpi(), dpi);
}

HICON AppIconForDpi(TAppIconKind kind, uint32_t dpi) {
  const HINSTANCE module = GetModuleHandleW(nullptr);
  if (dpi == kDefaultDpi || dpi == 0) return LoadIconW(module, kIconName);  // shared by the system
  const int pixels = AppIconPixels(kind, dpi);
  for (TKeptIcon& kept : g_icons) {
    if (kept.Icon && kept.Pixels == pixels) return kept.Icon;
    if (!kept.Icon) {
      kept.Icon = static_cast<HICON>(
          LoadImageW(module, kIconName, IMAGE_ICON, pixels, pixels, LR_DEFAULTCOLOR));
      kept.Pixels = pixels;
      return kept.Icon;
    }
  }
  return LoadIconW(module, kIconName);  // more sizes than any run sees: the usual one
}

void SetWindowIconsForDpi(HWND window, uint32_t dpi) {
  const bool own = dpi != kDefaultDpi && dpi != 0;
  // The small one first: a window given its big icon alone has the system make a small one from
  // it (under Wine that made the start window show about 30 ms later at 144 DPI).
  SendMessageW(window, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(own ? AppIconForDpi(TAppIconKind::Small, dpi) : nullptr));
  SendMessageW(window, WM_SETICON, ICON_BIG,
               reinterpret_cast<LPARAM>(own ? AppIconForDpi(TAppIconKind::Big, dpi) : nullptr));
}
