// The game window's remembered placement: which stored values are taken, and how a rectangle is
// fitted to the monitors' work areas of the next start.
#include <gtest/gtest.h>

#include <vector>

#include "core/WindowPlacement.h"

namespace {

const int32_t kMinW = 850, kMinH = 560;

// One 1920 x 1080 monitor with a 40-pixel taskbar at the bottom.
const TRect kMain{0, 0, 1920, 1040};
// A second monitor to the left of it, 1280 x 1024, its top 200 pixels lower.
const TRect kLeft{-1280, 200, 0, 1224};
// A small screen.
const TRect kSmall{0, 0, 1024, 728};

TStoredPlacement Stored(int64_t l, int64_t t, int64_t w, int64_t h, int64_t m) {
  TStoredPlacement s;
  s.Left = l;
  s.Top = t;
  s.Width = w;
  s.Height = h;
  s.Maximized = m;
  return s;
}

}  // namespace

TEST(WindowPlacement, TakesStoredValuesWithinLimitsAndTurnsAwayAbsurdOnes) {
  struct Case {
    const char* what;
    TStoredPlacement stored;
    bool valid;
    TRect bounds;
    bool maximized;
  } cases[] = {
      {"ordinary", Stored(100, 50, 1200, 800, 0), true, {100, 50, 1300, 850}, false},
      {"maximised", Stored(100, 50, 1200, 800, 1), true, {100, 50, 1300, 850}, true},
      {"left of the main monitor", Stored(-1280, 200, 900, 600, 0), true, {-1280, 200, -380, 800},
       false},
      {"small (grown later)", Stored(0, 0, 1, 1, 0), true, {0, 0, 1, 1}, false},
      {"edges at the limit", Stored(-32767, -32767, 65534, 65534, 0), false, {}, false},
      {"right edge at the limit", Stored(-1, 0, 32767, 100, 0), true, {-1, 0, 32766, 100}, false},
      {"right edge past the limit", Stored(1, 0, 32767, 100, 0), false, {}, false},
      {"zero width", Stored(0, 0, 0, 600, 0), false, {}, false},
      {"negative height", Stored(0, 0, 900, -600, 0), false, {}, false},
      {"huge width", Stored(0, 0, 100000, 600, 0), false, {}, false},
      {"huge left", Stored(4000000000LL, 0, 900, 600, 0), false, {}, false},
      {"far negative top", Stored(0, -40000, 900, 600, 0), false, {}, false},
      {"maximised flag 2", Stored(0, 0, 900, 600, 2), false, {}, false},
      {"maximised flag -1", Stored(0, 0, 900, 600, -1), false, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TWindowPlacement p;
    p.Bounds = {7, 7, 7, 7};
    ASSERT_EQ(ValidPlacement(c.stored, p), c.valid);
    if (!c.valid) {
      EXPECT_EQ(p.Bounds, (TRect{7, 7, 7, 7}));  // untouched
      continue;
    }
    EXPECT_EQ(p.Bounds, c.bounds);
    EXPECT_EQ(p.Maximized, c.maximized);
  }
}

TEST(WindowPlacement, FitsARectangleIntoTheNearestWorkArea) {
  const std::vector<TRect> one{kMain}, two{kMain, kLeft}, small{kSmall};
  struct Case {
    const char* what;
    TRect bounds;
    std::vector<TRect> areas;
    TRect expected;
  } cases[] = {
      {"inside: unchanged", {100, 50, 1300, 850}, one, {100, 50, 1300, 850}},
      {"filling the work area exactly", {0, 0, 1920, 1040}, one, {0, 0, 1920, 1040}},
      {"inside the second monitor: unchanged", {-1200, 300, -300, 900}, two,
       {-1200, 300, -300, 900}},
      // The left monitor was unplugged: moved to the main one, size kept.
      {"monitor gone", {-1200, 300, -300, 900}, one, {0, 300, 900, 900}},
      // Far off to the right and below: into the bottom-right corner.
      {"off screen", {5000, 3000, 6000, 3700}, one, {920, 340, 1920, 1040}},
      // Partly over the right edge: moved back in.
      {"over the right edge", {1500, 100, 2400, 700}, one, {1020, 100, 1920, 700}},
      // Above the top: the band must be reachable.
      {"above the top", {200, -300, 1200, 400}, one, {200, 0, 1200, 700}},
      // Larger than the work area: shrunk to it.
      {"huge", {-100, -100, 3000, 2000}, one, {0, 0, 1920, 1040}},
      // Saved on a large screen, now a small one: shrunk to it, or only moved when it fits.
      {"smaller screen", {300, 200, 1800, 1000}, small, {0, 0, 1024, 728}},
      {"smaller screen, size fits", {300, 200, 1200, 800}, small, {124, 128, 1024, 728}},
      // Straddling both monitors: into the one it overlaps most.
      {"across two monitors, mostly left", {-1000, 300, 200, 900}, two, {-1200, 300, 0, 900}},
      {"across two monitors, mostly main", {-200, 300, 800, 900}, two, {0, 300, 1000, 900}},
      // Overlapping none: the nearer of the two.
      {"below the left monitor", {-1100, 1500, -200, 2100}, two, {-1100, 624, -200, 1224}},
      // Below the minimum: grown first.
      {"too small", {10, 10, 110, 110}, one, {10, 10, 860, 570}},
      // A work area smaller than the minimum: the minimum at its top-left corner.
      {"tiny work area", {10, 10, 900, 600}, std::vector<TRect>{{0, 0, 800, 500}},
       {0, 0, 850, 560}},
      // An empty work area is skipped; none left: only grown.
      {"empty work area skipped", {5000, 5000, 5900, 5600},
       std::vector<TRect>{{0, 0, 0, 0}, kMain}, {1020, 440, 1920, 1040}},
      {"no work area", {5000, 5000, 5100, 5100}, std::vector<TRect>{}, {5000, 5000, 5850, 5560}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FitToWorkAreas(c.bounds, c.areas, kMinW, kMinH), c.expected);
  }
}

TEST(WindowPlacement, AnyValidStoredRectangleEndsInsideAWorkAreaAtLeastTheMinimum) {
  const std::vector<TRect> areas{kMain, kLeft};
  const int64_t coords[] = {-32767, -5000, -1280, -1, 0, 1, 900, 1919, 1920, 32000};
  const int64_t sizes[] = {1, 849, 850, 1280, 1920, 4000, 32767};
  for (int64_t l : coords)
    for (int64_t t : coords)
      for (int64_t w : sizes)
        for (int64_t h : sizes) {
          TWindowPlacement p;
          if (!ValidPlacement(Stored(l, t, w, h, 0), p)) continue;
          const TRect r = FitToWorkAreas(p.Bounds, areas, kMinW, kMinH);
          SCOPED_TRACE(testing::Message() << l << "," << t << " " << w << "x" << h);
          ASSERT_GE(r.Width(), kMinW);
          ASSERT_GE(r.Height(), kMinH);
          const bool inMain = r.Left >= kMain.Left && r.Top >= kMain.Top &&
                              r.Right <= kMain.Right && r.Bottom <= kMain.Bottom;
          const bool inLeft = r.Left >= kLeft.Left && r.Top >= kLeft.Top &&
                              r.Right <= kLeft.Right && r.Bottom <= kLeft.Bottom;
          ASSERT_TRUE(inMain || inLeft);
        }
}

namespace {

TStoredPlacement WithMonitor(TStoredPlacement s, int64_t l, int64_t t, int64_t w, int64_t h,
                             int64_t dpi) {
  s.HasMonitor = true;
  s.MonitorLeft = l;
  s.MonitorTop = t;
  s.MonitorWidth = w;
  s.MonitorHeight = h;
  s.Dpi = dpi;
  return s;
}

TMonitorInfo Monitor(TRect bounds, TRect work, uint32_t dpi, bool primary = false) {
  TMonitorInfo m;
  m.Bounds = bounds;
  m.WorkArea = work;
  m.Dpi = dpi;
  m.Primary = primary;
  return m;
}

TWindowPlacement Saved(TRect bounds, TRect monitor = {}, uint32_t dpi = 0) {
  TWindowPlacement p;
  p.Bounds = bounds;
  p.Monitor = monitor;
  p.Dpi = dpi;
  return p;
}

}  // namespace

TEST(WindowPlacement, KeepsTheStoredMonitorAndDpiOnlyWhenTheyAreSane) {
  const TStoredPlacement base = Stored(1300, 20, 1000, 700, 0);
  struct Case {
    const char* what;
    TStoredPlacement stored;
    TRect monitor;
    uint32_t dpi;
  } cases[] = {
      {"none stored (an older version)", base, {}, 0},
      {"second monitor at 144", WithMonitor(base, 1280, 0, 1480, 800, 144), {1280, 0, 2760, 800},
       144},
      {"left of the primary", WithMonitor(base, -1280, 200, 1280, 1024, 96),
       {-1280, 200, 0, 1224}, 96},
      {"lowest DPI", WithMonitor(base, 0, 0, 800, 600, 48), {0, 0, 800, 600}, 48},
      {"highest DPI", WithMonitor(base, 0, 0, 800, 600, 960), {0, 0, 800, 600}, 960},
      {"DPI 0", WithMonitor(base, 0, 0, 800, 600, 0), {}, 0},
      {"DPI 47", WithMonitor(base, 0, 0, 800, 600, 47), {}, 0},
      {"DPI 961", WithMonitor(base, 0, 0, 800, 600, 961), {}, 0},
      {"negative DPI", WithMonitor(base, 0, 0, 800, 600, -96), {}, 0},
      {"zero width", WithMonitor(base, 0, 0, 0, 600, 96), {}, 0},
      {"negative height", WithMonitor(base, 0, 0, 800, -600, 96), {}, 0},
      {"right edge past the limit", WithMonitor(base, 32000, 0, 800, 600, 96), {}, 0},
      {"huge top", WithMonitor(base, 0, 5000000000LL, 800, 600, 96), {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TWindowPlacement p;
    ASSERT_TRUE(ValidPlacement(c.stored, p)) << "the window's own values stay usable";
    EXPECT_EQ(p.Bounds, (TRect{1300, 20, 2300, 720}));
    EXPECT_EQ(p.Monitor, c.monitor);
    EXPECT_EQ(p.Dpi, c.dpi);
  }
}

TEST(WindowPlacement, PlacesASavedWindowOnItsMonitorAndFollowsAChangeOfItsScaling) {
  // The primary 1280 x 800 with a 40-pixel taskbar, and a 1480 x 800 monitor right of it.
  const TRect primary{0, 0, 1280, 800}, second{1280, 0, 2760, 800};
  const std::vector<TMonitorInfo> both96{Monitor(primary, {0, 0, 1280, 760}, 96, true),
                                         Monitor(second, second, 96)};
  const std::vector<TMonitorInfo> secondAt144{Monitor(primary, {0, 0, 1280, 760}, 96, true),
                                              Monitor(second, second, 144)};
  const std::vector<TMonitorInfo> primaryOnly{Monitor(primary, {0, 0, 1280, 760}, 96, true)};
  // The second monitor larger now, its corner where it was, at 120 DPI.
  const std::vector<TMonitorInfo> secondLarger120{
      Monitor(primary, {0, 0, 1280, 760}, 96, true),
      Monitor({1280, 0, 3200, 1200}, {1280, 0, 3200, 1200}, 120)};
  struct Case {
    const char* what;
    TWindowPlacement saved;
    std::vector<TMonitorInfo> monitors;
    TRect expected;
  } cases[] = {
      {"on the second monitor, no monitor stored: kept there", Saved({1290, 0, 2740, 800}),
       both96, {1290, 0, 2740, 800}},
      {"on the second monitor at the same DPI: kept", Saved({1300, 20, 2300, 720}, second, 96),
       both96, {1300, 20, 2300, 720}},
      // 20 + (20 * 1.5), 1000 x 700 -> 1500 x 1050, then fitted into the 1480 x 800 work area.
      {"the second monitor went from 96 to 144: scaled, then fitted",
       Saved({1300, 20, 2300, 720}, second, 96), secondAt144, {1280, 0, 2760, 800}},
      {"a small window there from 96 to 144: scaled about the monitor's corner",
       Saved({1300, 20, 1900, 420}, second, 96), secondAt144, {1310, 30, 2210, 630}},
      {"and back from 144 to 96", Saved({1310, 30, 2660, 870}, second, 144), both96,
       {1300, 20, 2200, 580}},
      {"the same corner, another size and DPI: scaled by the DPI",
       Saved({1300, 20, 2180, 620}, second, 96), secondLarger120, {1305, 25, 2405, 775}},
      {"the second monitor gone: fitted into the nearest",
       Saved({1300, 20, 2300, 720}, second, 144), primaryOnly, {280, 20, 1280, 720}},
      {"a stored monitor matching none, another DPI: only fitted",
       Saved({1300, 20, 2300, 720}, {1920, 0, 3840, 1080}, 192), both96, {1300, 20, 2300, 720}},
      {"on the primary at 96, now 144 there: scaled", Saved({100, 100, 700, 500}, primary, 96),
       std::vector<TMonitorInfo>{Monitor(primary, {0, 0, 1280, 760}, 144, true)},
       {150, 150, 1050, 750}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PlaceOnMonitors(c.saved, c.monitors, kMinW, kMinH), c.expected);
  }
}
