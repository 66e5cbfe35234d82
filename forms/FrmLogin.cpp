#include "forms/FrmLogin.h"

#include "browser/stdBrowser.h"
#include "core/AppCommands.h"
#include "core/Config.h"
#include "core/HandOver.h"
#include "core/InstanceMessages.h"
#include "core/Params.h"
#include "platform/SysUtils.h"
#include "forms/FrmBrowser.h"
#include "forms/FrmMain.h"
#include "platform/MessageTime.h"

#include <mshtmhst.h>

TFFrmLogin* FFrmLogin = nullptr;

namespace {

const int kWidth = 730;
const int kHeight = 320;
const COLORREF kColorKey = RGB(254, 254, 254);  // 16711422
const UINT kTimerInterval = 500;
const uint32_t kRetrySpacingMs = 500;

// The control's context menu kinds beyond the public ones: dynamic image source 7, image art 8,
// debug 9 (the headers do not agree on the last two).
const DWORD kMenuImgDynSrc = 7, kMenuImgArt = 8, kMenuDebug = 9;
// Context menus stay only on form controls (so a player can paste into the login fields).
const DWORD kDisabledMenus =
    ContextMenuBit(CONTEXT_MENU_DEFAULT) | ContextMenuBit(CONTEXT_MENU_IMAGE) |
    ContextMenuBit(CONTEXT_MENU_TABLE) | ContextMenuBit(CONTEXT_MENU_TEXTSELECT) |
    ContextMenuBit(CONTEXT_MENU_ANCHOR) | ContextMenuBit(CONTEXT_MENU_UNKNOWN) |
    ContextMenuBit(kMenuImgDynSrc) | ContextMenuBit(kMenuImgArt) | ContextMenuBit(kMenuDebug);

}  // namespace

TFFrmLogin::TFFrmLogin() : TForm(L"TFFrmLogin"), tmr1(this) {
  RetryWait = [](int total, int step) { WaitWithMessages(total, step); };
}

TFFrmLogin::~TFFrmLogin() = default;

void TFFrmLogin::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.X = -kWidth;
  params.Y = -kHeight;
  params.Width = kWidth;
  params.Height = kHeight;
  params.Caption = L"";
  // Owned by the start window: always above it, minimised and restored with it.
  if (FFrmMain && FFrmMain->HandleAllocated()) params.WndParent = FFrmMain->Handle();
}

void TFFrmLogin::FormCreate() {
  // 1.
  Placed = false;
  // 2. Layered, outside every screen, the page filling the window.
  SetWindowLongPtrW(Handle(), GWL_EXSTYLE,
                    GetWindowLongPtrW(Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
  embdwb1 = std::make_unique<TWebBrowser>(Handle());
  FitToDpi();
  embdwb1->DisableCtrlN = true;
  embdwb1->DisabledContextMenus = kDisabledMenus;
  embdwb1->SetSilent(true);
  embdwb1->SetUserInterfaceOptions(DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_NO3DBORDER |
                                   DOCHOSTUIFLAG_SCROLL_NO |
                                   DOCHOSTUIFLAG_ENABLE_FORMS_AUTOCOMPLETE | DOCHOSTUIFLAG_THEME);
  embdwb1->OnBeforeNavigate2 = [this](TWebBrowser*, IDispatch* pDisp, VARIANT* URL, VARIANT*,
                                      VARIANT*, VARIANT*, VARIANT*, VARIANT_BOOL& Cancel) {
    embdwb1BeforeNavigate2(pDisp, VariantText(URL), Cancel);
  };
  embdwb1->OnDocumentComplete = [this](TWebBrowser*, IDispatch* pDisp, VARIANT*) {
    embdwb1DocumentComplete(pDisp);
  };
  embdwb1->OnNavigateError = [this](TWebBrowser*, IDispatch* pDisp, VARIANT*, VARIANT*, VARIANT*,
                                    VARIANT_BOOL&) { embdwb1NavigateError(pDisp); };
  embdwb1->SetVisible(true);
  // 3. Shown, still off screen until placed.
  Show();
  // 4. Pixels of exactly the window colour are transparent, every other pixel is opaque.
  SetLayeredWindowAttributes(Handle(), kColorKey, 0, LWA_COLORKEY);
  // 5.-7.
  LoadFailed = false;
  PageLoaded = false;
  embdwb1->Navigate(StartUrl);
  tmr1.SetInterval(kTimerInterval);
  tmr1.OnTimer = [this] { tmr1Timer(); };
  tmr1.SetEnabled(true);
}

TSize TFFrmLogin::SizeAt(uint32_t dpi) { return DpiScale(TSize{kWidth, kHeight}, dpi); }

void TFFrmLogin::FitToDpi() {
  const TSize size = SizeAt(Dpi());
  if (Placed)
    SetSize(size.Width, size.Height);
  else
    SetBounds(-size.Width, -size.Height, size.Width, size.Height);
  embdwb1->SetBounds(0, 0, size.Width, size.Height);
}

void TFFrmLogin::FormDpiChanged(uint32_t /*oldDpi*/, const RECT& /*suggested*/) {
  FitToDpi();
  if (Placed && Visible() && FFrmMain) FFrmMain->PlaceLogin();
}

LRESULT TFFrmLogin::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND: {
      // The window colour is the colour key: wherever the page does not cover, the start
      // window's picture shows.
      RECT r;
      GetClientRect(Handle(), &r);
      HBRUSH brush = CreateSolidBrush(kColorKey);
      FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
      DeleteObject(brush);
      return 1;
    }
  }
  return TForm::WndProc(msg, wParam, lParam);
}

