// The image element: the four draw styles, RectRedraw giving exactly the pixels of Redraw inside
// the rectangle, and the hover tip.
#include "UITestHost.h"

#include "ui/SkinScaled.h"
#include "ui/stdUISkin.h"
#include "ui/stdUIimage.h"

#include <algorithm>
#include <functional>
#include <string>

namespace {

constexpr TRect kAttach{0, 0, 360, 140};

// Pixels of rect that differ between a whole Redraw and a RectRedraw over a scrambled surface.
int RectRedrawMismatches(TstdUIContainer& c, const TRect& r) {
  c.Redraw();
  std::vector<Gdiplus::ARGB> whole = PixelsOf(c.Image().get(), r);
  c.Graphics()->Clear(Gdiplus::Color(0xFF13579B));
  c.RectRedraw(r);
  std::vector<Gdiplus::ARGB> part = PixelsOf(c.Image().get(), r);
  int mismatches = 0;
  for (size_t i = 0; i < whole.size(); i++) mismatches += whole[i] != part[i];
  return mismatches;
}

struct StyleCase {
  const char* name;
  TstdUIImageDrawStyle style;
  int picW, picH;
  TRect grid;
  TRect bounds;
  std::vector<TRect> rects;  // repaint rectangles, container coordinates
};

}  // namespace

class ImageStyleTest : public UIHostTest, public testing::WithParamInterface<StyleCase> {};

