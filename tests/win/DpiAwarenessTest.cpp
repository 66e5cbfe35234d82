// The process's DPI awareness: the manifest the launcher carries, the choice of setter at start
// on systems of every age (the system functions replaced by stand-ins that record their calls),
// and what this system makes of it. Also the application icon at the sizes of a DPI, for the
// windows and for the notification area.
#include <gtest/gtest.h>

#include "core/Dpi.h"
#include "platform/AppIcon.h"
#include "platform/DpiAwareness.h"
#include "platform/TrayIcon.h"
#include "TestSupport.h"

#include <string>
#include <vector>

namespace {

// ---- stand-ins for the system's functions ---------------------------------------------------------

struct TFakeSystem {
  int Awareness = 0;                // what the process is now (0 unaware, 1 system, 2 per monitor)
  bool AcceptsV2 = true;            // SetProcessDpiAwarenessContext takes per-monitor v2
  bool AcceptsContexts = true;      // ... takes any context at all
  bool ShcoreAccepts = true;
  std::vector<std::string> Calls;
};
TFakeSystem* g_fake = nullptr;

DPI_AWARENESS_CONTEXT WINAPI FakeGetThreadContext() {
  g_fake->Calls.push_back("GetThreadDpiAwarenessContext");
  return reinterpret_cast<DPI_AWARENESS_CONTEXT>(static_cast<INT_PTR>(-1 - g_fake->Awareness));
}
int WINAPI FakeAwarenessFromContext(DPI_AWARENESS_CONTEXT context) {
  return static_cast<int>(-1 - reinterpret_cast<INT_PTR>(context));
}
HRESULT WINAPI FakeGetProcessAwareness(HANDLE, int* awareness) {
  g_fake->Calls.push_back("GetProcessDpiAwareness");
  *awareness = g_fake->Awareness;
  return S_OK;
}
BOOL WINAPI FakeSetContext(DPI_AWARENESS_CONTEXT context) {
  const bool v2 = context == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2;
  g_fake->Calls.push_back(v2 ? "SetContext(v2)" : "SetContext(v1)");
  if (!g_fake->AcceptsContexts || (v2 && !g_fake->AcceptsV2)) return FALSE;
  g_fake->Awareness = 2;
  return TRUE;
}
HRESULT WINAPI FakeShcoreSet(int awareness) {
  g_fake->Calls.push_back("SetProcessDpiAwareness(" + std::to_string(awareness) + ")");
  if (!g_fake->ShcoreAccepts) return E_ACCESSDENIED;
  g_fake->Awareness = awareness;
  return S_OK;
}
BOOL WINAPI FakeSetAware() {
  g_fake->Calls.push_back("SetProcessDPIAware");
  g_fake->Awareness = 1;
  return TRUE;
}

// The functions a system of each age has.
enum TSystem { kWindows10_1703, kWindows10_1607, kWindows81, kWindows7 };
TDpiAwarenessApi ApiOf(TSystem system) {
  TDpiAwarenessApi api;
  api.SetProcessDPIAware = FakeSetAware;
  if (system == kWindows7) return api;
  api.GetProcessDpiAwareness = FakeGetProcessAwareness;
  api.SetProcessDpiAwareness = FakeShcoreSet;
  if (system == kWindows81) return api;
  api.GetThreadDpiAwarenessContext = FakeGetThreadContext;
  api.GetAwarenessFromDpiAwarenessContext = FakeAwarenessFromContext;
  if (system == kWindows10_1607) return api;
  api.SetProcessDpiAwarenessContext = FakeSetContext;
  return api;
}

}  // namespace

