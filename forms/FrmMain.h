// The launcher's start window: the skinned picture with the login overlay over its framed area.
#pragma once

#include "platform/Form.h"

class TFFrmMain : public TForm {
 public:
  TFFrmMain();

 protected:
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
};

extern TFFrmMain* FFrmMain;  // not owned: the application owns every form
