// The launcher's start window: one per-pixel-alpha picture ("bg") with the login overlay laid
// over its framed area.
//
// The window holds no controls. Its buttons are seven hot rectangles in client coordinates that
// react to the mouse (any button) on release; a press anywhere else drags the window. The picture
// is pushed once at creation: the system keeps a layered window's content, so moving it needs no
// repaint. The window is the main window of the launcher: closing it ends the process.
//
// Every size is written in 96-DPI units and scaled to the window's DPI: the picture is the skin's
// one for that DPI (1583 x 882 at 144), and the hot rectangles, the overlay's place and the
// statistics page's bounds follow. On a DPI change the window pushes the picture of the new DPI,
// takes the icons of its size and re-fits the overlay, as a start at that DPI would have made it.
#pragma once

#include "platform/Form.h"
#include "platform/WebBrowser.h"
#include "ui/stdUISkin.h"

#include <memory>

// The process's default floating-point control word (in the C runtime's portable form), saved
// when the start window is created and put back when it closes.
extern unsigned int SavedFpuControlWord;

class TFFrmMain : public TForm {
 public:
  TFFrmMain();

  // Moves the login overlay to (Left + 304, Top + 268) (96-DPI units), keeping its size and
  // z-order.
  void PlaceLogin();

  // Hot rectangles, in the order that decides a release. Both bounds belong to the rectangle.
  enum THotRect { hrMinimize, hrClose, hrOfficialSite, hrTopUp, hrForum, hrService, hrGuide,
                  hrNone = -1 };
  // x, y in client pixels of a window at `dpi`.
  static THotRect HotRectAt(int x, int y, uint32_t dpi = 96);

  // The hidden statistics page (owned): 89 x 41 at (40, -56), outside the visible picture. A
  // layered window draws none of its child windows; the page is only loaded, never read. Made
  // by LoadStatisticsPage, so null until the window is up.
  std::unique_ptr<TWebBrowser> embdwb1;
  // Creates embdwb1 and loads the statistics page, once. Creation posts it to the window, so it
  // runs from the message loop, after the application has shown the window: the browser control
  // costs more start-up time than everything else the window does and shows nothing.
  void LoadStatisticsPage();
  // The message creation posts for it.
  static const UINT kLoadStatisticsPage = WM_APP + 1;

 protected:
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
  void FormClose(TCloseAction& action) override;
  void FormMouseDown(TMouseButton button, int x, int y) override;
  void FormMouseMove(int x, int y) override;
  void FormMouseUp(TMouseButton button, int x, int y) override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void FormDpiChanged(uint32_t oldDpi, const RECT& suggested) override;

 private:
  void CloseButtonClick();
  // Sizes the window to the picture of its DPI and pushes it, then lets go of the picture.
  void PushPicture();
  void PlaceStatisticsPage();  // embdwb1 at its bounds for the window's DPI

  TLayeredSurface surface_;    // the picture while it is pushed; empty afterwards
};

extern TFFrmMain* FFrmMain;  // not owned: the application owns every form
