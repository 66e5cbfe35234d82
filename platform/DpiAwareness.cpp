/*
 * Fills a table of DPI functions found by name, then walks it from the finest awareness to the
 * coarsest until one setter succeeds. The choice works only from the table it is given, where a
 * null pointer means that step is skipped. The current awareness is read first, and an aware
 * process is left as it is.
 */
#include "platform/DpiAwareness.h"

#include "platform/SystemDlls.h"

namespace {

const int kProcessPerMonitorDpiAware = 2;  // PROCESS_PER_MONITOR_DPI_AWARE (shellscalingapi.h)

template <typename Fn>
void Bind(Fn& fn, HMODULE module, const char* name) {
  fn = module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)))
              : nullptr;
}

// The awareness numbers run from 0 (unaware) through 1 (system) to 2 (per-monitor), so above 0
// means aware. An invalid context gives -1 and counts as unaware.
bool IsAware(const TDpiAwarenessApi& api) {
  if (api.GetThreadDpiAwarenessContext && api.GetAwarenessFromDpiAwarenessContext)
    return api.GetAwarenessFromDpiAwarenessContext(api.GetThreadDpiAwarenessContext()) > 0;
  int awareness = 0;
  // A null handle asks about the calling process.
  if (api.GetProcessDpiAwareness && SUCCEEDED(api.GetProcessDpiAwareness(nullptr, &awareness)))
    return awareness > 0;
  return false;  // Windows 7: SetProcessDPIAware decides, and is harmless when already aware
}

}  // namespace

TDpiAwarenessApi SystemDpiAwarenessApi() {
  TDpiAwarenessApi api;
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");  // imported: always loaded
  Bind(api.GetThreadDpiAwarenessContext, user32, "GetThreadDpiAwarenessContext");
  Bind(api.GetAwarenessFromDpiAwarenessContext, user32, "GetAwarenessFromDpiAwarenessContext");
  Bind(api.SetProcessDpiAwarenessContext, user32, "SetProcessDpiAwarenessContext");
  Bind(api.SetProcessDPIAware, user32, "SetProcessDPIAware");
  // shcore only where user32 has no answer of its own (Windows 8.1 and 10 before 1607).
  if (!api.GetThreadDpiAwarenessContext || !api.SetProcessDpiAwarenessContext) {
    const HMODULE shcore = LoadSystemDll(L"shcore.dll");  // absent before Windows 8.1
    // Without shcore the module is null, and Bind then stores null instead of looking anything up.
    Bind(api.GetProcessDpiAwareness, shcore, "GetProcessDpiAwareness");
    Bind(api.SetProcessDpiAwareness, shcore, "SetProcessDpiAwareness");
  }
  return api;
}

TDpiAwarenessStep MakeProcessDpiAware(const TDpiAwarenessApi& api) {
  if (IsAware(api)) return TDpiAwarenessStep::AlreadyAware;
  if (api.SetProcessDpiAwarenessContext) {
    // Per-monitor v2 came with 1703; 1607 refuses it as an invalid context but has v1.
    if (api.SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
      return TDpiAwarenessStep::PerMonitorV2;
    if (api.SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE))
      return TDpiAwarenessStep::PerMonitor;
  }
  // SystemDpiAwarenessApi leaves this null when user32 has both context functions; refused
  // contexts then lead straight to SetProcessDPIAware.
  if (api.SetProcessDpiAwareness &&
      SUCCEEDED(api.SetProcessDpiAwareness(kProcessPerMonitorDpiAware)))
    return TDpiAwarenessStep::ShcorePerMonitor;
  if (api.SetProcessDPIAware && api.SetProcessDPIAware()) return TDpiAwarenessStep::SystemAware;
  return TDpiAwarenessStep::Unaware;
}
