// The drawing surface element: its events, ClearRect, copying into the container, mouse
// forwarding and leaving when a sibling above takes the cursor.
#include "UITestHost.h"

#include "ui/stdUIGraphics.h"
#include "ui/stdUIimage.h"

#include <algorithm>

namespace {
constexpr TRect kAttach{0, 10, 400, 60};
}

class GraphicsTest : public UIHostTest {
 protected:
  void SetUp() override {
    UIHostTest::SetUp();
    container->Attach(hwnd(), kAttach);
    ASSERT_TRUE(container->AddGraphics(&gr, L"GraphicsToolBar1", 20, 2, 100, 24, false));
    gr->OnResize = [this](TstdUIBase*) { events.push_back(L"Resize"); };
    gr->OnResetGraphics = [this](TstdUIBase*) { events.push_back(L"ResetGraphics"); };
    gr->OnMove = [this](int32_t l, int32_t t, int32_t w, int32_t h, bool r) {
      events.push_back(L"Move " + std::to_wstring(l) + L"," + std::to_wstring(t) + L"," +
                       std::to_wstring(w) + L"," + std::to_wstring(h) + (r ? L",T" : L",F"));
    };
    gr->OnRectRefresh = [this](TstdUIBase*, const TRect& r) {
      events.push_back(L"RectRefresh " + std::to_wstring(r.Left) + L"," + std::to_wstring(r.Top) +
                       L"," + std::to_wstring(r.Right) + L"," + std::to_wstring(r.Bottom));
    };
  }
  TstdUIGraphics* gr = nullptr;
  std::vector<std::wstring> events;
};

TEST_F(GraphicsTest, MoveAndSizeWritesCallTheirEventsInOrder) {
  auto oldSurface = gr->Image();
  gr->Move(-1, -1, 300, -1, false);
  EXPECT_EQ(events, (std::vector<std::wstring>{L"Move -1,-1,300,-1,F"}));
  EXPECT_EQ(gr->Width(), 300);
  EXPECT_EQ(gr->Image(), oldSurface);  // height -1: no new surface

  events.clear();
  gr->Move(10, 0, 300, 32, true);
  EXPECT_EQ(events, (std::vector<std::wstring>{L"Move 10,0,300,32,T", L"ResetGraphics",
                                               L"RectRefresh 10,0,320,32"}));
  ASSERT_TRUE(gr->Image());
  EXPECT_EQ(gr->Image()->GetWidth(), 300u);
  EXPECT_EQ(PixelAt(gr->Image().get(), 5, 5) >> 24, 0u);  // new and empty

  events.clear();
  gr->SetWidth(120);
  EXPECT_EQ(events, (std::vector<std::wstring>{L"Resize", L"ResetGraphics"}));
  EXPECT_EQ(gr->Image()->GetWidth(), 120u);
}

TEST_F(GraphicsTest, ClearRectPartlyOutsideClearsOnlyThePartInside) {
  gr->Graphics()->Clear(Gdiplus::Color(0xFFFF0000));
  events.clear();
  gr->ClearRect({-5, -5, 10, 8});
  EXPECT_EQ(events, (std::vector<std::wstring>{L"ResetGraphics"}));
  Gdiplus::Image* s = gr->Image().get();
  EXPECT_EQ(PixelAt(s, 0, 0) >> 24, 0u);
  EXPECT_EQ(PixelAt(s, 9, 7) >> 24, 0u);
  EXPECT_EQ(PixelAt(s, 10, 7), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(s, 9, 8), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(s, 99, 23), 0xFFFF0000u);
  gr->ClearRect({200, 200, 300, 300});  // wholly outside: nothing changes
  EXPECT_EQ(PixelAt(s, 50, 10), 0xFFFF0000u);
}

