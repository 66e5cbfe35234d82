#include <gtest/gtest.h>

#include "core/PageZoom.h"

#include <climits>

TEST(StepZoom, TenPercentStepsClampedAtBothEnds) {
  const struct {
    int current, steps, result;
  } cases[] = {
      {100, 1, 110},  {100, -1, 90},  {100, 0, 100},  {190, 1, 200},  {200, 1, 200},
      {60, -1, 50},   {50, -1, 50},   {50, 3, 80},    {100, 10, 200}, {100, -6, 50},
      {100, 50, 200}, {100, -50, 50}, {INT_MAX, 1, 200}, {INT_MIN, -1, 50},
      {100, INT_MAX, 200}, {100, INT_MIN, 50},
      // Off the grid (a value set elsewhere): the first step snaps to the grid that way.
      {105, 1, 110},  {105, -1, 100}, {105, 2, 120},  {105, 0, 105},  {300, -1, 190},
      {10, 1, 60},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StepZoom(c.current, c.steps), c.result) << c.current << " " << c.steps;
}

TEST(WheelNotches, WholeNotchesKeepTheRemainderAndDropItOnReversal) {
  int pending = 0;
  EXPECT_EQ(WheelNotches(pending, 120), 1);
  EXPECT_EQ(pending, 0);
  EXPECT_EQ(WheelNotches(pending, -240), -2);
  // A high-resolution wheel: three 40s make one notch.
  EXPECT_EQ(WheelNotches(pending, 40), 0);
  EXPECT_EQ(WheelNotches(pending, 40), 0);
  EXPECT_EQ(WheelNotches(pending, 40), 1);
  EXPECT_EQ(pending, 0);
  // 100 up, then 30 down: the up remainder is dropped, not cancelled against.
  EXPECT_EQ(WheelNotches(pending, 100), 0);
  EXPECT_EQ(WheelNotches(pending, -30), 0);
  EXPECT_EQ(pending, -30);
  EXPECT_EQ(WheelNotches(pending, -90), -1);
  EXPECT_EQ(pending, 0);
  EXPECT_EQ(WheelNotches(pending, -32768), -273);
  EXPECT_EQ(pending, -8);
}

TEST(OpticalZoomFor, ThePlayersZoomOnTheSystemsDpiAndTheDifferenceOnAnotherMonitor) {
  const struct {
    int zoom;
    uint32_t windowDpi, systemDpi;
    int optical;
  } cases[] = {
      // The control scales for the system's DPI itself: the player's zoom goes as it is.
      {100, 96, 96, 100},  {150, 96, 96, 150},  {100, 144, 144, 100}, {120, 144, 144, 120},
      {50, 192, 192, 50},  {200, 120, 120, 200},
      // A window on a monitor of another DPI than the system's.
      {100, 192, 144, 133}, {100, 144, 96, 150}, {100, 96, 144, 67},  {110, 144, 96, 165},
      {200, 192, 96, 400},  {50, 96, 192, 25},   {100, 120, 96, 125},
      // A DPI nobody could read counts as 96.
      {100, 0, 96, 100},   {100, 144, 0, 150},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OpticalZoomFor(c.zoom, c.windowDpi, c.systemDpi), c.optical)
        << c.zoom << " " << c.windowDpi << " " << c.systemDpi;
}
