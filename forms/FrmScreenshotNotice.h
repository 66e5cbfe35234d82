// The screenshot notice over the page: in full-screen mode the page covers the whole game window,
// title band included, so the notice that says where a screenshot went cannot show in the band.
// There it shows in this small child window of the game window instead, at the right of the
// screen above the page (the page windows are siblings below it) and below the full-screen bar,
// with the band notice's look: the same box, colours, padding and label.
//
// A child window goes wherever the game window goes (hidden to the tray, the boss key, a
// minimise) with no work of its own; it lets the mouse through to the page under it, so the game
// stays playable where the notice lies. Made on the first notice in full-screen mode, never freed
// while the game window lives. User-interface thread only.
//
// The look shared with the band's notice is declared here as well: NoticeBox, SetUpNoticeLabel
// and FitNoticeCaption.
#pragma once

#include "platform/Form.h"
#include "ui/stdUIContainer.h"
#include "ui/stdUISkin.h"

#include <memory>
#include <string>

class TstdUIimage;
class TstdUIlabel;

// Padding between the notice's box and its text, in 96-DPI units.
constexpr int kNoticePadX = 8, kNoticePadY = 3;
// The notice's box: its background (a warmer one for a failure) in a border `border` pixels wide.
TGPImage NoticeBox(int width, int height, bool failure, int border = 1);
// The notice label's colour, its font for `dpi` and its one line of measuring room (it is cut to
// its room instead).
void SetUpNoticeLabel(TstdUIlabel* label, uint32_t dpi);
// Sets the label's caption to `text`; when that is wider than `room` pixels (a deep folder), the
// front of the text gives way to "…" so the end, where the file name is, stays readable.
void FitNoticeCaption(TstdUIlabel* label, const std::wstring& text, int room);

class TFFrmScreenshotNotice : public TForm {
 public:
  // parent: the game window (not owned); the notice lies in its client area.
  explicit TFFrmScreenshotNotice(HWND parent);
  ~TFFrmScreenshotNotice() override;

  // Distance of the box from the right edge of the parent's client area and from what lies
  // above it, in 96-DPI units.
  static constexpr int kMargin = 8;

  // Shows `text` (cut to the parent's width) at the right of the parent's client area, kMargin
  // below `above` (client coordinates), above every sibling, without taking the focus from the
  // game; drawn for the parent's DPI `dpi` (a child window is told no change of it).
  void ShowNotice(const std::wstring& text, bool failure, int above, uint32_t dpi);
  void HideNotice();
  // Shown, even while the game window itself is hidden (it comes back with the window).
  bool Showing() const;

  std::unique_ptr<TstdUIContainer> UIcontainer;  // owned
  TstdUIimage* img_notice = nullptr;  // the box; owned by the container
  TstdUIlabel* lab_notice = nullptr;  // the text; owned by the container

 protected:
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  HWND parent_;
};
