// The start window: in this process for what needs its insides (FPU control word, the login
// overlay following it, the drag request), and the real launcher from outside for what a player
// sees (window class, title, size, layered style, hot rectangles, links, the close question).
#include <gtest/gtest.h>

#include "forms/FrmLogin.h"
#include "forms/FrmMain.h"
#include "platform/Application.h"
#include "platform/ScriptedWebEngine.h"
#include "LinkRecorder.h"
#include "TestSupport.h"

#include <float.h>

#include <string>
#include <vector>

namespace {

void PumpFor(DWORD ms) {
  DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    Application.ProcessMessages();
    Sleep(5);
  }
}

// Messages posted to `hwnd` and still waiting, taken from the queue.
std::vector<MSG> TakePosted(HWND hwnd) {
  std::vector<MSG> out;
  MSG msg;
  while (PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE | PM_NOYIELD)) out.push_back(msg);
  return out;
}

LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

}  // namespace

TEST(FrmMain, HotRectanglesIncludeBothBoundsAndFollowTheTableOrder) {
  struct {
    int x, y;
    TFFrmMain::THotRect expected;
  } cases[] = {
      {960, 155, TFFrmMain::hrMinimize},  {978, 172, TFFrmMain::hrMinimize},
      {979, 160, TFFrmMain::hrNone},      {988, 155, TFFrmMain::hrClose},
      {1006, 172, TFFrmMain::hrClose},    {1007, 172, TFFrmMain::hrNone},
      {959, 160, TFFrmMain::hrNone},      {970, 154, TFFrmMain::hrNone},
      {970, 173, TFFrmMain::hrNone},      {412, 218, TFFrmMain::hrOfficialSite},
      {504, 249, TFFrmMain::hrOfficialSite}, {505, 249, TFFrmMain::hrNone},
      {411, 230, TFFrmMain::hrNone},      {450, 250, TFFrmMain::hrNone},
      {530, 218, TFFrmMain::hrTopUp},     {622, 249, TFFrmMain::hrTopUp},
      {648, 230, TFFrmMain::hrForum},     {740, 249, TFFrmMain::hrForum},
      {766, 218, TFFrmMain::hrService},   {858, 249, TFFrmMain::hrService},
      {884, 218, TFFrmMain::hrGuide},     {976, 249, TFFrmMain::hrGuide},
      {977, 249, TFFrmMain::hrNone},      {600, 400, TFFrmMain::hrNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TFFrmMain::HotRectAt(c.x, c.y), c.expected) << c.x << "," << c.y;
}

class FrmMainInProcess : public testing::Test {
 protected:
  void SetUp() override {
    // Unmask one floating-point fault, so that masking at creation can be seen.
    original_ = _control87(0, 0);
    _control87(0, _EM_ZERODIVIDE);
    unmasked_ = _control87(0, 0);
    main_.Create();
    login_.Create();
    FFrmLogin = &login_;
  }
  void TearDown() override {
    FFrmLogin = nullptr;
    _control87(original_, _MCW_EM);
  }
  unsigned int original_ = 0, unmasked_ = 0;
  // The overlay loads its start page at creation: a scripted page, which fails nowhere.
  ScopedScriptedWebEngines scripted_;
  TFFrmMain main_;
  TFFrmLogin login_;
};

TEST_F(FrmMainInProcess, IsALayeredPictureWindowAndMasksFpuFaultsUntilItCloses) {
  ASSERT_TRUE(main_.HandleAllocated());
  EXPECT_TRUE(GetWindowLongW(main_.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
  EXPECT_EQ(main_.Width(), 1055);
  EXPECT_EQ(main_.Height(), 588);
  EXPECT_EQ(main_.Caption(), L"KelmoOrvane登陆器");
  // Masked now: a division by zero gives infinity instead of a fault.
  EXPECT_EQ(_control87(0, 0) & _MCW_EM, static_cast<unsigned>(_MCW_EM));
  EXPECT_EQ(SavedFpuControlWord & _MCW_EM, unmasked_ & _MCW_EM);
#if defined(_WIN64)
  // Under 32-bit Wine a masked x87 division by zero in this process is still reported as a
  // fault once the test has unmasked it and made windows (seen with control word 0x037F and a
  // clear status word), so the division itself is checked where the SSE unit does it.
  volatile double zero = 0.0;
  EXPECT_TRUE(1.0 / zero > 1e308);
#endif
  main_.Close();  // not the main form of this process: it hides, and restores the word
  EXPECT_FALSE(main_.Visible());
  EXPECT_EQ(_control87(0, 0) & _MCW_EM, unmasked_ & _MCW_EM);
}

TEST_F(FrmMainInProcess, LoginOverlayFollowsOnlyOnceItHasBeenPlaced) {
  main_.SetPos(100, 50);
  main_.Show();
  login_.SetPos(0, 0);
  login_.Show();
  // Not placed yet: moving the start window leaves the overlay where it is.
  main_.SetPos(150, 80);
  PumpFor(50);
  EXPECT_EQ(login_.Left(), 0);
  EXPECT_EQ(login_.Top(), 0);
  // Placed: it goes to (+304, +268), keeps its size, and follows every move.
  main_.PlaceLogin();
  EXPECT_EQ(login_.Left(), 150 + 304);
  EXPECT_EQ(login_.Top(), 80 + 268);
  EXPECT_EQ(login_.Width(), 730);
  EXPECT_EQ(login_.Height(), 320);
  login_.Placed = true;
  main_.SetPos(210, 120);
  PumpFor(50);
  EXPECT_EQ(login_.Left(), 210 + 304);
  EXPECT_EQ(login_.Top(), 120 + 268);
  // A hidden overlay is not moved.
  login_.Hide();
  main_.SetPos(10, 20);
  PumpFor(50);
  EXPECT_EQ(login_.Left(), 210 + 304);
  main_.Hide();
}

TEST_F(FrmMainInProcess, PressOutsideTheHotRectanglesAsksForADragWithAnyButton) {
  HWND h = main_.Handle();
  TakePosted(h);
  // The second press of a double click (the window class has CS_DBLCLKS) counts as a press.
  EXPECT_TRUE(GetClassLongPtrW(h, GCL_STYLE) & CS_DBLCLKS);
  for (UINT down : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN, WM_LBUTTONDBLCLK,
                    WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK}) {
    SendMessageW(h, down, 0, At(50, 300));
    std::vector<MSG> posted = TakePosted(h);
    ASSERT_EQ(posted.size(), 2u) << std::hex << down;
    EXPECT_EQ(posted[0].message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(posted[0].wParam, 0u);
    EXPECT_EQ(posted[0].lParam, 0);
    EXPECT_EQ(posted[1].message, static_cast<UINT>(WM_SYSCOMMAND));
    EXPECT_EQ(posted[1].wParam, 0xF012u);
  }
  // Inside a hot rectangle a press does nothing.
  SendMessageW(h, WM_LBUTTONDOWN, 0, At(504, 249));
  SendMessageW(h, WM_RBUTTONDOWN, 0, At(978, 172));
  SendMessageW(h, WM_LBUTTONDBLCLK, 0, At(412, 218));
  EXPECT_TRUE(TakePosted(h).empty());
}

// ---- the launcher from outside ------------------------------------------------------------

namespace {

std::wstring Widen(const std::string& s) {
  int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, nullptr, 0);
  std::wstring w(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, &w[0], n);
  w.resize(static_cast<size_t>(n - 1));
  return w;
}

// A Unix path of this build as Wine sees it.
std::wstring WinePath(const std::string& unixPath) {
  std::wstring p = L"Z:" + Widen(unixPath);
  for (auto& c : p)
    if (c == L'/') c = L'\\';
  return p;
}

// The launcher as a child process, always ended when the test ends.
class TLauncher {
 public:
  TLauncher() {
    std::wstring exe = WinePath(LAUNCHER_EXE_PATH);
    std::wstring cmd = L"\"" + exe + L"\"";
    STARTUPINFOW si = {sizeof(si)};
    if (testsupport::CreateProcessRetrying(exe.c_str(), cmd, FALSE, 0, &si, &pi_)) {
      CloseHandle(pi_.hThread);
      pi_.hThread = nullptr;
    }
  }
  ~TLauncher() {
    if (pi_.hProcess) {
      if (Running()) TerminateProcess(pi_.hProcess, 1);
      WaitForSingleObject(pi_.hProcess, 5000);
      CloseHandle(pi_.hProcess);
    }
  }
  bool Started() const { return pi_.hProcess != nullptr; }
  bool Running() const { return WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT; }
  bool WaitEnd(DWORD ms) const { return WaitForSingleObject(pi_.hProcess, ms) == WAIT_OBJECT_0; }
  // The visible start window, or null after `ms`.
  HWND WaitStartWindow(DWORD ms) const {
    DWORD start = GetTickCount();
    do {
      HWND h = FindWindowW(L"TFFrmMain", L"KelmoOrvane登陆器");
      if (h && IsWindowVisible(h)) return h;
      Sleep(50);
    } while (GetTickCount() - start < ms);
    return nullptr;
  }

 private:
  PROCESS_INFORMATION pi_ = {};
};

// A release at (x, y), handled before this returns.
void ReleaseAt(HWND h, int x, int y) {
  DWORD_PTR result = 0;
  SendMessageTimeoutW(h, WM_LBUTTONUP, 0, At(x, y), SMTO_NORMAL, 10000, &result);
}

// The message box "系统提示" shown by the launcher, or null after `ms`.
HWND WaitQuestion(DWORD ms) {
  DWORD start = GetTickCount();
  do {
    HWND h = FindWindowW(L"#32770", L"系统提示");
    if (h && IsWindowVisible(h)) return h;
    Sleep(50);
  } while (GetTickCount() - start < ms);
  return nullptr;
}

std::wstring DialogText(HWND dlg) {
  wchar_t text[256] = {};
  GetDlgItemTextW(dlg, 0xFFFF, text, 256);  // the message box's text control
  return text;
}

}  // namespace

TEST(StartWindowProcess, ShowsTheLayeredPictureCentredAndReactsAtTheHotRectangleCorners) {
  TLinkRecorder links;
  TLauncher launcher;
  ASSERT_TRUE(launcher.Started());
  HWND h = launcher.WaitStartWindow(30000);
  ASSERT_TRUE(h);

  wchar_t cls[64] = {}, title[64] = {};
  GetClassNameW(h, cls, 64);
  GetWindowTextW(h, title, 64);
  EXPECT_STREQ(cls, L"TFFrmMain");
  EXPECT_STREQ(title, L"KelmoOrvane登陆器");
  RECT r = {};
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right - r.left, 1055);
  EXPECT_EQ(r.bottom - r.top, 588);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 1055) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 588) / 2);
  const LONG exStyle = GetWindowLongW(h, GWL_EXSTYLE);
  EXPECT_TRUE(exStyle & WS_EX_LAYERED);
  const LONG style = GetWindowLongW(h, GWL_STYLE);
  EXPECT_FALSE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);

  // Between minimise and close: nothing. The minimise corner: minimised.
  ReleaseAt(h, 979, 160);
  EXPECT_FALSE(IsIconic(h));
  ReleaseAt(h, 978, 172);
  EXPECT_TRUE(IsIconic(h));
  ShowWindow(h, SW_RESTORE);

  // Just right of the official-site button: nothing; its bottom-right corner: the game's home.
  ReleaseAt(h, 505, 249);
  ReleaseAt(h, 504, 249);
  if (!links.Ready()) GTEST_SKIP() << "links can be recorded under Wine only";
  ASSERT_FALSE(links.Links(1, 15000).empty()) << "no link was opened";
  const std::vector<std::string> opened = links.Links(2, 500);  // and no second one
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "http://127.0.0.1:18080/orvane/");
  EXPECT_TRUE(launcher.Running());
}

