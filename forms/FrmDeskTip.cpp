#include "forms/FrmDeskTip.h"

#include "core/DeskIconLayout.h"
#include "platform/SysUtils.h"
#include "forms/FrmDeskIcon.h"

TFFrmDeskTip* FFrmDeskTip = nullptr;

TFFrmDeskTip::TFFrmDeskTip() : TForm(L"TFFrmDeskTip") {}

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
  // 2.-3. Only beside a shortcut that is on the desktop now.
  HWND list = GetDesktopListView();
  if (!IsWindow(list)) {
    Close();
    return;
  }
  TRect item;
  int captionWidth = 0;
  if (!FindDesktopIcon(DesktopListLayout(), list, kDeskShortcutCaption, item, captionWidth)) {
    Close();
    return;
  }
  // 4. Screen coordinates of the item.
  item = ClientRectToScreen(list, item);
  // 5. The picture decides the size.
  LoadSkinImage(L"DeskTip", RT_RCDATA, surface_.Image);
  if (surface_.Image)
    SetSize(static_cast<int>(surface_.Image->GetWidth()),
            static_cast<int>(surface_.Image->GetHeight()));
  // 6. The pointer over the item's right edge, level with its top; then the picture is pushed
  //    there once (the system keeps it).
  const TPoint at = DeskTipPosition(item);
  SetWindowPos(Handle(), HWND_BOTTOM, at.X, at.Y, 0, 0,
               SWP_NOSIZE | SWP_NOREDRAW | SWP_NOACTIVATE);
  SetupLayeredSurface(Handle(), surface_);
  PushLayeredSurface(Handle(), surface_);
  // 7. Shown without activation.
  ShowOnDesktop(*this);
}

void TFFrmDeskTip::FormMouseMove(int x, int y) {
  SetClientCursor(LoadCursorW(nullptr, InDeskTipButton(x, y) ? IDC_HAND : IDC_ARROW));
}

void TFFrmDeskTip::FormMouseUp(TMouseButton /*button*/, int x, int y) {
  if (InDeskTipButton(x, y)) Close();
}