void TFFrmLogin::tmr1Timer() {
  if (!PageLoaded) return;
  tmr1Tag += static_cast<int>(tmr1.Interval());
  if (tmr1Tag > 500) {
    Placed = true;
    if (FFrmMain) FFrmMain->PlaceLogin();
    tmr1.SetEnabled(false);
  }
}

void TFFrmLogin::embdwb1DocumentComplete(IDispatch* pDisp) {
  if (!embdwb1->IsTopLevel(pDisp)) return;  // a frame of the page
  PageLoaded = true;
  LoadFailed = false;
}

void TFFrmLogin::embdwb1NavigateError(IDispatch* pDisp) {
  if (!embdwb1->IsTopLevel(pDisp)) return;  // a frame that failed: the page itself is fine
  LoadFailed = true;
  PageLoaded = false;
  tmr1Tag = 0;
  // An error while an earlier one waits for its reload changes nothing: that reload comes.
  if (waiting_) return;
  if (retried_ && CurrentTickCount() - LastRetryTick < kRetrySpacingMs) {
    waiting_ = true;
    RetryWait(500, 50);
    waiting_ = false;
  }
  retried_ = true;
  LastRetryTick = CurrentTickCount();
  embdwb1->Navigate(StartUrl);
}

void TFFrmLogin::embdwb1BeforeNavigate2(IDispatch* /*pDisp*/, const std::wstring& url,
                                        VARIANT_BOOL& Cancel) {
  const TAppCommand command = AppCommandOf(url);
  if (command == TAppCommand::None) return;  // an ordinary address: the page navigates
  Cancel = VARIANT_TRUE;
  switch (command) {
    case TAppCommand::Minimize:
      if (FFrmMain && FFrmMain->HandleAllocated()) ShowWindow(FFrmMain->Handle(), SW_MINIMIZE);
      break;
    case TAppCommand::ExitGame:
      Hide();
      if (FFrmMain) FFrmMain->Close();
      break;
    case TAppCommand::LoadGame:
      StartGame(url);
      break;
    default:
      break;
  }
}

void TFFrmLogin::StartGame(const std::wstring& address) {
  const std::wstring game = GetAppCommandPart(address, 2, false);
  const std::wstring encodedCaption = AccountCaptionPart(address);
  std::wstring caption;
  // A second account hands its game to the game window that asked for it; only the answer 1
  // means it was taken there, anything else opens it here.
  HWND target = FromHandleWindow();
  if (IsHandOverTarget(target)) {
    if (!DecodeAccountCaption(encodedCaption, caption)) return;  // malformed: nothing more
    if (IsHttpAddress(game) && SendHandOver(target, caption, game)) {
      if (FFrmMain) FFrmMain->Close();
      return;
    }
  }
  if (FFrmBrowser && !FFrmBrowser->Visible()) FFrmBrowser->Show();
  // The page may open only web addresses as the game.
  if (!IsHttpAddress(game) || !FFrmBrowser || !FFrmBrowser->TabSet) return;
  TstdBrowser& tabs = *FFrmBrowser->TabSet;
  const int index = tabs.AddPage(game, true);
  if (!DecodeAccountCaption(encodedCaption, caption)) return;  // the tab stays, unlocked
  if (!caption.empty()) {
    if (TStdEmBrowser* page = tabs.GetPage(index)) {
      page->LockCaption = true;
      tabs.SetTabTitle(index, caption);
    }
  }
  Hide();
  if (FFrmMain) FFrmMain->Hide();
}