TEST(StartWindowProcess, CloseAsksFirstCancelKeepsTheLauncherOkEndsIt) {
  TLauncher launcher;
  ASSERT_TRUE(launcher.Started());
  HWND h = launcher.WaitStartWindow(30000);
  ASSERT_TRUE(h);

  PostMessageW(h, WM_LBUTTONUP, 0, At(988, 155));
  HWND question = WaitQuestion(10000);
  ASSERT_TRUE(question);
  EXPECT_EQ(DialogText(question), L"此操作将退出游戏，是否继续？");
  EXPECT_TRUE(GetDlgItem(question, IDOK));
  EXPECT_TRUE(GetDlgItem(question, IDCANCEL));
  EXPECT_FALSE(GetDlgItem(question, IDYES));
  PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(question, IDCANCEL)));
  EXPECT_FALSE(launcher.WaitEnd(1500));
  EXPECT_TRUE(IsWindowVisible(h));

  PostMessageW(h, WM_LBUTTONUP, 0, At(1006, 172));
  question = WaitQuestion(10000);
  ASSERT_TRUE(question);
  PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(question, IDOK)));
  EXPECT_TRUE(launcher.WaitEnd(10000));
}

TEST_F(FrmMainInProcess, HandCursorOverHotRectanglesOnly) {
  HWND h = main_.Handle();
  const HCURSOR hand = LoadCursorW(nullptr, IDC_HAND), arrow = LoadCursorW(nullptr, IDC_ARROW);
  SendMessageW(h, WM_MOUSEMOVE, 0, At(412, 218));
  EXPECT_EQ(GetCursor(), hand);
  SendMessageW(h, WM_MOUSEMOVE, 0, At(1006, 172));
  EXPECT_EQ(GetCursor(), hand);
  SendMessageW(h, WM_MOUSEMOVE, 0, At(1007, 172));
  EXPECT_EQ(GetCursor(), arrow);
  // The system asks again on every move; the window answers with the cursor it chose.
  SendMessageW(h, WM_MOUSEMOVE, 0, At(600, 230));
  SetCursor(arrow);
  SendMessageW(h, WM_SETCURSOR, reinterpret_cast<WPARAM>(h), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), hand);
}
