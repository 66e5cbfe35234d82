// The launcher's start window: one per-pixel-alpha picture ("bg") with the login overlay laid
// over its framed area.
//
// The window holds no controls. Its buttons are seven hot rectangles in client coordinates that
// react to the mouse (any button) on release; a press anywhere else drags the window. The picture
// is pushed once at creation: the system keeps a layered window's content, so moving it needs no
// repaint. The window is the main window of the launcher: closing it ends the process.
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

  // Moves the login overlay to (Left + 304, Top + 268), keeping its size and z-order.
  void PlaceLogin();

  // Hot rectangles, in the order that decides a release. Both bounds belong to the rectangle.
  enum THotRect { hrMinimize, hrClose, hrOfficialSite, hrTopUp, hrForum, hrService, hrGuide,
                  hrNone = -1 };
  static THotRect HotRectAt(int x, int y);  // x, y in client coordinates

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

 private:
  void CloseButtonClick();

  TLayeredSurface surface_;    // the picture while it is pushed; empty afterwards
};

extern TFFrmMain* FFrmMain;  // not owned: the application owns every form
