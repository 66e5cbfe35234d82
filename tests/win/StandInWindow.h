// A window of this test process that other launcher processes find by class and title: a hidden
// start window (as behind a running game) or a desktop icon that answers the presence query
// (message 2051) with `answer` whenever this thread handles messages, counting the queries.
#pragma once

#include "platform/Form.h"

class TStandIn : public TForm {
 public:
  TStandIn(const wchar_t* className, LRESULT answer, const wchar_t* title = L"KelmoOrvane登陆器")
      : TForm(className), answer_(answer), title_(title) {}
  int queries = 0;

 protected:
  void CreateParams(TCreateParams& params) override {
    TForm::CreateParams(params);
    params.Caption = title_;
  }
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == 2051) {
      queries++;
      return answer_;
    }
    return TForm::WndProc(msg, wParam, lParam);
  }

 private:
  LRESULT answer_;
  const wchar_t* title_;  // not owned: a literal
};
