#include "forms/FrmFullScreen.h"

#include "core/Dpi.h"
#include "core/Geometry.h"
#include "forms/FrmBrowser.h"
#include "platform/Monitors.h"
#include "ui/SkinScaled.h"

#include <algorithm>

TFFrmFullScreen* FFrmFullScreen = nullptr;

namespace {
const UINT kInterval = 30;   // ms per step
const int32_t kWait = 400;   // ms fully shown before the first step
// In 96-DPI units:
const int kStep = 6;         // pixels per step
const int kLeftVisible = 4;  // the strip left at the top edge
}  // namespace

TFFrmFullScreen::TFFrmFullScreen() : TForm(L"TFFrmFullScreen") {}

void TFFrmFullScreen::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.Width = 338;
  params.Height = 64;
  params.Caption = L"";
}

void TFFrmFullScreen::FormCreate() {
  SetWindowLongW(Handle(), GWL_EXSTYLE, GetWindowLongW(Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
  SetClientCursor(LoadCursorW(nullptr, IDC_ARROW));
  // The size the picture declares; the picture is decoded and pushed when the bar is first shown
  // (FormFirstShow): most sessions never enter full-screen mode.
  barDpi_ = Dpi();
  int width = 0, height = 0;
  if (SkinImageExtent(L"img_fullscreen", RT_RCDATA, width, height))
    SetSize(DpiScale(width, barDpi_), DpiScale(height, barDpi_));
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  tmr1.SetInterval(kInterval);
  tmr1.OnTimer = [this] { tmr1Timer(); };
  tmr1.SetEnabled(true);
}

void TFFrmFullScreen::FormFirstShow() { UseDpi(barDpi_); }

void TFFrmFullScreen::UseDpi(uint32_t dpi) {
  if (Params.Surface.Image && dpi == barDpi_) return;
  barDpi_ = dpi;
  Params.Surface.Image = LoadSkinImageForDpi(L"img_fullscreen", static_cast<int32_t>(dpi));
  if (Params.Surface.Image)
    SetSize(static_cast<int>(Params.Surface.Image->GetWidth()),
            static_cast<int>(Params.Surface.Image->GetHeight()));
  SetupLayeredSurface(Handle(), Params.Surface);
  PushLayeredSurface(Handle(), Params.Surface);
}

bool TFFrmFullScreen::InLink(int x, int y, uint32_t dpi) {
  const TRect link = DpiScale(TRect{186, 25, 318, 44}, dpi);
  return x >= link.Left && x < link.Right && y >= link.Top && y < link.Bottom;
}

void TFFrmFullScreen::ShowBar() {
  // The top centre of the monitor the game fills, drawn for the game window's DPI.
  const bool game = FFrmBrowser && FFrmBrowser->HandleAllocated();
  if (game) UseDpi(FFrmBrowser->Dpi());
  Screen = (game ? MonitorOfWindow(FFrmBrowser->Handle()) : PrimaryMonitor()).Bounds;
  SetPos(Screen.Left + RoundHalfEven((Screen.Width() - Width()) / 2.0), Screen.Top);
  ShowNoActivate();
  Elapsed = 0;
  if (!tmr1.Enabled()) tmr1.SetEnabled(true);
}

bool TFFrmFullScreen::CursorInside() const {
  POINT p = {};
  RECT r = {};
  return GetCursorPos(&p) && GetWindowRect(Handle(), &r) && PtInRect(&r, p);
}

void TFFrmFullScreen::tmr1Timer() {
  if (!Visible()) {
    tmr1.SetEnabled(false);
    return;
  }
  if (Elapsed < kWait) {
    Elapsed += static_cast<int32_t>(tmr1.Interval());
    return;
  }
  // The last step stops at the rest (at 96 DPI the 64-pixel bar's steps end there exactly).
  const int top = Top(), step = DpiScale(kStep, barDpi_);
  const int hidden = Screen.Top + DpiScale(kLeftVisible, barDpi_) - Height();
  if (CursorInside()) {
    if (top < Screen.Top)
      SetPos(Left(), std::min(top + step, Screen.Top));
    else
      tmr1.SetEnabled(false);
  } else {
    if (top > hidden)
      SetPos(Left(), std::max(top - step, hidden));
    else
      tmr1.SetEnabled(false);
  }
}

void TFFrmFullScreen::FormMouseDown(TMouseButton /*button*/, int /*x*/, int /*y*/) {
  Elapsed = 10000;
}

void TFFrmFullScreen::FormMouseEnterOrLeave() {
  if (!tmr1.Enabled()) tmr1.SetEnabled(true);
}

void TFFrmFullScreen::FormMouseMove(int x, int y) {
  SetClientCursor(LoadCursorW(nullptr, InLink(x, y, barDpi_) ? IDC_HAND : IDC_ARROW));
}

void TFFrmFullScreen::FormMouseUp(TMouseButton /*button*/, int x, int y) {
  if (InLink(x, y, barDpi_) && FFrmBrowser) FFrmBrowser->SetFullScreen(false);
}

LRESULT TFFrmFullScreen::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_MOUSEMOVE:
      if (!tracking_) {
        // The first move after a leave is the enter.
        TRACKMOUSEEVENT tme = {sizeof(tme), TME_LEAVE, Handle(), 0};
        tracking_ = TrackMouseEvent(&tme) != FALSE;
        FormMouseEnterOrLeave();
      }
      break;  // on to FormMouseMove
    case WM_MOUSELEAVE:
      tracking_ = false;
      FormMouseEnterOrLeave();
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;  // a click on the bar leaves the keyboard with the game
    case WM_PAINT:
      ValidateRect(Handle(), nullptr);  // a layered window shows its pushed picture
      return 0;
  }
  return TForm::WndProc(msg, wParam, lParam);
}
