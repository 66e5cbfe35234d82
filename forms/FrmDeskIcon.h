// The desktop icon: a small animation laid over the launcher's own desktop shortcut.
#pragma once

#include "platform/Form.h"

class TFFrmDeskIcon : public TForm {
 public:
  TFFrmDeskIcon();

 protected:
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

extern TFFrmDeskIcon* FFrmDeskIcon;  // not owned: the application owns every form
