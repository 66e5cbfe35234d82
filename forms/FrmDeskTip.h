// The desktop tip: a speech bubble ("DeskTip", 210 x 65) beside the launcher's desktop shortcut,
// saying 点我可以打开登录器哦！ with a drawn button 我知道了 that closes it. Created once, in the
// CreateDeskIcon mode only, after the desktop icon; placed once with its pointer (on its left side)
// over the shortcut's right edge. It does not show at all when the desktop list or the shortcut is
// missing at creation. Per-pixel alpha, at the bottom of the z-order, never activated.
#pragma once

#include "platform/Form.h"
#include "ui/stdUISkin.h"

class TFFrmDeskTip : public TForm {
 public:
  TFFrmDeskTip();

  const TLayeredSurface& Surface() const { return surface_; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
  void FormMouseMove(int x, int y) override;
  void FormMouseUp(TMouseButton button, int x, int y) override;

 private:
  TLayeredSurface surface_;   // the picture, pushed once
};

extern TFFrmDeskTip* FFrmDeskTip;  // not owned: the application owns every form