TEST(ProcessDpiAwareness, TheBestSetterTheSystemHasTakesAnUnawareProcess) {
  struct TCase {
    const char* name;
    TSystem system;
    int awareBefore;
    bool acceptsV2, acceptsContexts, shcoreAccepts;
    TDpiAwarenessStep step;
    std::vector<std::string> sets;  // the setters called, in order
    int awareAfter;
  };
  const TCase cases[] = {
      {"10 1703", kWindows10_1703, 0, true, true, true, TDpiAwarenessStep::PerMonitorV2,
       {"SetContext(v2)"}, 2},
      {"10 1703 refusing v2", kWindows10_1703, 0, false, true, true, TDpiAwarenessStep::PerMonitor,
       {"SetContext(v2)", "SetContext(v1)"}, 2},
      {"10 refusing contexts", kWindows10_1703, 0, false, false, true,
       TDpiAwarenessStep::ShcorePerMonitor,
       {"SetContext(v2)", "SetContext(v1)", "SetProcessDpiAwareness(2)"}, 2},
      {"everything refused", kWindows10_1703, 0, false, false, false,
       TDpiAwarenessStep::SystemAware,
       {"SetContext(v2)", "SetContext(v1)", "SetProcessDpiAwareness(2)", "SetProcessDPIAware"}, 1},
      {"10 1607", kWindows10_1607, 0, true, true, true, TDpiAwarenessStep::ShcorePerMonitor,
       {"SetProcessDpiAwareness(2)"}, 2},
      {"8.1", kWindows81, 0, true, true, true, TDpiAwarenessStep::ShcorePerMonitor,
       {"SetProcessDpiAwareness(2)"}, 2},
      {"7", kWindows7, 0, true, true, true, TDpiAwarenessStep::SystemAware,
       {"SetProcessDPIAware"}, 1},
      // Aware already (the manifest, or the system): nothing is set.
      {"10 1703, manifest", kWindows10_1703, 2, true, true, true, TDpiAwarenessStep::AlreadyAware,
       {}, 2},
      {"10 1703, system aware", kWindows10_1703, 1, true, true, true,
       TDpiAwarenessStep::AlreadyAware, {}, 1},
      {"8.1, manifest", kWindows81, 2, true, true, true, TDpiAwarenessStep::AlreadyAware, {}, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TFakeSystem fake;
    fake.Awareness = c.awareBefore;
    fake.AcceptsV2 = c.acceptsV2;
    fake.AcceptsContexts = c.acceptsContexts;
    fake.ShcoreAccepts = c.shcoreAccepts;
    g_fake = &fake;
    EXPECT_EQ(MakeProcessDpiAware(ApiOf(c.system)), c.step);
    std::vector<std::string> sets;
    for (const auto& call : fake.Calls)
      if (call.rfind("Get", 0) != 0) sets.push_back(call);
    EXPECT_EQ(sets, c.sets);
    EXPECT_EQ(fake.Awareness, c.awareAfter);
    g_fake = nullptr;
  }
  // No function at all (a system older than Vista): nothing to do, nothing breaks.
  EXPECT_EQ(MakeProcessDpiAware(TDpiAwarenessApi{}), TDpiAwarenessStep::Unaware);
}

// Wine makes every process per-monitor aware (and refuses every setter); the call leaves it so.
TEST(ProcessDpiAwareness, ThisSystemLeavesTheProcessAware) {
  const TDpiAwarenessApi api = SystemDpiAwarenessApi();
  ASSERT_TRUE(api.SetProcessDPIAware);
  const TDpiAwarenessStep step = MakeProcessDpiAware(api);
  EXPECT_NE(step, TDpiAwarenessStep::Unaware);
  if (api.GetThreadDpiAwarenessContext && api.GetAwarenessFromDpiAwarenessContext) {
    EXPECT_GT(api.GetAwarenessFromDpiAwarenessContext(api.GetThreadDpiAwarenessContext()), 0);
    if (testsupport::RunningUnderWine()) {
      EXPECT_EQ(step, TDpiAwarenessStep::AlreadyAware);
    }
  }
  // A second call finds it aware.
  EXPECT_EQ(MakeProcessDpiAware(api), TDpiAwarenessStep::AlreadyAware);
}

// The manifest inside the built launcher asks for per-monitor v2, per-monitor before it, and says
// "true/pm" to systems that know only the older element.
TEST(ProcessDpiAwareness, TheLauncherManifestDeclaresPerMonitorAwareness) {
  const std::wstring exe = testsupport::LauncherExe();
  HMODULE module = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_TRUE(module) << testsupport::Narrow(exe);
  HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_TRUE(resource);
  HGLOBAL loaded = LoadResource(module, resource);
  const char* bytes = static_cast<const char*>(LockResource(loaded));
  ASSERT_TRUE(bytes);
  std::string manifest(bytes, SizeofResource(module, resource));
  FreeLibrary(module);
  // Whitespace aside, the two elements with their namespaces, inside application/windowsSettings.
  std::string flat;
  for (char c : manifest)
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') flat += c;
  EXPECT_NE(flat.find("<applicationxmlns=\"urn:schemas-microsoft-com:asm.v3\"><windowsSettings>"),
            std::string::npos)
      << manifest;
  EXPECT_NE(flat.find("<dpiAwarexmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">"
                      "true/pm</dpiAware>"),
            std::string::npos);
  EXPECT_NE(flat.find("<dpiAwarenessxmlns=\"http://schemas.microsoft.com/SMI/2016/"
                      "WindowsSettings\">PerMonitorV2,PerMonitor</dpiAwareness>"),
            std::string::npos);
}

// ---- the application icon -------------------------------------------------------------------------

namespace {

int IconEdge(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return 0;
  BITMAP bm{};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return bm.bmWidth;
}

std::vector<HICON> g_trayIcons;
BOOL WINAPI RecordTrayIcon(DWORD op, NOTIFYICONDATAW* data) {
  if (op != NIM_DELETE) g_trayIcons.push_back(data->hIcon);
  return TRUE;
}

std::vector<WPARAM> g_iconsSet;
LRESULT CALLBACK RecordIconOrder(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_SETICON) g_iconsSet.push_back(w);
  return DefWindowProcW(h, msg, w, l);
}

}  // namespace

