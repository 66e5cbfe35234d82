// The game window: skinned title band, tab bar, toolbar and the active game page.
#pragma once

#include "browser/stdBrowser.h"
#include "platform/Form.h"

#include <memory>

class TFFrmBrowser : public TForm {
 public:
  TFFrmBrowser();

  std::unique_ptr<TstdBrowser> TabSet;  // owned; the game pages

  // WM_COPYDATA: the hand-over of a second account's game (forms/FrmBrowserHandOver.cpp).
  LRESULT WMCopyData(WPARAM wParam, LPARAM lParam);

 protected:
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

extern TFFrmBrowser* FFrmBrowser;  // not owned: the application owns every form
