// The desktop tip: a speech bubble beside the desktop icon.
#pragma once

#include "platform/Form.h"

class TFFrmDeskTip : public TForm {
 public:
  TFFrmDeskTip();

 protected:
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
};

extern TFFrmDeskTip* FFrmDeskTip;  // not owned: the application owns every form