TEST_P(ImageStyleTest, RectRedrawEqualsRedrawInsideTheRectangle) {
  const StyleCase& c = GetParam();
  container->Attach(hwnd(), kAttach);
  container->SetBackColor(0xFF202020);
  TstdUIimage* img = nullptr;
  ASSERT_TRUE(container->AddImage(&img, BusyPicture(c.picW, c.picH), L"img_test", c.bounds.Left,
                                  c.bounds.Top, c.bounds.Width(), c.bounds.Height(), false));
  img->SetDrawStyle(c.style);
  img->SetGridRect(c.grid);
  for (const TRect& r : c.rects)
    EXPECT_EQ(RectRedrawMismatches(*container, r), 0)
        << c.name << " rect " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
  // The picture really is drawn (not two equally empty results).
  container->Redraw();
  EXPECT_NE(PixelAt(container->Image().get(), c.bounds.Left + 1, c.bounds.Top + 1), 0xFF202020u);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, ImageStyleTest,
    testing::Values(
        StyleCase{"artwork", Enumartwork, 30, 20, {}, {5, 5, 30, 20},
                  {{0, 0, 360, 140}, {10, 8, 22, 13}, {0, 0, 12, 9}, {29, 19, 60, 60}}},
        StyleCase{"artwork larger than its picture", Enumartwork, 30, 20, {}, {5, 5, 70, 50},
                  {{0, 0, 360, 140}, {20, 10, 50, 40}}},
        StyleCase{"tiles", EnumTilesMap, 16, 16, {}, {3, 4, 43, 41},
                  {{0, 0, 360, 140}, {15, 15, 25, 30}, {18, 19, 20, 21}, {40, 30, 90, 90}}},
        StyleCase{"stretch", EnumStretch, 10, 8, {}, {2, 3, 99, 56},
                  {{0, 0, 360, 140}, {20, 20, 41, 33}, {2, 3, 5, 5}, {90, 50, 120, 60}}},
        StyleCase{"title band grid", EnumGrid, 6, 32, {2, 2, 4, 30}, {0, 0, 300, 32},
                  {{0, 0, 360, 140}, {0, 0, 3, 3}, {1, 1, 299, 31}, {150, 0, 300, 32},
                   {297, 29, 301, 33}}},
        StyleCase{"dialog grid", EnumGrid, 284, 48, {3, 31, 281, 45}, {7, 5, 350, 131},
                  {{0, 0, 360, 140}, {100, 20, 140, 60}, {300, 100, 360, 140}, {0, 30, 12, 40}}}),
    [](const testing::TestParamInfo<StyleCase>& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// A band resized step by step is painted whole without its pre-rendered copy (drawn directly),
// then repainted in part through the copy made at that size: both ways give the same pixels.
TEST_F(UIHostTest, AResizedGridImagePaintsTheSameDirectlyAndThroughItsCopy) {
  container->Attach(hwnd(), kAttach);
  container->SetBackColor(0xFF202020);
  TstdUIimage* img = nullptr;
  ASSERT_TRUE(container->AddImage(&img, BusyPicture(6, 32), L"img_band", 0, 0, 300, 32, false));
  img->SetDrawStyle(EnumGrid);
  img->SetGridRect({2, 2, 4, 30});
  const TRect band{0, 0, 360, 32};
  for (int w : {300, 299, 300, 251, 357}) {
    SCOPED_TRACE(w);
    img->Move(0, 0, w, 32, false);
    container->Redraw();  // whole, at a new size: direct
    const std::vector<Gdiplus::ARGB> direct = PixelsOf(container->Image().get(), band);
    EXPECT_EQ(RectRedrawMismatches(*container, {w / 2, 3, w / 2 + 40, 20}), 0);  // via the copy
    container->Redraw();  // whole again, now through the copy
    EXPECT_TRUE(PixelsOf(container->Image().get(), band) == direct);
  }
}

// An image that keeps its whole draws shows after every change what drawing it afresh shows: a
// second container, which keeps nothing, draws the same steps. A change of any part of what
// decides the pixels (size, place, style, grid, picture, the graphics' interpolation, the colour
// under it) is drawn anew; coming back to a size it had copies the draw kept there.
TEST_F(UIHostTest, KeptWholeDrawsShowWhatDrawingAfreshShows) {
  container->Attach(hwnd(), kAttach);
  TstdUIContainer fresh(host);  // draws only: no window needed
  fresh.SetAttachRect(kAttach);
  // Half-transparent columns at the ends, so the colour under the picture shows through.
  auto picture = [](uint32_t seed) {
    return MakePicture(6, 32, [seed](int x, int y) {
      const uint32_t alpha = x == 0 || x == 5 ? 0x80u : 0xFFu;
      return alpha << 24 | ((seed * 40503u + static_cast<uint32_t>(y) * 2654435761u) & 0xFFFFFFu);
    });
  };
  const std::shared_ptr<Gdiplus::Image> first = picture(1), second = picture(2);
  TstdUIimage *kept = nullptr, *drawn = nullptr;
  for (TstdUIContainer* c : {container.get(), &fresh}) {
    c->SetBackColor(0xFF202020);
    ASSERT_TRUE(c->AddImage(c == &fresh ? &drawn : &kept, first, L"img_band", 0, 0, 300, 32, false));
  }
  kept->SetKeepWholeDraws(true);
  struct TStep {
    const char* what;
    std::function<void(TstdUIContainer&, TstdUIimage&)> change;
    bool keeps;  // a draw not kept before: one more kept
  };
  const TStep steps[] = {
      {"grid at 300", [](TstdUIContainer&, TstdUIimage& i) {
         i.SetDrawStyle(EnumGrid);
         i.SetGridRect({2, 2, 4, 30});
       }, true},
      {"width 299", [](TstdUIContainer&, TstdUIimage& i) { i.Move(-1, -1, 299, -1, false); }, true},
      {"back at 300", [](TstdUIContainer&, TstdUIimage& i) { i.Move(-1, -1, 300, -1, false); },
       false},
      {"another colour under it",
       [](TstdUIContainer& c, TstdUIimage&) { c.SetBackColor(0xFF3366CC); }, true},
      {"another grid", [](TstdUIContainer&, TstdUIimage& i) { i.SetGridRect({1, 1, 5, 31}); }, true},
      {"stretched", [](TstdUIContainer&, TstdUIimage& i) { i.SetDrawStyle(EnumStretch); }, true},
      {"nearest neighbour", [](TstdUIContainer& c, TstdUIimage&) {
         c.Graphics()->SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
       }, true},
      {"moved right", [](TstdUIContainer&, TstdUIimage& i) { i.Move(9, -1, -1, -1, false); }, true},
      {"another picture", [&second](TstdUIContainer&, TstdUIimage& i) { i.SetImage(second); },
       true},
  };
  size_t count = 0;
  std::vector<Gdiplus::ARGB> before;
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(*container, *kept);
    step.change(fresh, *drawn);
    container->Redraw();
    fresh.Redraw();
    const std::vector<Gdiplus::ARGB> shown = PixelsOf(container->Image().get(), kAttach);
    EXPECT_TRUE(shown == PixelsOf(fresh.Image().get(), kAttach));
    EXPECT_FALSE(shown == before);  // every step changes what shows
    before = shown;
    // A new picture lets the draws of the old one go.
    count = step.keeps ? std::min(count + 1, TKeptDraws::kMaxEntries) : count;
    if (std::string(step.what) == "another picture") count = 1;
    EXPECT_EQ(kept->KeptDrawCount(), count);
  }
  // Over pixels that are not one colour (the band's picture below it), nothing is kept.
  TstdUIimage *over = nullptr, *overDrawn = nullptr;
  for (TstdUIContainer* c : {container.get(), &fresh})
    ASSERT_TRUE(c->AddImage(c == &fresh ? &overDrawn : &over, first, L"img_over", 20, 0, 60, 32,
                            false));
  over->SetKeepWholeDraws(true);
  container->Redraw();
  fresh.Redraw();
  EXPECT_TRUE(PixelsOf(container->Image().get(), kAttach) == PixelsOf(fresh.Image().get(), kAttach));
  EXPECT_EQ(over->KeptDrawCount(), 0u);
  EXPECT_EQ(kept->KeptDrawCount(), 1u);  // the band's own, over the back colour, is copied
  // A see-through back colour: nothing under the picture is opaque, nothing is kept.
  kept->SetKeepWholeDraws(false);
  kept->SetKeepWholeDraws(true);
  container->SetBackColor(0x80FFFFFF);
  container->Redraw();
  EXPECT_EQ(kept->KeptDrawCount(), 0u);
}

// A picture stretched along its width alone (the title band's background) is drawn at a new
// width from its two ends once the ends gave the whole draw's pixels at one width: at every width
// the band takes, that is exactly what drawing the whole picture gives (the stretch leaves a
// seam in its first column at some widths and not at others). A picture whose middle columns
// differ is always drawn whole.
TEST_F(UIHostTest, APictureDrawnFromItsEndsShowsTheWholeDraw) {
  TGPImage band;
  LoadSkinImage(L"img_Frmback", RT_RCDATA, band);
  ASSERT_TRUE(band);
  struct TCase {
    const char* name;
    std::shared_ptr<Gdiplus::Image> picture;
    TstdUIImageDrawStyle style;
    bool fromEnds;
  };
  const TCase cases[] = {
      {"the band's background", band, EnumGrid, true},
      // Half-transparent columns at both ends, blended over the colour under the picture.
      {"half-transparent ends of a grid", MakePicture(6, 32, [](int x, int y) {
         return (x == 0 || x == 5 ? 0x90000000u : 0xFF000000u) | (0x103050u + y * 0x030201u);
       }), EnumGrid, true},
      // Stretched whole, its end columns fade over far more than an end's columns.
      {"half-transparent, stretched", MakePicture(6, 32, [](int, int y) {
         return 0x90000000u | (0x503010u + y * 0x010203u);
       }), EnumStretch, false},
      {"a gradient along a grid's middle", MakePicture(6, 32, [](int x, int y) {
         return 0xFF000000u | static_cast<uint32_t>(x * 40 << 16 | y * 7);
       }), EnumGrid, false},
      {"columns that differ, stretched", BusyPicture(6, 32), EnumStretch, false},
  };
  // Every width near the window's least, then a spread up to a large screen's (the seam comes
  // and goes from one width to the next); a few for the pictures always drawn whole.
  std::vector<int> every, few = {845, 846, 852, 1190, 1999};
  for (int w = 845; w < 876; ++w) every.push_back(w);
  for (int w = 876; w < 2000; w += 61) every.push_back(w);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int>& widths = c.fromEnds ? every : few;
    TstdUIContainer keeping(host), fresh(host);  // draw only: no window needed
    TstdUIimage *kept = nullptr, *drawn = nullptr;
    for (TstdUIContainer* k : {&keeping, &fresh}) {
      k->SetBackColor(0xFFFFFFFF);
      ASSERT_TRUE(k->AddImage(k == &fresh ? &drawn : &kept, c.picture, L"img_Frmback", 0, 0, 2000,
                              32, false));
    }
    kept->SetKeepWholeDraws(true);
    for (TstdUIimage* i : {kept, drawn}) {
      i->SetDrawStyle(c.style);
      i->SetGridRect({2, 2, 4, 30});
    }
    size_t differing = 0;
    for (int w : widths) {
      // As the band: the surface a column narrower and a row lower than the picture.
      for (TstdUIContainer* k : {&keeping, &fresh}) k->SetAttachRect({0, 0, w - 1, 31});
      kept->Move(0, 0, w, 32, false);
      drawn->Move(0, 0, w, 32, false);
      keeping.Redraw();
      fresh.Redraw();
      const TRect all{0, 0, w - 1, 31};
      if (!(PixelsOf(keeping.Image().get(), all) == PixelsOf(fresh.Image().get(), all))) {
        ++differing;
        ADD_FAILURE() << "width " << w;
      }
    }
    EXPECT_EQ(differing, 0u);
    // All but the first width (drawn whole, and the ends checked against it) from the ends.
    EXPECT_EQ(kept->DrawsFromEnds(), c.fromEnds ? widths.size() - 1 : 0u);
  }
}

