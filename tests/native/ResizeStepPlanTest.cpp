// The resize-step plan against a model compositor: every pixel records the stack of element
// pixels over it, so a plan that moves or keeps a wrong pixel shows as a difference from the
// full compose at the new width.
#include <gtest/gtest.h>

#include "ui/ResizeStepPlan.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr int32_t kHeight = 4;

// A model pixel: a hash of every element pixel stacked over the back colour, in z-order.
using TPixel = uint64_t;

TPixel Stack(TPixel below, uint64_t id, int64_t a, int64_t b) {
  uint64_t h = below * 1000003u ^ (id * 7919u + 1);
  h = h * 1000003u ^ static_cast<uint64_t>(a + 100000);
  return h * 1000003u ^ static_cast<uint64_t>(b + 100000);
}

// What an element draws at local column px, row py; false where it draws nothing.
// Plain: its own picture (depends on px). Repeated: head, one middle column, tail.
// KeptLeft: its picture up to contentWidth, transparent after it.
struct TModelElement {
  TStepElement Step;
  int32_t ContentWidth = 0;  // KeptLeft only
};

bool ElementPixel(const TModelElement& m, const TRect& r, int32_t px, int32_t py, int64_t& a) {
  switch (m.Step.Kind) {
    case TStepElement::Plain:
      a = px;
      return true;
    case TStepElement::Repeated:
      a = px < m.Step.Head ? px
          : px >= r.Width() - m.Step.Tail ? 10000 + (px - (r.Width() - m.Step.Tail))
                                          : 5000;
      return true;
    case TStepElement::KeptLeft:
      a = px;
      return px < m.ContentWidth;
  }
  return false;
}

std::vector<TPixel> Compose(const std::vector<TModelElement>& els, bool after, int32_t width) {
  std::vector<TPixel> out(static_cast<size_t>(width) * kHeight, 1);
  for (size_t i = 0; i < els.size(); ++i) {
    const TStepElement& e = els[i].Step;
    if (!(after ? e.VisibleAfter : e.VisibleBefore)) continue;
    const TRect& r = after ? e.After : e.Before;
    for (int32_t y = std::max(0, r.Top); y < std::min(kHeight, r.Bottom); ++y)
      for (int32_t x = std::max(0, r.Left); x < std::min(width, r.Right); ++x) {
        int64_t a = 0;
        if (ElementPixel(els[i], r, x - r.Left, y - r.Top, a)) {
          TPixel& p = out[static_cast<size_t>(y) * width + x];
          p = Stack(p, i, a, y - r.Top);
        }
      }
  }
  return out;
}

// The old surface turned into the new one by the plan: cut or widened (new columns garbage),
// the moved part copied, the listed parts composed again.
std::vector<TPixel> Apply(const TResizeStepPlan& plan, const std::vector<TModelElement>& els,
                          int32_t wo, int32_t wn) {
  const std::vector<TPixel> old = Compose(els, false, wo);
  const std::vector<TPixel> full = Compose(els, true, wn);
  std::vector<TPixel> out(static_cast<size_t>(wn) * kHeight, 0xBADBAD);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < std::min(wo, wn); ++x)
      out[static_cast<size_t>(y) * wn + x] = old[static_cast<size_t>(y) * wo + x];
  for (int32_t y = plan.Moved.Top; y < plan.Moved.Bottom; ++y)
    for (int32_t x = plan.Moved.Left; x < plan.Moved.Right; ++x)
      if (x + plan.Dx >= 0 && x + plan.Dx < wn)
        out[static_cast<size_t>(y) * wn + x + plan.Dx] = old[static_cast<size_t>(y) * wo + x];
  for (const TRect& r : plan.Compose)
    for (int32_t y = std::max(0, r.Top); y < std::min(kHeight, r.Bottom); ++y)
      for (int32_t x = std::max(0, r.Left); x < std::min(wn, r.Right); ++x)
        out[static_cast<size_t>(y) * wn + x] = full[static_cast<size_t>(y) * wn + x];
  return out;
}

TModelElement Plain(TRect before, TRect after) { return {{before, after}}; }
TModelElement Anchored(int32_t left, int32_t width, int32_t wo, int32_t wn) {
  return Plain({wo - left, 0, wo - left + width, kHeight}, {wn - left, 0, wn - left + width, kHeight});
}
TModelElement Background(int32_t wo, int32_t wn, int32_t head, int32_t tail) {
  TModelElement m{{{0, 0, wo + 1, kHeight}, {0, 0, wn + 1, kHeight}}};
  m.Step.Kind = TStepElement::Repeated;
  m.Step.Head = head;
  m.Step.Tail = tail;
  return m;
}
TModelElement Bar(int32_t left, int32_t rightBefore, int32_t rightAfter, int32_t content,
                  bool contentKnown = true) {
  TModelElement m{{{left, 0, rightBefore, kHeight}, {left, 0, rightAfter, kHeight}}};
  m.Step.Kind = TStepElement::KeptLeft;
  m.ContentWidth = content;
  if (contentKnown) m.Step.ContentRight = left + content;
  return m;
}

