// The game window: skinned title band, tab bar, toolbar and the active game page.
#pragma once

#include "platform/Form.h"

class TFFrmBrowser : public TForm {
 public:
  TFFrmBrowser();

 protected:
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
};

extern TFFrmBrowser* FFrmBrowser;  // not owned: the application owns every form
