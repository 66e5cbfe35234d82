// The add-account dialog: where a second account plays. "是" starts another launcher that hands
// its game to this game window (a new tab), "否" one that opens a game window of its own.
//
// A borderless 284 x 150 form (at 96 DPI; the picture's size in pixels of the dialog's DPI) owned by the game window, drawn entirely by one skinned container:
// the picture "img_addaccount" (title and question included) and three buttons placed from the
// form and button sizes. Any click elsewhere (the dialog losing activation) closes it; closing
// only hides it. The game window places it under its toolbar item and shows it; it then takes the
// DPI of that screen. Its sizes are written in 96-DPI units and turned into its own window's
// pixels when it is made and whenever its DPI changes.
#pragma once

#include "platform/Form.h"
#include "ui/stdUIContainer.h"

class TstdUIbutton;
class TstdUIimage;

#include <functional>
#include <memory>
#include <string>

class TFFrmAddAccount : public TForm {
 public:
  TFFrmAddAccount();
  ~TFFrmAddAccount() override;

  std::unique_ptr<TstdUIContainer> UIcontainer;  // owned; named "UIcontainer"
  TstdUIimage* img_addaccount = nullptr;          // owned by the container; its picture from
                                                  // the first show on

  // The parameters for another launcher: "|Type=NewAccount|FromHandle=<gameWindow>|", or
  // "|Type=NewAccount|FromHandle=0" for a game window of its own (gameWindow null). The handle is
  // written as the signed 32-bit decimal number other copies read back.
  static std::wstring NewAccountParameters(HWND gameWindow);

  // The container's OnClick: "btn_ok", "btn_cancel", "btn_close"; other elements do nothing.
  void UIcontainerClick(TstdUIBase* Sender, const std::wstring& ctlName);

 protected:
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
  void FormFirstShow() override;
  void FormDeactivate();
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void FormDpiChanged(uint32_t oldDpi, const RECT& suggested) override;

 private:
  // Pictures, fonts and places of the elements for Dpi().
  void LayOut();
  void SetButtonPicture(TstdUIbutton& button, const wchar_t* name);

  static constexpr int kFontSize = 12;  // the buttons' captions, pixels at 96 DPI
  int width96_ = 284, height96_ = 150;  // the picture's size at 96 DPI
  bool firstShown_ = false;
  TstdUIbutton* btn_close_ = nullptr;  // owned by the container
  TstdUIbutton* btn_cancel_ = nullptr;
  TstdUIbutton* btn_ok_ = nullptr;
};

extern TFFrmAddAccount* FFrmAddAccount;  // not owned: the application owns every form
