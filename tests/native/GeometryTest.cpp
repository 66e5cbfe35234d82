// Rounding, mouse-button choice and the small rectangle operations.
#include <gtest/gtest.h>

#include "core/Geometry.h"

TEST(Geometry, RoundHalfUpRoundsHalvesTowardsPositiveInfinity) {
  struct Case {
    double in;
    int32_t out;
  } cases[] = {{2.5, 3}, {-2.5, -2}, {2.4999, 2}, {0.0, 0}, {-0.5, 0}, {-0.51, -1}, {229.5, 230}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfUp(c.in), c.out) << c.in;
}

// 513.5 and 514.5 both give 514, where half-up rounding would make the second 515. The negative
// half -1.5 goes to -2, the even side, while -2.6 is simply nearest to -3.
TEST(Geometry, RoundHalfEvenTakesHalvesToTheEvenNeighbour) {
  // The game window's restored size (62 % of 1366 x 768) and the full-screen bar's left edge.
  struct {
    double in;
    int32_t out;
  } cases[] = {{846.92, 847}, {476.16, 476}, {259.5, 260}, {513.5, 514}, {514.5, 514},
               {2.5, 2},      {3.5, 4},      {-0.5, 0},    {-1.5, -2},   {0.49, 0},
               {0.51, 1},     {-2.6, -3},    {1200.0, 1200}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

// Bit 0x01 is left, 0x02 right and 0x10 middle. With several set, 0x13 for instance, middle wins
// and gives 2. The second argument comes back unchanged when none of the three is set.
TEST(Geometry, MouseButtonFromKeysPrefersMiddleThenRightThenLeft) {
  EXPECT_EQ(MouseButtonFromKeys(0x01 | 0x02, 7), 1);
  EXPECT_EQ(MouseButtonFromKeys(0x01 | 0x02 | 0x10, 7), 2);
  EXPECT_EQ(MouseButtonFromKeys(0x01, 7), 0);
  EXPECT_EQ(MouseButtonFromKeys(0x04 | 0x08, 7), 7);  // shift and control alone: no button
  EXPECT_EQ(MouseButtonFromKeys(0, -1), -1);
}

// The rectangle holds a position and a size, so its far edges are 10 + 5 = 15 and 20 + 6 = 26.
// Both still count as inside; 16 and 27 are the first values outside.
TEST(Geometry, PointInGPRectIncludesTheFarEdges) {
  TSizeRect r{10, 20, 5, 6};
  EXPECT_TRUE(PointInGPRect({15, 26}, r));
  EXPECT_TRUE(PointInGPRect({10, 20}, r));
  EXPECT_FALSE(PointInGPRect({16, 20}, r));
  EXPECT_FALSE(PointInGPRect({10, 27}, r));
  EXPECT_FALSE(PointInGPRect({9, 20}, r));
}

// The larger left and top meet the smaller right and bottom, so disjoint input leaves left 20
// beyond right 10. Check the result with RectNotEmpty before using it as an area.
TEST(Geometry, IntersectionOfDisjointRectanglesIsEmptyAndUnionCoversBoth) {
  TRect a{0, 0, 10, 10}, b{20, 5, 30, 8};
  TRect i = RectIntersection(a, b);
  EXPECT_EQ(i, (TRect{20, 5, 10, 8}));  // inverted, not normalised
  EXPECT_FALSE(RectNotEmpty(i));
  EXPECT_EQ(RectUnion(a, b), (TRect{0, 0, 30, 10}));
  EXPECT_EQ(RectIntersection(a, TRect{5, -5, 15, 5}), (TRect{5, 0, 10, 5}));
}

// One side of zero is enough to make a rectangle or a size empty, whatever the other side
// measures.
TEST(Geometry, EmptinessAndNonNegative) {
  EXPECT_FALSE(RectNotEmpty({5, 5, 5, 10}));
  EXPECT_TRUE(RectNotEmpty({5, 5, 6, 6}));
  EXPECT_FALSE(SizeNotEmpty({0, 0, 0, 3}));
  EXPECT_TRUE(SizeNotEmpty({0, 0, 1, 1}));
  EXPECT_EQ(NonNegative(-3), 0);
  EXPECT_EQ(NonNegative(0), 0);
  EXPECT_EQ(NonNegative(4), 4);
  EXPECT_EQ(ChooseVariant(true, 1, 2), 1);
  EXPECT_EQ(ChooseVariant(false, 1, 2), 2);
}

// Unlike PointInGPRect, the far edges are outside here: with right 10 and bottom 5, the last point
// inside is 9, 4.
TEST(Geometry, RectContainsExcludesRightAndBottom) {
  TRect r{0, 0, 10, 5};
  EXPECT_TRUE(r.Contains({9, 4}));
  EXPECT_FALSE(r.Contains({10, 4}));
  EXPECT_FALSE(r.Contains({9, 5}));
}