TEST_F(GraphicsTest, RedrawCopiesTheSurfaceAndRectRedrawOnlyItsPart) {
  container->SetBackColor(0xFF000080);
  gr->Graphics()->Clear(Gdiplus::Color(0xFF00FF00));
  container->Redraw();
  Gdiplus::Image* c = container->Image().get();
  EXPECT_EQ(PixelAt(c, 20, 2), 0xFF00FF00u);
  EXPECT_EQ(PixelAt(c, 119, 25), 0xFF00FF00u);
  EXPECT_EQ(PixelAt(c, 120, 25), 0xFF000080u);

  gr->ClearRect({0, 0, 10, 10});
  gr->Graphics()->FillRectangle(std::make_unique<Gdiplus::SolidBrush>(Gdiplus::Color(0xFFFFFF00)).get(),
                                0, 0, 10, 10);
  TRect r{0, 0, 10, 10};
  gr->LocalToContainerRect(r);
  EXPECT_EQ(r, (TRect{20, 2, 30, 12}));
  gr->RectRefresh(r);
  EXPECT_EQ(PixelAt(c, 25, 5), 0xFFFFFF00u);
  EXPECT_EQ(PixelAt(c, 30, 5), 0xFF00FF00u);
  TPoint p{25, 5};
  gr->ContainerToLocalPoint(p);
  EXPECT_EQ(p.X, 5);
  EXPECT_EQ(p.Y, 3);
}

// A new surface at a size that fits in the old one's pixel buffer (a resize step) is as clean as
// a wholly new one and is copied into the container 1:1 at its new size.
TEST_F(GraphicsTest, ASurfaceRemadeAtANewSizeIsCleanAndCopiedOneToOne) {
  container->SetBackColor(0xFF000080);
  const int widths[] = {99, 100, 60, 140, 20};
  for (int w : widths) {
    SCOPED_TRACE(w);
    gr->Graphics()->Clear(Gdiplus::Color(0xFFFF0000));  // left over if the buffer is dirty
    gr->Move(20, 2, w, 24, false);
    ASSERT_TRUE(gr->Image());
    const std::vector<Gdiplus::ARGB> all = PixelsOf(gr->Image().get(), {0, 0, w, 24});
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](Gdiplus::ARGB p) { return p >> 24 != 0; }),
              0);
    gr->Graphics()->Clear(Gdiplus::Color(0xFF00FF00));
    container->Redraw();
    Gdiplus::Image* c = container->Image().get();
    EXPECT_EQ(PixelAt(c, 20, 2), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(c, 20 + w - 1, 25), 0xFF00FF00u);
    EXPECT_EQ(PixelAt(c, 20 + w, 25), 0xFF000080u);
    EXPECT_EQ(PixelAt(c, 20, 26), 0xFF000080u);
  }
}

TEST_F(GraphicsTest, MouseMessagesArriveInWindowCoordinatesAfterTheEnter) {
  std::vector<std::wstring> seen;
  gr->OnMouseEnter = [&](TstdUIBase*) { seen.push_back(L"Enter"); };
  gr->OnEventMouseMsg = [&](TWMMouse& m) {
    seen.push_back(L"Msg " + std::to_wstring(m.Msg) + L" " + std::to_wstring(m.XPos) + L"," +
                   std::to_wstring(m.YPos));
  };
  TEventLog log;
  log.Hook(*container);
  SendMouse(hwnd(), WM_MOUSEMOVE, 30, 15);
  SendMouse(hwnd(), WM_LBUTTONDOWN, 31, 16);
  EXPECT_EQ(seen, (std::vector<std::wstring>{L"Enter", L"Msg 512 30,15", L"Msg 513 31,16"}));
  EXPECT_TRUE(log.lines.empty());  // nothing through the container's events
}

TEST_F(GraphicsTest, LeavesWhenASiblingAboveTakesTheCursor) {
  TstdUIimage* above = nullptr;
  ASSERT_TRUE(container->AddImage(&above, SolidPicture(4, 4, 0xFF0000FF), L"img_above", 60, 0, 40,
                                  40, false));
  int leaves = 0;
  gr->OnMouseLeave = [&](TstdUIBase*) { leaves++; };
  CursorTo(hwnd(), 30, 20);
  SendMouse(hwnd(), WM_MOUSEMOVE, 30, 20);
  gr->LeaveTimerTick();
  EXPECT_EQ(leaves, 0);
  EXPECT_TRUE(gr->LeaveTimerRunning());
  CursorTo(hwnd(), 70, 20);  // still inside the surface's bounds, but on the image above it
  gr->LeaveTimerTick();
  EXPECT_EQ(leaves, 1);
  EXPECT_FALSE(gr->LeaveTimerRunning());
  EXPECT_FALSE(gr->Params().Entered);
}