// The small icon is given before the big one, so the system never makes a small one from the
// big one in between; both are then the DPI's own (or the class's again at 96).
TEST(WindowIcons, TheSmallIconIsSetBeforeTheBigOne) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = RecordIconOrder;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"IconOrderProbe";
  RegisterClassW(&wc);
  const HWND h = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                 nullptr, wc.hInstance, nullptr);
  ASSERT_TRUE(h);
  for (uint32_t dpi : {144u, 96u}) {
    SCOPED_TRACE(testing::Message() << dpi << " DPI");
    g_iconsSet.clear();
    SetWindowIconsForDpi(h, dpi);
    EXPECT_EQ(g_iconsSet, (std::vector<WPARAM>{ICON_SMALL, ICON_BIG}));
    const bool own = dpi != 96;
    EXPECT_EQ(SendMessageW(h, WM_GETICON, ICON_BIG, 0),
              own ? reinterpret_cast<LRESULT>(AppIconForDpi(TAppIconKind::Big, dpi)) : 0);
    EXPECT_EQ(SendMessageW(h, WM_GETICON, ICON_SMALL, 0),
              own ? reinterpret_cast<LRESULT>(AppIconForDpi(TAppIconKind::Small, dpi)) : 0);
  }
  DestroyWindow(h);
}

TEST(WindowIcons, SizesFollowTheSystemMetricsOfTheDpiAndStayTodaysAt96) {
  // 96: the icon the program has always used (LoadIconW's), whatever the kind.
  const HICON usual = LoadIconW(GetModuleHandleW(nullptr), L"MAINICON");
  ASSERT_TRUE(usual);
  EXPECT_EQ(AppIconForDpi(TAppIconKind::Big, 96), usual);
  EXPECT_EQ(AppIconForDpi(TAppIconKind::Small, 96), usual);
  // Elsewhere the system's icon sizes for the DPI (32 and 16 at 96, so 48 and 24 at 144),
  // drawn from the icon file's own images, made once per size.
  for (uint32_t dpi : {120u, 144u, 192u}) {
    SCOPED_TRACE(testing::Message() << dpi << " DPI");
    EXPECT_EQ(AppIconPixels(TAppIconKind::Big, dpi), DpiScale(32, dpi));
    EXPECT_EQ(AppIconPixels(TAppIconKind::Small, dpi), DpiScale(16, dpi));
    for (auto kind : {TAppIconKind::Big, TAppIconKind::Small}) {
      const HICON icon = AppIconForDpi(kind, dpi);
      EXPECT_EQ(IconEdge(icon), AppIconPixels(kind, dpi));
      EXPECT_EQ(AppIconForDpi(kind, dpi), icon);
    }
  }
}

TEST(WindowIcons, TheTrayTakesTheSmallIconOfItsWindowsDpiAndAgainWhenItChanges) {
  HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_TRUE(owner);
  g_trayIcons.clear();
  TTrayIcon::SetShellNotifyIcon(RecordTrayIcon);
  {
    TTrayIcon tray;
    tray.Owner = owner;
    ASSERT_TRUE(tray.Add());
    ASSERT_EQ(g_trayIcons.size(), 1u);
    // In this prefix the window's DPI is the test's: at 96 today's icon.
    EXPECT_EQ(g_trayIcons[0], AppIconForDpi(TAppIconKind::Small, testsupport::TestDpi()));
    // The window moves to a monitor at 144: the present icon is given the size for it.
    EXPECT_TRUE(tray.HandleMessage(WM_DPICHANGED, MAKEWPARAM(144, 144)));
    ASSERT_EQ(g_trayIcons.size(), 2u);
    EXPECT_EQ(IconEdge(g_trayIcons[1]), AppIconPixels(TAppIconKind::Small, 144));
    EXPECT_TRUE(tray.Present());
    // Back at 96: today's icon again; an icon chosen by the holder is left alone.
    tray.HandleMessage(WM_DPICHANGED, MAKEWPARAM(96, 96));
    ASSERT_EQ(g_trayIcons.size(), 3u);
    EXPECT_EQ(g_trayIcons[2], AppIconForDpi(TAppIconKind::Small, 96));
    tray.Icon = LoadIconW(nullptr, IDI_APPLICATION);
    tray.HandleMessage(WM_DPICHANGED, MAKEWPARAM(144, 144));
    EXPECT_EQ(g_trayIcons.size(), 3u);
    // An icon added while away from the tray takes the last DPI it was told.
    tray.Icon = nullptr;
    tray.Remove();
    ASSERT_TRUE(tray.Add());
    ASSERT_EQ(g_trayIcons.size(), 4u);
    EXPECT_EQ(IconEdge(g_trayIcons[3]), AppIconPixels(TAppIconKind::Small, 144));
  }
  TTrayIcon::SetShellNotifyIcon(nullptr);
  DestroyWindow(owner);
}
