// Which monitor a rectangle or a point belongs to, as the system's "nearest" choice.
#include <gtest/gtest.h>

#include <vector>

#include "core/Monitors.h"

namespace {

TMonitorInfo Monitor(TRect bounds, bool primary = false) {
  TMonitorInfo m;
  m.Bounds = bounds;
  m.WorkArea = bounds;
  m.Primary = primary;
  return m;
}

}  // namespace

TEST(Monitors, ARectangleBelongsToTheMonitorItOverlapsMostElseTheNearest) {
  // A 1480 x 800 monitor right of the primary 1280 x 800, listed first; a third one below it.
  const std::vector<TMonitorInfo> list{Monitor({1280, 0, 2760, 800}),
                                       Monitor({0, 0, 1280, 800}, true),
                                       Monitor({0, 800, 1280, 1600})};
  struct Case {
    const char* what;
    TRect r;
    int expected;
  } cases[] = {
      {"inside the second", {1300, 20, 2750, 720}, 0},
      {"inside the primary", {10, 10, 900, 600}, 1},
      {"across, mostly second", {1000, 0, 2000, 600}, 0},
      {"across, mostly primary", {500, 0, 1500, 600}, 1},
      {"across, equal: the earlier listed", {780, 0, 1780, 600}, 0},
      {"mostly on the one below", {0, 700, 900, 1500}, 2},
      {"off to the right: nearest", {3000, 100, 3900, 700}, 0},
      {"off to the left: nearest", {-2000, 100, -1000, 700}, 1},
      {"far below: nearest", {100, 5000, 900, 5600}, 2},
      {"empty, on the second", {2000, 100, 2000, 100}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NearestMonitorIndex(list, c.r), c.expected);
  }
  EXPECT_EQ(NearestMonitorIndex({}, {0, 0, 10, 10}), -1);
}

TEST(Monitors, APointBelongsToTheMonitorHoldingItElseTheNearestAndThePrimaryIsFound) {
  const std::vector<TMonitorInfo> list{Monitor({1280, 0, 2760, 800}),
                                       Monitor({0, 0, 1280, 800}, true)};
  EXPECT_EQ(MonitorIndexAt(list, {1280, 0}), 0);  // left and top edges inside
  EXPECT_EQ(MonitorIndexAt(list, {1279, 799}), 1);
  EXPECT_EQ(MonitorIndexAt(list, {5000, 10}), 0);
  EXPECT_EQ(MonitorIndexAt(list, {-5, -5}), 1);
  EXPECT_EQ(MonitorIndexAt({}, {0, 0}), -1);
  EXPECT_EQ(PrimaryMonitorIndex(list), 1);
  EXPECT_EQ(PrimaryMonitorIndex({Monitor({0, 0, 5, 5})}), 0);
  EXPECT_EQ(PrimaryMonitorIndex({}), -1);
}
