#include "forms/FrmMain.h"

#include "core/Addresses.h"
#include "core/Config.h"
#include "core/Params.h"
#include "platform/SysUtils.h"
#include "forms/FrmLogin.h"
#include "platform/Application.h"
#include "services/TipThread.h"
#include "services/UpdateCheck.h"

#include <float.h>
#include <mshtmhst.h>

#include <string>

TFFrmMain* FFrmMain = nullptr;
unsigned int SavedFpuControlWord = 0;

namespace {

const wchar_t kTitle[] = L"KelmoOrvane登陆器";
const int kLoginOffsetX = 304;
const int kLoginOffsetY = 268;

struct THotRange {
  int X0, X1, Y0, Y1;  // inclusive
};
// Minimise, close and the five links, left to right.
const THotRange kHotRects[] = {
    {960, 978, 155, 172}, {988, 1006, 155, 172}, {412, 504, 218, 249}, {530, 622, 218, 249},
    {648, 740, 218, 249}, {766, 858, 218, 249},  {884, 976, 218, 249},
};

// Links of the five picture buttons.
std::wstring LinkAddress(TFFrmMain::THotRect r) {
  switch (r) {
    case TFFrmMain::hrOfficialSite: return GameHomeUrl();
    case TFFrmMain::hrTopUp: return PaymentUrl();
    case TFFrmMain::hrForum: return ForumUrl();
    case TFFrmMain::hrService: return ServiceChatUrl();
    case TFFrmMain::hrGuide: return GameGuideUrl();
    default: return std::wstring();
  }
}

}  // namespace

TFFrmMain::TFFrmMain() : TForm(L"TFFrmMain") { Position = TPosition::poScreenCenter; }

void TFFrmMain::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.Width = 1055;
  params.Height = 588;
  params.Caption = kTitle;
  // Borderless, but the taskbar button can minimise and restore it; it is the main window and
  // has a taskbar button of its own.
  params.Style |= WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  params.ExStyle |= WS_EX_APPWINDOW;
}

TFFrmMain::THotRect TFFrmMain::HotRectAt(int x, int y) {
  for (int i = 0; i < static_cast<int>(sizeof(kHotRects) / sizeof(kHotRects[0])); ++i) {
    const THotRange& r = kHotRects[i];
    if (x >= r.X0 && x <= r.X1 && y >= r.Y0 && y <= r.Y1) return static_cast<THotRect>(i);
  }
  return hrNone;
}

void TFFrmMain::FormCreate() {
  // 1. Icon and title (the class icon is the application icon).
  SetCaption(kTitle);
  // 2. A second-account start opens the login page without cookies and may hand its game over.
  const std::wstring params = LauncherCommandLine();
  if (GetParamValue(params, L"Type") == L"NewAccount") ApplySecondAccountOverride(params);
  // 3. Floating-point faults never raise anywhere in the process from now on.
  SavedFpuControlWord = _control87(0, 0);
  _control87(_MCW_EM, _MCW_EM);
  // 4. Over the hot rectangles this window shows the system's hand (IDC_HAND), see FormMouseMove.
  SetClientCursor(LoadCursorW(nullptr, IDC_ARROW));
  // 5. Per-pixel alpha.
  SetWindowLongW(Handle(), GWL_EXSTYLE, GetWindowLongW(Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
  // 6. The picture decides the size.
  LoadSkinImage(L"bg", RT_RCDATA, surface_.Image);
  if (surface_.Image)
    SetSize(static_cast<int>(surface_.Image->GetWidth()),
            static_cast<int>(surface_.Image->GetHeight()));
  // 7. Pushed once; the system keeps the content from now on, so the surface and the decoded
  //    picture (2.5 MB each) are let go at once: nothing in this window is ever drawn again.
  SetupLayeredSurface(Handle(), surface_);
  PushLayeredSurface(Handle(), surface_);
  surface_.Release();
  surface_.Image.reset();
  // 8. The statistics page waits until the window is on screen: the browser control it needs
  //    is the costliest part of the start and nobody sees it (LoadStatisticsPage).
  PostMessageW(Handle(), kLoadStatisticsPage, 0, 0);
}

void TFFrmMain::LoadStatisticsPage() {
  if (embdwb1) return;  // once per launcher start
  embdwb1 = std::make_unique<TWebBrowser>(Handle());
  embdwb1->SetBounds(40, -56, 89, 41);
  embdwb1->SetSilent(false);
  embdwb1->DisableCtrlN = true;
  embdwb1->SetUserInterfaceOptions(DOCHOSTUIFLAG_ENABLE_FORMS_AUTOCOMPLETE | DOCHOSTUIFLAG_THEME);
  embdwb1->SetVisible(true);
  embdwb1->Navigate(StatisticsPageUrl());
  // 9. The start-up update check and the tip thread run by themselves and free themselves.
  StartUpdateCheck(false);
  StartShowTipProcess();
}

void TFFrmMain::FormClose(TCloseAction& /*action*/) {
  _control87(SavedFpuControlWord, _MCW_EM);
  // Closing the main window ends the process: let go of the browser control while OLE is still
  // initialised (the forms themselves are freed after it is shut down).
  if (Application.MainForm() == this) embdwb1.reset();
}

void TFFrmMain::PlaceLogin() {
  if (!FFrmLogin || !FFrmLogin->HandleAllocated()) return;
  SetWindowPos(FFrmLogin->Handle(), nullptr, Left() + kLoginOffsetX, Top() + kLoginOffsetY, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TFFrmMain::FormMouseDown(TMouseButton /*button*/, int x, int y) {
  if (HotRectAt(x, y) != hrNone) return;
  // Let the system drag the window as by a caption.
  PostMessageW(Handle(), WM_LBUTTONUP, 0, 0);
  PostMessageW(Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

void TFFrmMain::FormMouseMove(int x, int y) {
  SetClientCursor(LoadCursorW(nullptr, HotRectAt(x, y) != hrNone ? IDC_HAND : IDC_ARROW));
}

void TFFrmMain::FormMouseUp(TMouseButton /*button*/, int x, int y) {
  THotRect hot = HotRectAt(x, y);
  switch (hot) {
    case hrNone: return;
    case hrMinimize: ShowWindow(Handle(), SW_MINIMIZE); return;
    case hrClose: CloseButtonClick(); return;
    default: RunProgram(LinkAddress(hot)); return;  // a link the shell cannot open is ignored
  }
}

void TFFrmMain::CloseButtonClick() {
  HWND owner = (FFrmLogin && FFrmLogin->HandleAllocated()) ? FFrmLogin->Handle() : Handle();
  if (MessageBoxW(owner, L"此操作将退出游戏，是否继续？", L"系统提示",
                  MB_OKCANCEL | MB_ICONINFORMATION) == IDOK)
    Close();
}

LRESULT TFFrmMain::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOVE:
      // The overlay follows once it has been placed over the framed area.
      if (FFrmLogin && FFrmLogin->HandleAllocated() && FFrmLogin->Visible() && FFrmLogin->Placed)
        PlaceLogin();
      break;
    case kLoadStatisticsPage:
      LoadStatisticsPage();
      return 0;
    case WM_PAINT: {
      // A layered window shows its pushed content; just validate.
      PAINTSTRUCT ps;
      BeginPaint(Handle(), &ps);
      EndPaint(Handle(), &ps);
      return 0;
    }
  }
  return TForm::WndProc(msg, wParam, lParam);
}