// During a border drag a picture stretched along its width alone is painted from its repeated
// columns at any width, also when its draw leaves columns clear (the 150 % band's background,
// where GDI+ leaves one column between its pieces at some widths; a picture with a clear column
// of its own): its columns are then found drawn over the container's opaque back colour. Every
// step shows the drag's first draw with its middle column repeated to the new width (the frame
// at the drag's end is drawn whole). Where something else lies under the picture it is drawn as
// usual.
TEST_F(UIHostTest, ADragPaintsAPictureWithClearColumnsFromItsColumnsOverTheBackColour) {
  const TGPImage band150 = LoadSkinImageForDpi(L"img_Frmback", 144);
  ASSERT_TRUE(band150);
  const std::shared_ptr<Gdiplus::Image> clearColumn = MakePicture(9, 48, [](int x, int y) {
    return (x == 1 ? 0x00000000u : 0xFF000000u) | (0x204060u + y * 0x020301u);
  });
  struct TCase {
    const char* name;
    std::shared_ptr<Gdiplus::Image> picture;
    bool below;  // another picture under it: drawn as usual
  };
  const TCase cases[] = {
      {"the 150 % band's background", band150, false},
      {"a clear column in the head", clearColumn, false},
      {"a clear column over another picture", clearColumn, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TstdUIContainer dragged(host), fresh(host);  // draw only: no window needed
    TstdUIimage *quick = nullptr, *drawn = nullptr;
    const int h = static_cast<int>(c.picture->GetHeight()), first = 1200;
    for (TstdUIContainer* k : {&dragged, &fresh}) {
      k->SetBackColor(0xFFFFFFFF);
      TstdUIimage* under = nullptr;
      if (c.below)
        ASSERT_TRUE(k->AddImage(&under, BusyPicture(6, h), L"img_under", 0, 0, 40, h, false));
      ASSERT_TRUE(k->AddImage(k == &fresh ? &drawn : &quick, c.picture, L"img_Frmback", 0, 0,
                              first, h, false));
    }
    for (TstdUIimage* i : {quick, drawn}) {
      i->SetDrawStyle(EnumGrid);
      i->SetGridRect({3, 3, 6, 45});
    }
    quick->SetQuickStretch(true);
    std::vector<Gdiplus::ARGB> firstDraw;
    for (int w : {first, first + 1, first - 1, 1250, 900, 1917}) {
      SCOPED_TRACE(w);
      // As the band: the surface a column narrower than the picture.
      for (TstdUIContainer* k : {&dragged, &fresh}) k->SetAttachRect({0, 0, w - 1, h});
      quick->Move(0, 0, w, h, false);
      drawn->Move(0, 0, w, h, false);
      dragged.Redraw();
      fresh.Redraw();
      const std::vector<Gdiplus::ARGB> shown = PixelsOf(dragged.Image().get(), {0, 0, w - 1, h});
      if (firstDraw.empty()) firstDraw = PixelsOf(fresh.Image().get(), {0, 0, w - 1, h});
      std::vector<Gdiplus::ARGB> want = PixelsOf(fresh.Image().get(), {0, 0, w - 1, h});
      if (!c.below) {
        const int dx = w - first;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w - 1; ++x)
            want[static_cast<size_t>(y) * (w - 1) + x] =
                firstDraw[static_cast<size_t>(y) * (first - 1) + (x < w / 2 ? x : x - dx)];
      }
      EXPECT_TRUE(shown == want);
      // A step at any other width can copy the columns (the drag's plan moves them).
      int32_t head = 0, tail = 0;
      bool anyWidth = false;
      EXPECT_EQ(quick->QuickColumns(head, tail, anyWidth) && anyWidth, !c.below);
    }
  }
}

