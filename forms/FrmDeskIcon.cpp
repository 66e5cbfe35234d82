#include "forms/FrmDeskIcon.h"

#include <memory>

#include "platform/Application.h"
#include "platform/Dpi.h"
#include "platform/SysUtils.h"
#include "ui/SkinScaled.h"

TFFrmDeskIcon* FFrmDeskIcon = nullptr;

namespace {

const wchar_t kTitle[] = L"KelmoOrvane登陆器";
const UINT kPresenceQuery = 2051;  // from a starting desktop-icon process: "are you alive?"
const UINT kTickMs = 100;
const int kMissingLimitMs = 5000;
const int kFrameCount = 6;

const UINT kBottomFlags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE;

using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

// The desktop icons' caption font measures in the pixels of `dpi`; 12 and 12 (at 96 DPI, scaled)
// when the system cannot tell. SystemParametersInfoForDpi came with Windows 10 1607; before it
// the answer is in the pixels of the DPI the system reports to this process, scaled from there.
TIconCaptionMetrics ReadCaptionMetrics(uint32_t dpi) {
  ICONMETRICSW metrics = {};
  static_assert(sizeof(ICONMETRICSW) == 108, "the icon metrics record is 108 bytes");
  metrics.cbSize = sizeof(metrics);
  static const auto forDpi = reinterpret_cast<SystemParametersInfoForDpiFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
  if (forDpi && forDpi(SPI_GETICONMETRICS, sizeof(metrics), &metrics, 0, dpi))
    return CaptionMetricsFromFont(metrics.lfFont.lfWidth, metrics.lfFont.lfHeight);
  if (!SystemParametersInfoW(SPI_GETICONMETRICS, sizeof(metrics), &metrics, 0))
    return DefaultCaptionMetrics(dpi);
  return CaptionMetricsFromFont(metrics.lfFont.lfWidth, metrics.lfFont.lfHeight, SystemDpi(), dpi);
}

}  // namespace

TRect ClientRectToScreen(HWND window, const TRect& r) {
  POINT origin = {r.Left, r.Top};
  ClientToScreen(window, &origin);
  const int dx = origin.x - r.Left, dy = origin.y - r.Top;
  return TRect{r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

uint32_t DeskShortcutDpi(const TRect& r) {
  const POINT centre = {r.Left + r.Width() / 2, r.Top + r.Height() / 2};
  return MonitorDpi(MonitorFromPoint(centre, MONITOR_DEFAULTTONEAREST));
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
  ShortcutDpi = DeskShortcutDpi;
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
  // 2.-3. The caption font decides how much of the item its caption takes; the six frames. Both
  //       for this window's DPI until the shortcut is found (then for its monitor's).
  TakeDpi(Dpi());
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

void TFFrmDeskIcon::TakeDpi(uint32_t dpi) {
  if (dpi == iconDpi_) return;
  iconDpi_ = dpi;
  CaptionMetrics = ReadCaptionMetrics(dpi);
  for (int i = 0; i < kFrameCount; i++)
    frames_[i] = LoadSkinImageForDpi(MAKEINTRESOURCEW(i + 1), static_cast<int32_t>(dpi));
}

void TFFrmDeskIcon::FormDpiChanged(uint32_t /*oldDpi*/, const RECT& /*suggested*/) {
  // The place comes from the shortcut, not from the suggested rectangle: read the measures and
  // frames again for the shortcut's monitor and lay the square over it at once.
  iconDpi_ = 0;
  tmr1Timer();
}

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
  // 5.-9. The square over the icon part of the item, in screen pixels: the list's rectangle is
  //       physical already, as are the caption measures of its monitor's DPI.
  item = ClientRectToScreen(DesktopListView, item);
  TakeDpi(ShortcutDpi(item));
  const TDeskIconPlacement place = PlaceDeskIcon(item, captionWidth, CaptionMetrics, iconDpi_);
  // 10. The next frame: 2, 3, ... 6, 1, 2, ... (drawn for that DPI: 48 x 48 at 96)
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
