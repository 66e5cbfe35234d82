#include "forms/FrmMain.h"

#include "core/Addresses.h"
#include "core/Config.h"
#include "core/Dpi.h"
#include "core/Params.h"
#include "platform/SysUtils.h"
#include "forms/FrmLogin.h"
#include "platform/AppIcon.h"
#include "platform/Application.h"
#include "services/TipThread.h"
#include "services/UpdateCheck.h"
#include "ui/SkinScaled.h"

#include <float.h>
#include <mshtmhst.h>

#include <string>

TFFrmMain* FFrmMain = nullptr;
unsigned int SavedFpuControlWord = 0;

namespace {

const wchar_t kTitle[] = L"KelmoOrvane登陆器";
// In 96-DPI units, as every size below.
const int kWidth = 1055;
const int kHeight = 588;
const int kLoginOffsetX = 304;
const int kLoginOffsetY = 268;
const TRect kStatisticsPage{40, -56, 40 + 89, -56 + 41};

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

// An inclusive range [first, last] covers the pixels [first, last + 1); scaled as that span, its
// ends move with the picture's edges, so neighbouring ranges neither overlap nor leave a gap and
// 96 DPI keeps the very bounds: [DpiScale(first), DpiScale(last + 1) - 1].
bool InScaledRange(int v, int first, int last, uint32_t dpi) {
  return v >= DpiScale(first, dpi) && v < DpiScale(last + 1, dpi);
}

}  // namespace

TFFrmMain::TFFrmMain() : TForm(L"TFFrmMain") { Position = TPosition::poScreenCenter; }

void TFFrmMain::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.Width = kWidth;  // the picture's size; FormCreate makes it that of the window's DPI
  params.Height = kHeight;
  params.Caption = kTitle;
  // Borderless, but the taskbar button can minimise and restore it; it is the main window and
  // has a taskbar button of its own.
  params.Style |= WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  params.ExStyle |= WS_EX_APPWINDOW;
}

TFFrmMain::THotRect TFFrmMain::HotRectAt(int x, int y, uint32_t dpi) {
  for (int i = 0; i < static_cast<int>(sizeof(kHotRects) / sizeof(kHotRects[0])); ++i) {
    const THotRange& r = kHotRects[i];
    if (InScaledRange(x, r.X0, r.X1, dpi) && InScaledRange(y, r.Y0, r.Y1, dpi))
      return static_cast<THotRect>(i);
  }
  return hrNone;
}

void TFFrmMain::FormCreate() {
  // 1. Icon and title (the class icon is the application icon; other DPIs get its own sizes).
  if (Dpi() != kDefaultDpi) SetWindowIconsForDpi(Handle(), Dpi());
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
  // 6.-7. The picture decides the size.
  PushPicture();
  // 8. The statistics page waits until the window is on screen: the browser control it needs
  //    is the costliest part of the start and nobody sees it (LoadStatisticsPage).
  PostMessageW(Handle(), kLoadStatisticsPage, 0, 0);
}

void TFFrmMain::PushPicture() {
  surface_.Image = LoadSkinImageForDpi(L"bg", static_cast<int32_t>(Dpi()));
  if (surface_.Image)
    SetSize(static_cast<int>(surface_.Image->GetWidth()),
            static_cast<int>(surface_.Image->GetHeight()));
  else
    SetSize(Scaled(kWidth), Scaled(kHeight));
  // Pushed once; the system keeps the content from now on, so the surface and the decoded
  // picture (2.5 MB each at 96 DPI) are let go at once: nothing here is drawn again until the
  // DPI changes.
  SetupLayeredSurface(Handle(), surface_);
  PushLayeredSurface(Handle(), surface_);
  surface_.Release();
  surface_.Image.reset();
}

void TFFrmMain::FormDpiChanged(uint32_t /*oldDpi*/, const RECT& suggested) {
  // The suggested corner, the picture's own size (the system's guess may round the other way).
  SetPos(suggested.left, suggested.top);
  PushPicture();
  SetWindowIconsForDpi(Handle(), Dpi());
  if (embdwb1) PlaceStatisticsPage();
  // The overlay lies over this window's picture: it takes this DPI with it, whichever monitor
  // the system thinks it is on, and is placed anew where it has been placed before.
  if (FFrmLogin && FFrmLogin->HandleAllocated()) {
    const TSize size = TFFrmLogin::SizeAt(Dpi());
    RECT overlay = {Left() + Scaled(kLoginOffsetX), Top() + Scaled(kLoginOffsetY), 0, 0};
    overlay.right = overlay.left + size.Width;
    overlay.bottom = overlay.top + size.Height;
    const WORD dpi = static_cast<WORD>(Dpi());
    SendMessageW(FFrmLogin->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&overlay));
  }
}

void TFFrmMain::LoadStatisticsPage() {
  if (embdwb1) return;  // once per launcher start
  embdwb1 = std::make_unique<TWebBrowser>(Handle());
  PlaceStatisticsPage();
  embdwb1->SetSilent(false);
  embdwb1->DisableCtrlN = true;
  embdwb1->SetUserInterfaceOptions(DOCHOSTUIFLAG_ENABLE_FORMS_AUTOCOMPLETE | DOCHOSTUIFLAG_THEME);
  embdwb1->SetVisible(true);
  embdwb1->Navigate(StatisticsPageUrl());
  // 9. The start-up update check and the tip thread run by themselves and free themselves.
  StartUpdateCheck(false);
  StartShowTipProcess();
}

void TFFrmMain::PlaceStatisticsPage() {
  const TRect r = DpiScale(kStatisticsPage, Dpi());
  embdwb1->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

void TFFrmMain::FormClose(TCloseAction& /*action*/) {
  _control87(SavedFpuControlWord, _MCW_EM);
  // Closing the main window ends the process: let go of the browser control while OLE is still
  // initialised (the forms themselves are freed after it is shut down).
  if (Application.MainForm() == this) embdwb1.reset();
}

void TFFrmMain::PlaceLogin() {
  if (!FFrmLogin || !FFrmLogin->HandleAllocated()) return;
  SetWindowPos(FFrmLogin->Handle(), nullptr, Left() + Scaled(kLoginOffsetX),
               Top() + Scaled(kLoginOffsetY), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TFFrmMain::FormMouseDown(TMouseButton /*button*/, int x, int y) {
  if (HotRectAt(x, y, Dpi()) != hrNone) return;
  // Let the system drag the window as by a caption.
  PostMessageW(Handle(), WM_LBUTTONUP, 0, 0);
  PostMessageW(Handle(), WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

void TFFrmMain::FormMouseMove(int x, int y) {
  SetClientCursor(LoadCursorW(nullptr, HotRectAt(x, y, Dpi()) != hrNone ? IDC_HAND : IDC_ARROW));
}

void TFFrmMain::FormMouseUp(TMouseButton /*button*/, int x, int y) {
  THotRect hot = HotRectAt(x, y, Dpi());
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