TModelElement Line(bool repeated) {
  TModelElement m = Plain({0, 2, 300, 3}, {0, 2, 300, 3});
  if (repeated) {
    m.Step.Kind = TStepElement::Repeated;
    m.Step.Head = m.Step.Tail = 2;
  }
  return m;
}

// The title band: background, a line under everything, close/restore/min buttons and the
// toolbar at the right edge, the icon and the tab bar at the left (6 pixels before the toolbar).
// Every pixel of the new surface that differs from the old one at the same place (or is new)
// lies in the plan's Changed rectangle.
::testing::AssertionResult ChangesInside(const TResizeStepPlan& plan,
                                         const std::vector<TModelElement>& els, int32_t wo,
                                         int32_t wn) {
  const std::vector<TPixel> old = Compose(els, false, wo), now = Compose(els, true, wn);
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < wn; ++x) {
      const bool same = x < wo && old[static_cast<size_t>(y) * wo + x] ==
                                      now[static_cast<size_t>(y) * wn + x];
      if (!same && !plan.Changed.Contains({x, y}))
        return ::testing::AssertionFailure() << "(" << x << ", " << y << ") changed outside";
    }
  return ::testing::AssertionSuccess();
}

std::vector<TModelElement> Band(int32_t wo, int32_t wn, bool repeatedLine = false,
                                bool contentKnown = true) {
  return {Background(wo, wn, 2, 3),
          Line(repeatedLine),  // as wide as the screen
          Anchored(10, 10, wo, wn),               // close
          Anchored(20, 10, wo, wn),               // restore
          Anchored(30, 10, wo, wn),               // min
          Plain({1, 0, 4, 3}, {1, 0, 4, 3}),      // icon
          Bar(5, wo - 46, wn - 46, 30, contentKnown),  // tab bar: tabs, then transparency
          Anchored(40, 30, wo, wn)};              // toolbar
}

}  // namespace

TEST(ResizeStepPlan, TheBandGrowingOrShrinkingMovesItsRightPartAndEqualsAFullCompose) {
  for (const auto& [wo, wn] : std::vector<std::pair<int, int>>{
           {200, 201}, {201, 200}, {200, 230}, {230, 200}, {150, 150}, {120, 290}}) {
    SCOPED_TRACE(testing::Message() << wo << " -> " << wn);
    // The tab bar's content end unknown: the columns between it and the toolbar are composed,
    // with the line's row where pixels moved.
    std::vector<TModelElement> band = Band(wo, wn, false, false);
    std::vector<TStepElement> steps;
    for (const TModelElement& m : band) steps.push_back(m.Step);
    TResizeStepPlan plan = PlanResizeStep(steps, wo, wn, kHeight);
    ASSERT_TRUE(plan.Exact);
    EXPECT_EQ(Apply(plan, band, wo, wn), Compose(band, true, wn));
    EXPECT_TRUE(ChangesInside(plan, band, wo, wn));
    int32_t composed = 0;
    for (const TRect& r : plan.Compose) composed += r.Width() * r.Height();
    EXPECT_LE(composed, (std::abs(wn - wo) + 6 + 40) * kHeight + 40);

    // Known, with a line drawn from repeated columns: everything right of the tabs moves and
    // nothing is composed.
    band = Band(wo, wn, true, true);
    steps.clear();
    for (const TModelElement& m : band) steps.push_back(m.Step);
    plan = PlanResizeStep(steps, wo, wn, kHeight);
    ASSERT_TRUE(plan.Exact);
    EXPECT_EQ(Apply(plan, band, wo, wn), Compose(band, true, wn));
    EXPECT_TRUE(ChangesInside(plan, band, wo, wn));
    if (std::abs(wn - wo) > 30) continue;  // more than the room between tabs and toolbar
    EXPECT_TRUE(plan.Compose.empty());
    if (wo != wn) EXPECT_EQ(plan.Moved.Left, 35 + std::max(0, wo - wn));
    // What the window must be shown again: the toolbar and buttons at both places, not the band.
    if (wo != wn) EXPECT_EQ(plan.Changed.Left, std::min(wo, wn) - 40);
  }
}

// A window almost as wide as the line under the band: the line's end columns (its edge blends)
// lie where the buttons move, and only those few columns of it are drawn again.
TEST(ResizeStepPlan, ALineWhoseEndLiesWhereTheButtonsMoveIsDrawnAgainThereOnly) {
  for (const auto& [wo, wn] : std::vector<std::pair<int, int>>{{296, 295}, {295, 296}}) {
    std::vector<TModelElement> band = Band(wo, wn, true, true);
    band[1].Step.Tail = 6;  // the line spans 0..300
    std::vector<TStepElement> steps;
    for (const TModelElement& m : band) steps.push_back(m.Step);
    const TResizeStepPlan plan = PlanResizeStep(steps, wo, wn, kHeight);
    ASSERT_TRUE(plan.Exact);
    EXPECT_EQ(Apply(plan, band, wo, wn), Compose(band, true, wn));
    EXPECT_TRUE(ChangesInside(plan, band, wo, wn));
    ASSERT_EQ(plan.Compose.size(), 1u);
    EXPECT_LE(plan.Compose[0].Width() * plan.Compose[0].Height(), 8);
  }
}