// Copying into the container blends the surface straight into the container's pixels; the
// result must be the pixels of a GDI+ draw of the surface at the element's bounds (the element
// sticking out of the container, a see-through container that keeps its old pixels, a part of
// the element only). Where GDI+ would not blend source over (the container's graphics set to
// copy), it is left to GDI+.
TEST_F(GraphicsTest, CopyingIntoTheContainerGivesTheGdiplusDrawsPixels) {
  struct TCase {
    const char* name;
    Gdiplus::ARGB back;
    TRect bounds;   // the element's, container coordinates
    TRect redraw;   // empty: Redraw, else RectRedraw of it
    bool copyMode;  // the container's graphics copies instead of blending
  } cases[] = {
      {"opaque container, whole element", 0xFF336699, {20, 2, 120, 26}, {}, false},
      {"opaque container, element out at the top left", 0xFF336699, {-30, -6, 70, 18}, {}, false},
      {"see-through container, a part", 0x00FFFFFF, {20, 2, 120, 26}, {31, 5, 77, 40}, false},
      {"container graphics copying", 0xFF336699, {20, 2, 120, 26}, {}, true},
  };
  for (const TCase& t : cases) {
    SCOPED_TRACE(t.name);
    container->SetBackColor(t.back);
    container->ResetGraphics();
    gr->Move(t.bounds.Left, t.bounds.Top, t.bounds.Width(), t.bounds.Height(), false);
    // Old pixels under the element: stripes of every alpha, so a blend that ignores them shows.
    TstdUIGraphics::TPixels own = gr->Pixels();
    ASSERT_TRUE(own.Bits);
    uint32_t seed = 12345;
    for (int32_t y = 0; y < own.Height; ++y)
      for (int32_t x = 0; x < own.Width; ++x) {
        seed = seed * 1103515245u + 12345u;
        own.Bits[static_cast<size_t>(y) * own.Stride + x] = seed;  // any alpha, any colour
      }
    Gdiplus::Graphics* g = container->Graphics();
    for (int y = 0; y < 50; ++y) {
      Gdiplus::SolidBrush stripe{Gdiplus::Color(static_cast<BYTE>(y * 5), 200, 40,
                                                static_cast<BYTE>(y * 3))};
      g->FillRectangle(&stripe, 0, y, 400, 1);
    }
    if (t.copyMode) g->SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    // The expected picture: the same old pixels, the element drawn over them by GDI+.
    const TRect all{0, 0, 400, 50};
    const std::vector<Gdiplus::ARGB> before = PixelsOf(container->Image().get(), all);
    Gdiplus::Bitmap expected(400, 50, 400 * 4, PixelFormat32bppARGB,
                             reinterpret_cast<BYTE*>(const_cast<Gdiplus::ARGB*>(before.data())));
    {
      Gdiplus::Graphics eg(&expected);
      eg.SetCompositingMode(g->GetCompositingMode());
      const TRect clip = RectNotEmpty(t.redraw) ? RectIntersection(t.redraw, t.bounds) : t.bounds;
      eg.SetClip(Gdiplus::Rect(clip.Left, clip.Top, clip.Width(), clip.Height()));
      eg.DrawImage(gr->Image().get(),
                   Gdiplus::RectF(static_cast<float>(t.bounds.Left),
                                  static_cast<float>(t.bounds.Top),
                                  static_cast<float>(t.bounds.Width()),
                                  static_cast<float>(t.bounds.Height())),
                   0.0f, 0.0f, static_cast<float>(t.bounds.Width()),
                   static_cast<float>(t.bounds.Height()), Gdiplus::UnitPixel);
    }
    const std::vector<Gdiplus::ARGB> want = PixelsOf(&expected, all);
    if (RectNotEmpty(t.redraw))
      gr->RectRedraw(t.redraw);
    else
      gr->Redraw();
    const std::vector<Gdiplus::ARGB> got = PixelsOf(container->Image().get(), all);
    int differing = 0;
    for (size_t i = 0; i < got.size(); ++i) differing += got[i] != want[i];
    EXPECT_EQ(differing, 0);
    if (t.copyMode) g->SetCompositingMode(Gdiplus::CompositingModeSourceOver);
  }
}
