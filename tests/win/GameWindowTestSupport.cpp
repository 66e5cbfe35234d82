/*
 * Builds the launcher's forms once per test process, resets them before each test and answers
 * message boxes from a second thread. EnsureLauncherForms fills the global form pointers that the
 * helpers and the fixture use, so it has to run before them; SetUp calls it first. The forms
 * outlive single tests and are freed by a global test environment at the end. A test that raises a
 * modal box needs a live TQuestionAnswerer, because its own thread is held until the box closes.
 */
#include "tests/win/GameWindowTestSupport.h"

#include "core/Config.h"
#include "platform/Application.h"
#include "ui/stdUISkin.h"

#include <float.h>

namespace gamewindow {

namespace {

bool g_made = false;

// Frees the windows before GDI+ and OLE end (after the last test of the process).
class TLauncherFormsEnvironment : public ::testing::Environment {
 public:
  // The handlers go first because they call through FFrmBrowser. The forms are deleted in reverse
  // order of creation, and the skin objects made before them go last.
  void TearDown() override {
    if (!g_made) return;
    Application.OnMessage = nullptr;
    Application.OnShortCut = nullptr;
    Application.OnException = nullptr;
    delete FFrmDeleteCache;
    delete FFrmAddAccount;
    delete FFrmFullScreen;
    delete FFrmBrowser;
    delete FFrmLogin;
    delete FFrmMain;
    FFrmDeleteCache = nullptr;
    FFrmAddAccount = nullptr;
    FFrmFullScreen = nullptr;
    FFrmBrowser = nullptr;
    FFrmLogin = nullptr;
    FFrmMain = nullptr;
    FreeSkinObjects();
    g_made = false;
  }
};
::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TLauncherFormsEnvironment);

template <class T>
void Make(T*& ref) {
  // The global is set before Create runs, so code reached from Create can already find the form
  // through it.
  ref = new T();
  ref->Create();
}

}  // namespace

void EnsureLauncherForms() {
  if (g_made) return;
  g_made = true;
  CreateSkinObjects();
  // The start window masks floating-point faults for the launcher's life; not for the tests.
  const unsigned int fpu = _control87(0, 0);
  ScopedScriptedWebEngines scripted;
  Make(FFrmMain);
  Make(FFrmLogin);
  Make(FFrmBrowser);
  Make(FFrmFullScreen);
  Make(FFrmAddAccount);
  Make(FFrmDeleteCache);
  // Only the exception mask bits are put back; rounding and precision stay as they are.
  _control87(fpu, _MCW_EM);
}

void RestoreApplicationEvents() {
  Application.OnException = [](const std::exception* e) { FFrmBrowser->aplctnvnts1Exception(e); };
  Application.OnMessage = [](MSG& m, bool& h) { FFrmBrowser->aplctnvnts1Message(m, h); };
  Application.OnShortCut = [](MSG& m, bool& h) { FFrmBrowser->aplctnvnts1ShortCut(m, h); };
}

void Pump(DWORD ms) {
  // The body runs at least once, so Pump(0) still handles waiting messages. The unsigned
  // difference survives a tick wrap: from 0xFFFFFFF0 to 0x10 counts as 32 ms.
  DWORD start = GetTickCount();
  do {
    Application.ProcessMessages();
    Sleep(2);
  } while (GetTickCount() - start < ms);
}

