// The full-screen bar: a small topmost per-pixel-alpha window at the top centre of the monitor
// while the game window fills that monitor. It shows the picture "img_fullscreen" (a notice and the
// link "退出全屏模式 (F11)"), stays fully shown for 400 ms, then slides up in 6-pixel steps every
// 30 ms until 4 pixels are left; when the cursor touches it, it slides down again. A click on the
// link leaves full-screen mode. It is drawn for the game window's DPI (it lies on that window's
// monitor): picture, steps, the strip left and the link scale with it.
//
// Moving a layered window keeps its pushed picture, so the slide never repaints. The timer runs
// only while the bar moves or waits; it stops itself at rest and when the bar is hidden.
#pragma once

#include "core/Geometry.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "ui/stdUISkin.h"

// The bar's state: its layered surface (memory DC, DIB section, blend, picture, graphics).
struct TstdFullScreenParams {
  TLayeredSurface Surface;
};

class TFFrmFullScreen : public TForm {
 public:
  TFFrmFullScreen();

  // Places the bar at the top centre of the game window's monitor, shows it (without taking the
  // focus from the game) and starts the wait before the slide.
  void ShowBar();
  // Every 30 ms: wait 400 ms fully shown, then slide towards the cursor's side and stop at rest.
  void tmr1Timer();

  // The link "退出全屏模式 (F11)" in client coordinates of the bar drawn for `dpi`: at 96 DPI x 186
  // to 317 and y 25 to 43, both ends included.
  static bool InLink(int x, int y, uint32_t dpi = 96);
  // The DPI the bar is drawn for.
  uint32_t BarDpi() const { return barDpi_; }

  TTimer tmr1{this};
  int32_t Elapsed = 0;  // ms the bar has stayed fully shown
  TRect Screen;         // bounds of the monitor it was last shown on; it slides from its top
  TstdFullScreenParams Params;

 protected:
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
  void FormFirstShow() override;
  void FormMouseDown(TMouseButton button, int x, int y) override;
  void FormMouseMove(int x, int y) override;
  void FormMouseUp(TMouseButton button, int x, int y) override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void FormMouseEnterOrLeave();
  bool CursorInside() const;
  // The picture for `dpi` pushed and the window at its size (nothing when it is already).
  void UseDpi(uint32_t dpi);
  uint32_t barDpi_ = 96;

  bool tracking_ = false;     // a leave notification is requested
};

extern TFFrmFullScreen* FFrmFullScreen;  // not owned: the application owns every form
