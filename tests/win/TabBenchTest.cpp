// Benchmarks of the tab bar (not tests: disabled, run by tools/bench-tabs.sh, which passes
// --gtest_also_run_disabled_tests). They print figures and assert nothing about speed.
#include <gtest/gtest.h>

#include "browser/stdBrowser.h"
#include "platform/ScriptedWebEngine.h"
#include "tests/win/TabTestSupport.h"
#include "ui/stdUIContainer.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUISkin.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double MicrosecondsPer(int runs, const std::function<void()>& fn) {
  LARGE_INTEGER f, a, b;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&a);
  for (int i = 0; i < runs; ++i) fn();
  QueryPerformanceCounter(&b);
  return (b.QuadPart - a.QuadPart) * 1e6 / f.QuadPart / runs;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}


struct TTickFigures {
  double Tick = 0, Present = 0;            // medians, us
  double TickHanded = 0, PresentHanded = 0;  // the same, each followed by the idle hand-over
  TRect Icons;
};

// An animation tick with 20 loading tabs against one bare present of the rectangle that holds
// their icons (container coordinates), in a container of that back colour. Single ticks and
// single presents alternate, so both see the same load, and the medians of the single timings
// are compared (a busy machine only lengthens some samples). The second pair ends each timing
// as the message loop does before it sleeps: Wine hands the window's new pixels to the display
// server when the thread waits for messages.
TTickFigures MeasureTick(Gdiplus::ARGB backColor,
                         const std::function<void(TstdBrowser&, TstdUIContainer&,
                                                  TstdUIGraphics*)>& more = nullptr) {
  TTestGameForm form;
  form.Create();
  form.Show();
  TstdUIContainer container(&form);
  container.SetBackColor(backColor);
  container.Attach(form.Handle(), TRect{1, 1, 1039, 33});
  TstdUIGraphics* surface = nullptr;
  container.AddGraphics(&surface, L"BrowserGraphics", 35, 0, 1000, 32, false);
  TstdBrowser tabs(&form);
  tabs.BindSurface(surface, &container);
  LoadSkinImage(L"img_tab_item", RT_RCDATA, tabs.Params.TabImage);
  LoadSkinImage(L"img_tab_close", RT_RCDATA, tabs.Params.CloseImage);
  LoadSkinImage(L"img_tab_process", RT_RCDATA, tabs.Params.ProcessImage);
  LoadSkinImage(L"img_tab_icon_default", RT_RCDATA, tabs.Params.DefaultIconImage);
  EXPECT_TRUE(tabs.Params.TabImage && tabs.Params.CloseImage && tabs.Params.ProcessImage);
  for (int i = 0; i < 20; ++i) tabs.AddPage(L"http://127.0.0.1:9/bench" + std::to_wstring(i), true);
  tabs.SetTabTitle(3, L"游戏账号");
  container.Refresh();
  TTickFigures f;
  for (int i = 0; i < tabs.GetCount(); ++i) {
    const TSizeRect& ir = tabs.GetPage(i)->IconRect;
    TRect r{ir.X, ir.Y, ir.X + ir.Width, ir.Y + ir.Height};
    f.Icons = i == 0 ? r : RectUnion(f.Icons, r);
  }
  surface->LocalToContainerRect(f.Icons);
  // Every page keeps loading (ReadyState 1), so every tick redraws all 20 tabs.
  const int runs = 400;
  auto handOver = [] { MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT); };
  std::vector<double> ticks, presents, ticksHanded, presentsHanded;
  for (int i = 0; i < runs; ++i) {
    ticks.push_back(MicrosecondsPer(1, [&] { tabs.AnimationTick(); }));
    presents.push_back(MicrosecondsPer(1, [&] { container.RectPresent(f.Icons); }));
    ticksHanded.push_back(MicrosecondsPer(1, [&] {
      tabs.AnimationTick();
      handOver();
    }));
    presentsHanded.push_back(MicrosecondsPer(1, [&] {
      container.RectPresent(f.Icons);
      handOver();
    }));
  }
  f.Tick = Median(ticks);
  f.Present = Median(presents);
  f.TickHanded = Median(ticksHanded);
  f.PresentHanded = Median(presentsHanded);
  EXPECT_TRUE(tabs.GetPage(0)->Loading);
  if (more) more(tabs, container, surface);
  return f;
}

void PrintTick(const char* what, const TTickFigures& f) {
  std::printf("BENCH AnimationTick with 20 loading tabs, %s: %.1f us per tick; bare present of "
              "the icons' union (%dx%d) %.1f us; tick/present %.2f (target <= 1.15), the tick's "
              "own work %.1f us. Each followed by the idle hand-over to the display server: "
              "%.1f us against %.1f us, %.2f (medians of 400 single timings)\n",
              what, f.Tick, f.Icons.Width(), f.Icons.Height(), f.Present, f.Tick / f.Present,
              f.Tick - f.Present, f.TickHanded, f.PresentHanded, f.TickHanded / f.PresentHanded);
}

}  // namespace

TEST(TabBench, DISABLED_AnimationTickAndRedrawTab) {
  ScopedScriptedWebEngines scripted;
  // The game window's band: an opaque back colour (its white), presented with a plain copy.
  PrintTick("on the game window's opaque band", MeasureTick(0xFFFFFFFF));
  // A see-through container, whose present blends over the window: the figures before the band
  // was measured as it is; no tab bar of the product lies on one.
  PrintTick("on a see-through container", MeasureTick(0x00FFFFFF, [](TstdBrowser& tabs,
                                                                      TstdUIContainer& container,
                                                                      TstdUIGraphics* surface) {
    const int runs = 200;
    double redraw = MicrosecondsPer(runs, [&] { tabs.RedrawTab(7); });
    double refresh = MicrosecondsPer(runs, [&] { tabs.RefreshTabBar(); });
    TRect r{350, 0, 400, 32};
    double clear = MicrosecondsPer(runs, [&] { surface->ClearRect(r); });
    double draw = MicrosecondsPer(runs, [&] { tabs.DrawTab(7); });
    TRect c{385, 0, 435, 32};
    double present = MicrosecondsPer(runs, [&] { surface->RectRefresh(c); });
    double redrawOnly = MicrosecondsPer(runs, [&] { container.RectRedraw(c); });
    TRect full{0, 0, 1038, 32};
    double presentSmall = MicrosecondsPer(runs, [&] { container.RectPresent(c); });
    double presentFull = MicrosecondsPer(runs, [&] { container.RectPresent(full); });
    std::printf("BENCH present: 50x32 %.1f us, 1038x32 %.1f us\n", presentSmall, presentFull);
    std::printf("BENCH parts: ClearRect %.1f us, DrawTab %.1f us, RectRefresh %.1f us (container "
                "RectRedraw %.1f us)\n",
                clear, draw, present, redrawOnly);
    double repaint = MicrosecondsPer(runs, [&] { tabs.RepaintTabBar(); });
    std::printf("BENCH drawing only (nothing presented): DrawTab %.1f us, RepaintTabBar %.1f us, "
                "ratio %.1f\n",
                draw, repaint, repaint / draw);
    std::printf("BENCH RedrawTab: %.1f us; RefreshTabBar: %.1f us; full/partial ratio %.1f\n",
                redraw, refresh, refresh / redraw);
  }));
}
