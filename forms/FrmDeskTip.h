// The desktop tip: a speech bubble ("DeskTip", 210 x 65) beside the launcher's desktop shortcut,
// saying 点我可以打开登录器哦！ with a drawn button 我知道了 that closes it. Created once, in the
// CreateDeskIcon mode only, after the desktop icon; placed once with its pointer (on its left side)
// over the shortcut's right edge. It does not show at all when the desktop list or the shortcut is
// missing at creation. Per-pixel alpha, at the bottom of the z-order, never activated.
// Like the icon it works in the physical pixels the shell reports: its picture, its offset from
// the shortcut and its button are those of the DPI of the shortcut's monitor (read again, and the
// tip placed again, when that monitor's scale changes).
#pragma once

#include <functional>

#include "core/Geometry.h"
#include "platform/Form.h"
#include "ui/stdUISkin.h"

class TFFrmDeskTip : public TForm {
 public:
  TFFrmDeskTip();

  const TLayeredSurface& Surface() const { return surface_; }
  // As TFFrmDeskIcon::ShortcutDpi (set before Create to replace it).
  std::function<uint32_t(const TRect&)> ShortcutDpi;
  // The DPI the picture and the button are taken for.
  uint32_t TipDpi() const { return tipDpi_; }

 protected:
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
  void FormMouseMove(int x, int y) override;
  void FormMouseUp(TMouseButton button, int x, int y) override;
  void FormDpiChanged(uint32_t oldDpi, const RECT& suggested) override;

 private:
  // Finds the shortcut and puts the tip's picture for its monitor beside it; false (nothing
  // changed) when the list or the shortcut is missing.
  bool PlaceBesideShortcut();

  TLayeredSurface surface_;   // the picture, pushed once per place
  uint32_t tipDpi_ = 96;
};

extern TFFrmDeskTip* FFrmDeskTip;  // not owned: the application owns every form