TEST(ResizeStepPlan, StepsItCannotReproduceExactlyAskForTheWholeCompose) {
  const int wo = 200, wn = 210;
  struct TCase {
    const char* what;
    std::vector<TModelElement> band;
  };
  std::vector<TCase> cases = {
      {"a button that moved by another amount",
       {Background(wo, wn, 2, 3), Anchored(10, 10, wo, wn + 1)}},
      {"an element that changed size", {Plain({20, 0, 40, 4}, {20, 0, 45, 4})}},
      {"a background stretched, not repeated",
       {[&] { auto m = Background(wo, wn, 2, 3); m.Step.Kind = TStepElement::Plain; return m; }()}},
      {"a background head reaching into the moved part",
       {Background(wo, wn, 170, 3), Anchored(40, 30, wo, wn)}},
      {"a background tail longer than the part that moves",
       {Background(wo, wn, 2, 60), Anchored(40, 30, wo, wn)}},

      {"a tab bar running under the toolbar",
       {Background(wo, wn, 2, 3), Bar(5, wo - 30, wn - 30, 30, false), Anchored(40, 30, wo, wn)}},
      {"tabs drawn under the toolbar",
       {Background(wo, wn, 2, 3), Bar(5, wo - 30, wn - 30, 170), Anchored(40, 30, wo, wn)}},
      {"an element shown by the step",
       {[&] { auto m = Anchored(10, 10, wo, wn); m.Step.VisibleBefore = false; return m; }()}},
  };
  for (const TCase& c : cases) {
    std::vector<TStepElement> steps;
    for (const TModelElement& m : c.band) steps.push_back(m.Step);
    EXPECT_FALSE(PlanResizeStep(steps, wo, wn, kHeight).Exact) << c.what;
  }
}

TEST(ResizeStepPlan, EveryExactPlanOfRandomLayoutsEqualsTheFullCompose) {
  std::mt19937 rng(20261215);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int exact = 0, widened = 0;
  for (int round = 0; round < 3000; ++round) {
    const int wo = pick(40, 120), wn = pick(40, 120);
    std::vector<TModelElement> els;
    const int count = pick(1, 6);
    for (int i = 0; i < count; ++i) {
      const int kind = pick(0, 5);
      const int top = pick(0, 2), bottom = pick(top + 1, kHeight);
      if (kind == 0) {
        els.push_back(Background(wo, wn, pick(0, 30), pick(0, 30)));
        if (pick(0, 1)) {  // an unchanged one, maybe wider than the surface
          const int left = pick(-5, 20);
          els.back().Step.Before = els.back().Step.After = {left, top, left + pick(10, 150), bottom};
        }
      } else if (kind == 1) {
        const int left = pick(0, 30);
        els.push_back(Bar(left, left + pick(0, 60), left + pick(0, 60), pick(0, 20), pick(0, 1)));
      } else if (kind == 2) {
        const int from = pick(0, 40), w = pick(1, 20);  // anchored to the right edge
        els.push_back(Plain({wo - from, top, wo - from + w, bottom},
                            {wn - from, top, wn - from + w, bottom}));
      } else {
        const int left = pick(-5, 100), w = pick(1, 50);
        TRect r{left, top, left + w, bottom};
        els.push_back(Plain(r, kind == 5 ? TRect{left, top, left + w + pick(0, 2), bottom} : r));
      }
      if (pick(0, 9) == 0) els.back().Step.VisibleBefore = els.back().Step.VisibleAfter = false;
    }
    std::vector<TStepElement> steps;
    for (const TModelElement& m : els) steps.push_back(m.Step);
    const TResizeStepPlan plan = PlanResizeStep(steps, wo, wn, kHeight);
    if (!plan.Exact) continue;
    ++exact;
    // Moved from left of every element that moved: the widened move past the kept content.
    int32_t firstMoved = wo;
    for (const TStepElement& e : steps)
      if (e.Kind == TStepElement::Plain && e.After.Left == e.Before.Left + (wn - wo) && wn != wo &&
          e.After.Width() == e.Before.Width() && e.After.Top == e.Before.Top)
        firstMoved = std::min(firstMoved, e.Before.Left);
    if (RectNotEmpty(plan.Moved) && plan.Moved.Left < firstMoved) ++widened;
    ASSERT_EQ(Apply(plan, els, wo, wn), Compose(els, true, wn)) << "round " << round;
    ASSERT_TRUE(ChangesInside(plan, els, wo, wn)) << "round " << round;
  }
  // The sweep exercises both ways of moving, not only the refusals.
  EXPECT_GT(exact, 300);
  EXPECT_GT(widened, 30);
}
