// The desktop icon: the main window of the desktop-icon modes. A small animation of six 48 x 48
// frames (skin pictures 1 ... 6) laid exactly over the launcher's own desktop shortcut, so that
// the shortcut seems to move.
//
// Every 100 ms (tmr1) it looks for the shortcut in the desktop's icon list, which lives in the
// shell's process, puts a square of at most one frame (48 pixels at 96 DPI) over the icon part of the item (above its
// caption) at the bottom of the z-order without activating, and pushes the next frame scaled into
// it (per-pixel alpha). While the shortcut is missing the window hides; 5 s missing, or the list
// window gone, closes it, which ends the program. Double-click or "打开" starts the launcher;
// "停止播放动画" closes. A second desktop icon asks this one (message 2051 with wParam 2051) and
// ends when it answers 1. No taskbar button, never activated by the program itself.
//
// Display scaling: the shell's list reports its items in physical pixels, and this process works
// in physical pixels too (it is DPI-aware), so the item's screen rectangle is used as it comes,
// never scaled. The frames, the caption font measures and the frame's size are those of the DPI
// of the monitor the shortcut lies on, looked up on every tick (the shortcut may be dragged to
// another monitor) and again when that monitor's scale changes (WM_DPICHANGED).
#pragma once

#include <functional>
#include <string>

#include "core/DeskIconLayout.h"
#include "platform/Form.h"
#include "platform/PopupMenu.h"
#include "platform/Timer.h"
#include "ui/stdUISkin.h"

class TFFrmDeskIcon : public TForm {
 public:
  TFFrmDeskIcon();

  // One animation tick (tmr1's handler; also called directly by tests).
  void tmr1Timer();

  TTimer tmr1;       // 100 ms; runs from the end of creation until the window closes
  int tmr1Tag = 0;   // how long the shortcut has been missing, in ms (one interval per tick)
  TPopupMenu pm1;    // right-click menu: N1, Nt1
  TMenuItem* N1 = nullptr;   // "打开" (not owned: pm1 owns it)
  TMenuItem* Nt1 = nullptr;  // "停止播放动画" (not owned: pm1 owns it)

  TIconCaptionMetrics CaptionMetrics;  // of the desktop icons' captions, read for IconDpi()
  int FrameNumber = 1;                 // the frame shown last, 1 ... 6
  HWND DesktopListView = nullptr;      // found at creation (not owned: the shell's window)
  // Starts the launcher (this program, empty parameters) and tells whether the shell accepted;
  // RunOwnExecutable unless a test replaces it.
  std::function<bool(const std::wstring&)> StartOwnExecutable;
  // The DPI of the monitor a shortcut's screen rectangle lies on; DeskShortcutDpi unless a test
  // replaces it (this system's monitors all have one DPI).
  std::function<uint32_t(const TRect&)> ShortcutDpi;
  // The DPI the frames and CaptionMetrics were taken for.
  uint32_t IconDpi() const { return iconDpi_; }

  const TLayeredSurface& Surface() const { return surface_; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
  void FormClose(TCloseAction& action) override;
  void FormMouseDown(TMouseButton button, int x, int y) override;
  void FormMouseUp(TMouseButton button, int x, int y) override;
  void FormDblClick(TMouseButton button, int x, int y) override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void FormDpiChanged(uint32_t oldDpi, const RECT& suggested) override;

 private:
  void FormShow();
  // Frames and caption measures for `dpi` (read again only when it differs from IconDpi()).
  void TakeDpi(uint32_t dpi);
  void N1Click();
  void Nt1Click();

  TGPImage frames_[6];       // shared references to the skin pictures 1 ... 6
  TLayeredSurface surface_;  // the frame shown, at the window's size
  uint32_t iconDpi_ = 0;     // 0: nothing taken yet
};

// Shows a desktop window (icon or tip) without activating it and keeps it at the bottom of the
// z-order, just above the desktop; the hidden application window stays hidden, so no taskbar
// button appears.
void ShowOnDesktop(TForm& form);

// A rectangle in the client coordinates of `window` (the shell's list) moved to the screen: the
// shift of its top-left corner moves the right and bottom edges too.
TRect ClientRectToScreen(HWND window, const TRect& r);

// The DPI of the monitor nearest to the centre of a screen rectangle (the shortcut's).
uint32_t DeskShortcutDpi(const TRect& screenRect);

extern TFFrmDeskIcon* FFrmDeskIcon;  // not owned: the application owns every form