void ClickAt(HWND hwnd, int x, int y) {
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

TstdUIBase* Element(const wchar_t* name) {
  TstdUIBase* element = nullptr;
  FFrmBrowser->UIcontainer->FindByName(name, &element);
  return element;
}

// ---- Message boxes ---------------------------------------------------------------------------

TQuestionAnswerer::TQuestionAnswerer(int answer) : answer_(answer) {
  // The lock must exist before the thread starts, as Run enters it.
  InitializeCriticalSection(&lock_);
  thread_ = std::thread([this] { Run(); });
}

TQuestionAnswerer::~TQuestionAnswerer() {
  stop_ = true;
  // Joining before the lock is deleted keeps Run from using a dead lock. It can take about five
  // seconds if an answered box stays open.
  thread_.join();
  DeleteCriticalSection(&lock_);
}

std::vector<TQuestionAnswerer::TQuestion> TQuestionAnswerer::Questions() const {
  EnterCriticalSection(&lock_);
  std::vector<TQuestion> copy = questions_;
  LeaveCriticalSection(&lock_);
  return copy;
}

namespace {
BOOL CALLBACK FindIcon(HWND child, LPARAM found) {
  wchar_t cls[32] = {};
  GetClassNameW(child, cls, 32);
  if (lstrcmpiW(cls, L"Static") == 0 && (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
      SendMessageW(child, STM_GETICON, 0, 0) != 0)
    *reinterpret_cast<bool*>(found) = true;
  // The enumeration goes on after a match and the flag is never cleared here, so the caller must
  // start it at false.
  return TRUE;
}
}  // namespace

void TQuestionAnswerer::Run() {
  while (!stop_) {
    HWND box = nullptr;
    // Walks all top-level windows with this caption, since another process may show one too; the
    // last visible match of this process is taken.
    for (HWND h = FindWindowW(L"#32770", L"系统提示"); h;
         h = FindWindowExW(nullptr, h, L"#32770", L"系统提示")) {
      DWORD pid = 0;
      GetWindowThreadProcessId(h, &pid);
      if (pid == GetCurrentProcessId() && IsWindowVisible(h)) box = h;
    }
    if (!box) {
      Sleep(20);
      continue;
    }
    Sleep(50);  // let the box finish showing
    TQuestion q;
    wchar_t text[512] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 512);
    q.text = text;
    q.owner = GetWindow(box, GW_OWNER);
    q.information = false;
    EnumChildWindows(box, FindIcon, reinterpret_cast<LPARAM>(&q.information));
    EnterCriticalSection(&lock_);
    questions_.push_back(q);
    LeaveCriticalSection(&lock_);
    // The question is stored before the answer is posted, so it is already in the list when the
    // code that showed the box resumes.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(answer_, BN_CLICKED), 0);
    // Waits up to 250 x 20 ms = 5 s for the box to go, so that one box is not recorded twice.
    for (int i = 0; i < 250 && IsWindow(box); ++i) Sleep(20);
  }
}

// ---- Fixture ---------------------------------------------------------------------------------

std::vector<TMonitorInfo> TwoMonitors(uint32_t secondDpi) {
  TMonitorInfo primary, second;
  primary.Bounds = kPrimaryBounds;
  primary.WorkArea = kPrimaryWork;
  primary.Primary = true;
  second.Bounds = kSecondBounds;
  second.WorkArea = kSecondWork;
  second.Dpi = secondDpi;
  return {primary, second};
}

void GameWindowTest::SetUp() {
  EnsureLauncherForms();
  engines = std::make_unique<ScopedScriptedWebEngines>();
  IsFullScreen = false;
  if (FFrmFullScreen->Visible()) FFrmFullScreen->Hide();
  TstdBrowser& tabs = *FFrmBrowser->TabSet;
  // AddTab sets this mark on account tabs; it is cleared on every page before the first one is
  // closed.
  for (int i = 0; i < tabs.GetCount(); ++i) tabs.GetPage(i)->LockCaption = false;
  while (tabs.GetCount() > 0) tabs.CloseTab(0);
  FFrmBrowser->TrayIcon.Remove();
  FFrmBrowser->SavedMuteKnown = false;
  FFrmMain->Hide();
  FFrmLogin->Hide();
  FFrmAddAccount->Hide();
  FFrmDeleteCache->Hide();
  FFrmBrowser->Show();
  FFrmBrowser->SetWindowState(TWindowState::wsMaximized);
  SetForegroundWindow(hwnd());
  SetActiveWindow(hwnd());
  Pump(10);
  // Drops what is still queued after the pump, so a test that counts posted messages starts from
  // none.
  TakePosted(hwnd());
}

void GameWindowTest::TearDown() {
  SetCursorPos(1, 1);
  IsFullScreen = false;
  engines.reset();
}

int GameWindowTest::AddTab(const std::wstring& address, const std::wstring& accountCaption) {
  TstdBrowser& tabs = *FFrmBrowser->TabSet;
  const int index = tabs.AddPage(address, true);
  // A negative index means no page was added; it is returned unchanged for the caller to check.
  if (index >= 0 && !accountCaption.empty()) {
    tabs.GetPage(index)->LockCaption = true;
    tabs.SetTabTitle(index, accountCaption);
  }
  return index;
}

TScriptedWebEngine* GameWindowTest::Engine(int index) const {
  TStdEmBrowser* page = FFrmBrowser->TabSet->GetPage(index);
  return page ? TScriptedWebEngine::Of(page) : nullptr;
}

void GameWindowTest::MakeNormal(int left, int top, int width, int height) {
  // The state changes first, so that the bounds are applied to a window that is no longer
  // maximised.
  FFrmBrowser->SetWindowState(TWindowState::wsNormal);
  FFrmBrowser->SetBounds(left, top, width, height);
  Pump(5);
}

}  // namespace gamewindow
