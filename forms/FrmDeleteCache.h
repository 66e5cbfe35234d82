// The cache cleaner dialog.
#pragma once

#include "platform/Form.h"

class TFFrmDeleteCache : public TForm {
 public:
  TFFrmDeleteCache();

 protected:
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
};

extern TFFrmDeleteCache* FFrmDeleteCache;  // not owned: the application owns every form
