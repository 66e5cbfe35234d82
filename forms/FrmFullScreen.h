// The full-screen bar that slides in at the top of the screen in full-screen mode.
#pragma once

#include "platform/Form.h"

class TFFrmFullScreen : public TForm {
 public:
  TFFrmFullScreen();

 protected:
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
};

extern TFFrmFullScreen* FFrmFullScreen;  // not owned: the application owns every form
