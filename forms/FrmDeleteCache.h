// The cache cleaner dialog.
#pragma once

#include "platform/Form.h"

class TFFrmDeleteCache : public TForm {
 public:
  TFFrmDeleteCache();

  // Finds and deletes the browser cache's files (or entries) while showing progress; returns when
  // done or cancelled. The caller shows the dialog first.
  void CleanCache();

 protected:
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
};

extern TFFrmDeleteCache* FFrmDeleteCache;  // not owned: the application owns every form
