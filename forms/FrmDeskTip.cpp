#include "forms/FrmDeskTip.h"

#include "core/DeskIconLayout.h"
#include "platform/SysUtils.h"
#include "forms/FrmDeskIcon.h"
#include "ui/SkinScaled.h"

TFFrmDeskTip* FFrmDeskTip = nullptr;

TFFrmDeskTip::TFFrmDeskTip() : TForm(L"TFFrmDeskTip"), ShortcutDpi(DeskShortcutDpi) {}

void TFFrmDeskTip::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  params.Width = 210;
  params.Height = 65;
  params.Caption = L"";
}

void TFFrmDeskTip::FormCreate() {
  // 1. The hand over the button is the system's hand; per-pixel alpha.
  SetClientCursor(LoadCursorW(nullptr, IDC_ARROW));
  SetWindowLongW(Handle(), GWL_EXSTYLE, GetWindowLongW(Handle(), GWL_EXSTYLE) | WS_EX_LAYERED);
  // 2.-6. Only beside a shortcut that is on the desktop now.
  if (!PlaceBesideShortcut()) {
    Close();
    return;
  }
  // 7. Shown without activation.
  ShowOnDesktop(*this);
}

bool TFFrmDeskTip::PlaceBesideShortcut() {
  HWND list = GetDesktopListView();
  if (!IsWindow(list)) return false;
  TRect item;
  int captionWidth = 0;
  if (!FindDesktopIcon(DesktopListLayout(), list, kDeskShortcutCaption, item, captionWidth))
    return false;
  // 4. Screen coordinates of the item: physical pixels, as the list gives them.
  item = ClientRectToScreen(list, item);
  tipDpi_ = ShortcutDpi(item);
  // 5. The picture for that DPI decides the size.
  surface_.Image = LoadSkinImageForDpi(L"DeskTip", static_cast<int32_t>(tipDpi_));
  if (surface_.Image)
    SetSize(static_cast<int>(surface_.Image->GetWidth()),
            static_cast<int>(surface_.Image->GetHeight()));
  // 6. The pointer over the item's right edge, level with its top; then the picture is pushed
  //    there once (the system keeps it).
  const TPoint at = DeskTipPosition(item, tipDpi_);
  SetWindowPos(Handle(), HWND_BOTTOM, at.X, at.Y, 0, 0,
               SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
  SetupLayeredSurface(Handle(), surface_);
  PushLayeredSurface(Handle(), surface_);
  return true;
}

void TFFrmDeskTip::FormDpiChanged(uint32_t /*oldDpi*/, const RECT& /*suggested*/) {
  // Placed by the shortcut, not by the suggested rectangle; a shortcut gone meanwhile leaves the
  // tip as it was.
  PlaceBesideShortcut();
}

void TFFrmDeskTip::FormMouseMove(int x, int y) {
  SetClientCursor(LoadCursorW(nullptr, InDeskTipButton(x, y, tipDpi_) ? IDC_HAND : IDC_ARROW));
}

void TFFrmDeskTip::FormMouseUp(TMouseButton /*button*/, int x, int y) {
  if (InDeskTipButton(x, y, tipDpi_)) Close();
}

