// The skinned progress dialog that the cache cleaner and the update download share.
//
// Layout (343 x 126 at 96 DPI, borderless): one skinned container over the whole client area with the
// dialog background "img_frmback" (cut as a nine-grid), the close button "btn_close" in the top
// right corner, the label "lab_text" and the button "btn_cancel" ("取消") in the bottom right
// corner; the standard progress bar pb1 8 pixels under the label's measured line. No pixels are
// made until the dialog is first shown. Dragging the background moves the dialog; either button
// is the dialog's cancel (Cancel). Whenever it is shown it is first centred over its owner, kept
// on the owner's screen, and takes that screen's DPI first. Every size below is in 96-DPI units
// and turned into the dialog's pixels (its own window's DPI) when it is made and whenever its DPI
// changes; the pixels are then those of a dialog made at that DPI.
#pragma once

#include <memory>
#include <string>

#include "platform/Form.h"
#include "platform/ProgressBar.h"
#include "ui/stdUIContainer.h"
#include "ui/stdUISkin.h"

class TstdUIbutton;
class TstdUIimage;
class TstdUIlabel;

class TProgressDialog : public TForm {
 public:
  ~TProgressDialog() override;

  // The skinned controls and the progress bar (owned by the container and by the form).
  std::unique_ptr<TstdUIContainer> UIcontainer;
  TstdUIimage* img_frmback = nullptr;
  TstdUIbutton* btn_close = nullptr;
  TstdUIlabel* lab_text = nullptr;
  TstdUIbutton* btn_cancel = nullptr;
  TProgressBar pb1;

 protected:
  // closeTip: the close button's tip; firstText: the label's text when the dialog is made.
  // centreOverHiddenOwner: an owner that is not shown still gives the place to centre over
  // (else a hidden owner counts as none: the middle of the primary screen's work area).
  TProgressDialog(std::wstring className, const wchar_t* closeTip, const wchar_t* firstText,
                  bool centreOverHiddenOwner);

  // Size and caption; the owner is the derived dialog's to set.
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
  void FormFirstShow() override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void FormDpiChanged(uint32_t oldDpi, const RECT& suggested) override;
  // Either button was clicked.
  virtual void Cancel() = 0;

 private:
  void ButtonClick(TstdUIBase* sender);
  void BackMouseDown(TstdUIBase* sender);
  void CenterOverOwner();
  // Pictures, fonts and places of the elements for Dpi().
  void LayOut();
  void PlaceBar();
  static void SetButtonPicture(TstdUIbutton& button, TGPImage picture);
  // Takes `dpi` (the screen the dialog is about to show on) as a WM_DPICHANGED would.
  void FollowDpi(uint32_t dpi);

  // 96-DPI sizes.
  static constexpr int kWidth = 343, kHeight = 126;
  static constexpr int kBarWidth = 313, kBarHeight = 15;
  static constexpr int kFontSize = 12;  // the line's and the button's caption, pixels

  const wchar_t* closeTip_;
  const wchar_t* firstText_;
  bool centreOverHiddenOwner_;
  bool firstShown_ = false;
};
