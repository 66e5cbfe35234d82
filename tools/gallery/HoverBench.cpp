// Hover benchmark (run by tools/bench_hover.sh, not a test): on a 1920x32 container with a
// nine-grid background and a dozen elements, the cost of one hover-fade step of a button (its
// Refresh: repaint and present only its rectangle) against a full container Refresh.
//   UIHoverBench.exe [ROUNDS]
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/ScopedWin.h"
#include "ui/stdUIContainer.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUILabel.h"
#include "ui/stdUISkin.h"
#include "ui/stdUIbutton.h"
#include "ui/stdUIimage.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920, kHeight = 32;

TGPImage Skin(const wchar_t* name) {
  TGPImage image;
  LoadSkinImage(name, RT_RCDATA, image);
  return image;
}

class TFBench : public TForm {
 public:
  TFBench() : TForm(L"TFHoverBench") {}
  std::unique_ptr<TstdUIContainer> UIcontainer;  // owned; owns the elements
  TstdUIbutton* Hovered = nullptr;                // not owned

 protected:
  void CreateParams(TCreateParams& p) override {
    TForm::CreateParams(p);
    p.Width = kWidth;
    p.Height = kHeight;
  }
  void FormCreate() override {
    UIcontainer = std::make_unique<TstdUIContainer>(this);
    UIcontainer->SetName(L"UIcontainer");
    UIcontainer->Attach(Handle(), {0, 0, kWidth, kHeight});
    // 1: the title band as a nine-grid over the whole width.
    TstdUIimage* band = nullptr;
    UIcontainer->AddImage(&band, Skin(L"img_Frmback"), L"img_Frmback", 0, 0, kWidth, kHeight,
                          false);
    band->SetDrawStyle(EnumGrid);
    band->SetGridRect({2, 2, 4, 30});
    // 2-3: icon and title.
    UIcontainer->AddImage(nullptr, Skin(L"img_icon"), L"img_icon", 4, 4, 24, 24, false);
    UIcontainer->AddLabel(nullptr, L"lab_title", L"KelmoOrvane登陆器", 32, 8, -1, -1, false);
    // 4: a drawing surface like the tab bar.
    TstdUIGraphics* tabs = nullptr;
    UIcontainer->AddGraphics(&tabs, L"BrowserGraphics", 200, 0, 900, 32, false);
    if (tabs->Graphics()) {
      Gdiplus::SolidBrush brush(Gdiplus::Color(0x80FFFFFF));
      for (int i = 0; i < 5; i++) tabs->Graphics()->FillRectangle(&brush, i * 170, 4, 160, 28);
    }
    // 5-9: five captioned buttons.
    for (int i = 0; i < 5; i++) {
      TstdUIbutton* b = nullptr;
      UIcontainer->AddButton(&b, Skin(L"btn_pub_normal"), L"btn_" + std::to_wstring(i),
                             1120 + i * 80, 5, -1, -1, false);
      b->SetCaption(L"按钮 " + std::to_wstring(i));
    }
    // 10-12: the three title buttons.
    UIcontainer->AddButton(nullptr, Skin(L"Btn_Frmmin"), L"Btn_Frmmin", kWidth - 93, 0, -1, -1,
                           false);
    UIcontainer->AddButton(nullptr, Skin(L"Btn_FrmMax"), L"Btn_FrmMax", kWidth - 66, 0, -1, -1,
                           false);
    UIcontainer->AddButton(&Hovered, Skin(L"Btn_FrmClose"), L"Btn_FrmClose", kWidth - 39, 0, -1,
                           -1, false);
    UIcontainer->Redraw();
  }
};

double NowMs() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return 1000.0 * static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

template <class Fn>
double MedianMs(int rounds, Fn&& fn) {
  std::vector<double> times;
  for (int i = 0; i < rounds; i++) {
    double start = NowMs();
    fn(i);
    times.push_back(NowMs() - start);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  int rounds = argc > 1 ? std::max(5, _wtoi(argv[1])) : 200;
  ScopedGdiplus gdiplus;
  ScopedSkinObjects skin;
  Application.Initialize();
  TFBench* form = nullptr;
  Application.CreateForm(&form);
  form->Show();
  Application.ProcessMessages();
  TstdUIContainer& c = *form->UIcontainer;
  TstdUIbutton& b = *form->Hovered;
  std::printf("elements: %zu, container %dx%d\n", c.ElementCount(), kWidth, kHeight);

  // Warm-up: decode every picture and fill caches.
  for (int i = 0; i < 5; i++) c.Refresh();
  const double full = MedianMs(rounds, [&](int) { c.Refresh(); });
  // One fade step: the button moves one step along its fade and repaints itself, as its timer does.
  TstdUIbuttonParams p = b.Params();
  p.State = 1;
  b.SetParams(p);
  const double step = MedianMs(rounds, [&](int i) {
    TstdUIbuttonParams q = b.Params();
    q.EnterStep = 1 + i % q.EnterCacheNum;
    b.SetParams(q);
    b.Refresh();
  });
  const TRect r = b.GetRect();
  const double redraw = MedianMs(rounds, [&](int) { c.RectRedraw(r); });
  const double present = MedianMs(rounds, [&](int) { c.RectPresent(r); });
  std::printf("full container Refresh: %.3f ms (median of %d)\n", full, rounds);
  std::printf("hover-fade step (button Refresh): %.3f ms (median of %d)\n", step, rounds);
  std::printf("  of which RectRedraw %.3f ms, RectPresent %.3f ms\n", redraw, present);
  std::printf("ratio step/full: %.4f (target <= 0.1)\n", step / full);
  Application.DestroyForms();
  return 0;
}
