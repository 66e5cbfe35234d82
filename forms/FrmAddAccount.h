// The add-account dialog: a new tab in this game window or a window of its own.
#pragma once

#include "platform/Form.h"

class TFFrmAddAccount : public TForm {
 public:
  TFFrmAddAccount();

 protected:
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
};

extern TFFrmAddAccount* FFrmAddAccount;  // not owned: the application owns every form
