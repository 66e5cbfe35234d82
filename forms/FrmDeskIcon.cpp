#include "forms/FrmDeskIcon.h"

#include <memory>

#include "platform/SysUtils.h"
#include "platform/Application.h"

TFFrmDeskIcon* FFrmDeskIcon = nullptr;

namespace {

const wchar_t kTitle[] = L"KelmoOrvane登陆器";
const UINT kPresenceQuery = 2051;  // from a starting desktop-icon process: "are you alive?"
const UINT kTickMs = 100;
const int kMissingLimitMs = 5000;
const int kFrameCount = 6;

const UINT kBottomFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE;

// The desktop icons' caption font measures; 12 and 12 when the system cannot tell.
TIconCaptionMetrics ReadCaptionMetrics() {
  ICONMETRICSW metrics = {};
  static_assert(sizeof(ICONMETRICSW) == 108, "the icon metrics record is 108 bytes");
  metrics.cbSize = sizeof(metrics);
  if (!SystemParametersInfoW(SPI_GETICONMETRICS, sizeof(metrics), &metrics, 0))
    return TIconCaptionMetrics();
  return CaptionMetricsFromFont(metrics.lfFont.lfWidth, metrics.lfFont.lfHeight);
}

}  // namespace

TRect ClientRectToScreen(HWND window, const TRect& r) {
  POINT origin = {r.Left, r.Top};
  ClientToScreen(window, &origin);
  const int dx = origin.x - r.Left, dy = origin.y - r.Top;
  return TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

void ShowOnDesktop(TForm& form) {
  ShowWindow(Application.Handle(), SW_HIDE);
  ShowWindow(form.Handle(), SW_SHOWNA);
  SetWindowPos(form.Handle(), HWND_BOTTOM, 0, 0, 0, 0, kBottomFlags);
}

TFFrmDeskIcon::TFFrmDeskIcon() : TForm(L"TFFrmDeskIcon"), tmr1(this) {
  StartOwnExecutable = [](const std::wstring& parameters) {
    return RunOwnExecutable(parameters);
  };
}

void TFFrmDeskIcon::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.Width = 48;
  params.Height = 48;
  params.Caption = kTitle;
}

void TFFrmDeskIcon::FormCreate() {
  tmr1.SetInterval(kTickMs);
  tmr1.OnTimer = [this] { tmr1Timer(); };
  auto open = std::make_unique<TMenuItem>();
  open->Caption = L"打开";
  open->OnClick = [this](TMenuItem*) { N1Click(); };
  N1 = pm1.Add(std::move(open));
  auto stop = std::make_unique<TMenuItem>();
  stop->Caption = L"停止播放动画";
  stop->OnClick = [this](TMenuItem*) { Nt1Click(); };
  Nt1 = pm1.Add(std::move(stop));

  // 1. Caption (other processes find this window by class and title).
  SetCaption(kTitle);
  // 2. The caption font decides how much of the item its caption takes.
  CaptionMetrics = ReadCaptionMetrics();
  // 3. The six frames, loaded once.
  for (int i = 0; i < kFrameCount; i++)
    LoadSkinImage(MAKEINTRESOURCEW(i + 1), RT_RCDATA, frames_[i]);
  FrameNumber = 1;
  // 4. Per-pixel alpha.
  SetWindowLongW(Handle(), GWL_EXSTYLE, GetWindowLongW(Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
  // 5. Without a desktop list there is nothing to follow: the program ends. Otherwise the ticks
  //    look for the shortcut; the window shows itself once it has found it.
  DesktopListView = GetDesktopListView();
  if (!IsWindow(DesktopListView)) {
    Close();
    return;
  }
  tmr1.SetEnabled(true);
}

void TFFrmDeskIcon::FormClose(TCloseAction& /*action*/) {
  // A closed icon follows nothing (the main window's close also ends the program).
  tmr1.SetEnabled(false);
}

void TFFrmDeskIcon::FormShow() { ShowOnDesktop(*this); }

void TFFrmDeskIcon::tmr1Timer() {
  // 1. The shell's list has gone (the shell ended or restarted): the program ends.
  if (!IsWindow(DesktopListView)) {
    Close();
    return;
  }
  // 2. Look for the shortcut.
  TRect item;
  int captionWidth = 0;
  if (!FindDesktopIcon(DesktopListLayout(), DesktopListView, kDeskShortcutCaption, item,
                       captionWidth)) {
    // 3. Missing: hidden, and the program ends once it has been missing for 5 s.
    tmr1Tag += static_cast<int>(tmr1.Interval());
    if (tmr1Tag >= kMissingLimitMs) {
      Close();
      return;
    }
    if (Visible()) Hide();
    return;
  }
  // 4. Found.
  tmr1Tag = 0;
  // 5.-9. The square over the icon part of the item, in screen pixels.
  const TDeskIconPlacement place =
      PlaceDeskIcon(ClientRectToScreen(DesktopListView, item), captionWidth, CaptionMetrics);
  // 10. The next frame: 2, 3, ... 6, 1, 2, ...
  FrameNumber = FrameNumber % kFrameCount + 1;
  surface_.Image = frames_[FrameNumber - 1];
  // 11. At the bottom of the z-order, never activated.
  SetWindowPos(Handle(), HWND_BOTTOM, place.X, place.Y, place.Size, place.Size,
               SWP_NOACTIVATE | SWP_NOREDRAW);
  // 12. A fresh surface of the new size (the previous DC and DIB are deleted) with the frame
  //     scaled into it. An item without room for the square shows nothing.
  if (place.Size > 0) {
    SetupLayeredSurface(Handle(), surface_);
    PushLayeredSurface(Handle(), surface_, place.Size, place.Size);
  }
  if (!Visible()) FormShow();
}

void TFFrmDeskIcon::FormMouseDown(TMouseButton /*button*/, int /*x*/, int /*y*/) {
  // Any button: back to the bottom, just above the desktop.
  SetWindowPos(Handle(), HWND_BOTTOM, 0, 0, 0, 0, kBottomFlags);
}

void TFFrmDeskIcon::FormMouseUp(TMouseButton button, int /*x*/, int /*y*/) {
  if (button != mbRight) return;
  POINT p = {};
  GetCursorPos(&p);
  pm1.Popup(p.x, p.y);
}

void TFFrmDeskIcon::FormDblClick(TMouseButton button, int x, int y) {
  if (button == mbLeft)
    StartOwnExecutable(L"");
  else
    FormMouseDown(button, x, y);
}

void TFFrmDeskIcon::N1Click() { StartOwnExecutable(L""); }

void TFFrmDeskIcon::Nt1Click() { Close(); }

LRESULT TFFrmDeskIcon::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kPresenceQuery:
      // A living desktop icon answers 1, so a second one does not start.
      if (wParam == kPresenceQuery) return 1;
      break;
  }
  return TForm::WndProc(msg, wParam, lParam);
}