TEST_F(UIHostTest, ImageStylesPutTheRightPixelsWhere) {
  container->Attach(hwnd(), kAttach);
  container->SetBackColor(0xFF000000);
  // A 6x32 title band: red corners, green edges, blue centre (grid 2, 2, 4, 30).
  auto band = MakePicture(6, 32, [](int x, int y) -> Gdiplus::ARGB {
    bool midX = x >= 2 && x < 4, midY = y >= 2 && y < 30;
    if (midX && midY) return 0xFF0000FF;
    if (midX || midY) return 0xFF00FF00;
    return 0xFFFF0000;
  });
  TstdUIimage* img = nullptr;
  ASSERT_TRUE(container->AddImage(&img, band, L"img_Frmback", 0, 0, 300, 32, false));
  img->SetDrawStyle(EnumGrid);
  img->SetGridRect({2, 2, 4, 30});
  container->Redraw();
  Gdiplus::Image* s = container->Image().get();
  EXPECT_EQ(PixelAt(s, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(s, 298, 31), 0xFFFF0000u);  // corners keep 2x2 at the far end
  EXPECT_EQ(PixelAt(s, 150, 0), 0xFF00FF00u);   // top edge stretched
  EXPECT_EQ(PixelAt(s, 0, 16), 0xFF00FF00u);    // left edge stretched
  EXPECT_EQ(PixelAt(s, 150, 16), 0xFF0000FFu);  // centre
  EXPECT_EQ(PixelAt(s, 300, 16), 0xFF000000u);  // nothing outside the element

  // Tiles: a 16x16 picture on 40x16 ends with an 8-pixel cut.
  img->SetImage(MakePicture(16, 16, [](int x, int) { return x < 8 ? 0xFFFFFFFFu : 0xFF808080u; }));
  img->SetDrawStyle(EnumTilesMap);
  img->Move(0, 40, 40, 16, false);
  container->Redraw();
  EXPECT_EQ(PixelAt(s, 33, 45), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAt(s, 39, 45), 0xFFFFFFFFu);  // the third tile is the picture's left half
  EXPECT_EQ(PixelAt(s, 40, 45), 0xFF000000u);

  // A repaint rectangle that does not meet an artwork element draws nothing of it.
  img->SetDrawStyle(Enumartwork);
  img->Move(0, 40, 100, 100, false);
  container->Graphics()->Clear(Gdiplus::Color(0xFF010203));
  container->SetBackColor(0x00000000);
  container->RectRedraw({200, 0, 260, 30});
  EXPECT_EQ(PixelAt(s, 210, 10), 0xFF010203u);
}

TEST_F(UIHostTest, ImageTipShowsAfterTheDelayAndShowTipFalseThenTrueMakesANewOne) {
  container->Attach(hwnd(), kAttach);
  TstdUIimage* img = nullptr;
  ASSERT_TRUE(container->AddImage(&img, SolidPicture(8, 8, 0xFF00FF00), L"img_icon", 20, 20, 40,
                                  40, false));
  img->SetTipText(L"图标 icon");
  ASSERT_TRUE(img->Tip());
  HWND first = img->Tip()->TipWindow();
  img->SetShowTip(false);
  EXPECT_EQ(img->Tip(), nullptr);
  EXPECT_FALSE(IsWindow(first));
  img->SetShowTip(true);
  ASSERT_TRUE(img->Tip());
  EXPECT_TRUE(IsWindow(img->Tip()->TipWindow()));

  DrivenClock clock;
  CursorTo(hwnd(), 30, 30);
  SendMouse(hwnd(), WM_MOUSEMOVE, 30, 30);
  clock.now += 500;
  img->LeaveTimerTick();
  EXPECT_FALSE(img->Tip()->IsShowing());  // not more than 500 ms yet
  clock.now += 1;
  img->LeaveTimerTick();
  EXPECT_TRUE(img->Tip()->IsShowing());
  CursorTo(nullptr, 1, 1);
  img->LeaveTimerTick();
  EXPECT_FALSE(img->Tip()->IsShowing());
  EXPECT_FALSE(img->LeaveTimerRunning());
}
