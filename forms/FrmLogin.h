// The login overlay: the portal's start page laid over the start window's framed area.
#pragma once

#include "platform/Form.h"

class TFFrmLogin : public TForm {
 public:
  TFFrmLogin();

  // Set once the overlay has been moved over the start window's framed area; from then on it
  // follows the start window when that moves.
  bool Placed = false;

 protected:
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
};

extern TFFrmLogin* FFrmLogin;  // not owned: the application owns every form
