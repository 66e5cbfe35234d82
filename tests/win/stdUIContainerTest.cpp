// The container against a real host window: window-procedure replacement, mouse routing with
// real messages, painting as pixels, finding elements and the Add operations.
#include "UITestHost.h"

#include "ui/stdUIGraphics.h"
#include "ui/stdUIimage.h"

#include <algorithm>
#include <string>

namespace {
constexpr TRect kAttach{10, 20, 310, 220};  // window coordinates of the container
}  // namespace

TEST_F(UIHostTest, AttachPassesEveryMessageOnAndMakesTheSurface) {
  container->Attach(hwnd(), kAttach);
  auto surface = container->Image();
  ASSERT_TRUE(surface);
  EXPECT_EQ(surface->GetWidth(), 300u);
  EXPECT_EQ(surface->GetHeight(), 200u);
  EXPECT_EQ(PixelAt(surface.get(), 0, 0), container->BackColor());
  EXPECT_EQ(container->Params().HostHandle, hwnd());

  host->seen.clear();
  SendMouse(hwnd(), WM_MOUSEMOVE, 50, 50);  // inside AttachRect
  SendMouse(hwnd(), WM_LBUTTONDOWN, 5, 5);  // outside
  SendMessageW(hwnd(), WM_USER + 7, 0, 0);
  EXPECT_EQ(host->seen, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_USER + 7}));

  // Detach restores the form's own procedure; the form still gets everything.
  container->Detach();
  host->seen.clear();
  SendMessageW(hwnd(), WM_USER + 8, 0, 0);
  EXPECT_EQ(host->seen, (std::vector<UINT>{WM_USER + 8}));
}

TEST_F(UIHostTest, TheUpperOfTwoOverlappingElementsGetsTheMessageAndInvisibleOnesAreSkipped) {
  container->Attach(hwnd(), kAttach);
  TEventLog log;
  log.Hook(*container);
  TstdUIimage *lower = nullptr, *upper = nullptr;
  ASSERT_TRUE(container->AddImage(&lower, SolidPicture(8, 8, 0xFF0000FF), L"img_lower", 0, 0, 100,
                                  100, false));
  ASSERT_TRUE(container->AddImage(&upper, SolidPicture(8, 8, 0xFFFF0000), L"img_upper", 50, 50,
                                  100, 100, false));
  // (60, 60) in the container lies in both; window = container + (10, 20).
  SendMouse(hwnd(), WM_LBUTTONDOWN, 70, 80);
  EXPECT_EQ(log.lines, (std::vector<std::wstring>{L"Down img_upper L 10,10"}));

  // The upper one without handlers of its own still takes it: the lower one gets nothing.
  upper->SetVisible(false);
  log.lines.clear();
  SendMouse(hwnd(), WM_LBUTTONDOWN, 70, 80);
  EXPECT_EQ(log.lines, (std::vector<std::wstring>{L"Down img_lower L 60,60"}));

  TstdUIBase* hit = nullptr;
  EXPECT_EQ(container->HitTest({60, 60}, &hit), kindImage);
  EXPECT_EQ(hit, lower);
}

TEST_F(UIHostTest, RightAndBottomEdgesAreOutsideAndTheContainerReportsForItself) {
  container->Attach(hwnd(), kAttach);
  TEventLog log;
  log.Hook(*container);
  ASSERT_TRUE(container->AddImage(nullptr, SolidPicture(4, 4, 0xFF00FF00), L"img_a", 0, 0, 20, 20,
                                  false));
  // Element edge: (20, y) in the container is outside the element, so the container reports.
  SendMouse(hwnd(), WM_RBUTTONDOWN, 10 + 20, 20 + 5);
  SendMouse(hwnd(), WM_RBUTTONUP, 10 + 19, 20 + 19);
  // AttachRect's right and bottom edges are outside the container: nothing routed.
  SendMouse(hwnd(), WM_LBUTTONDOWN, 310, 50);
  SendMouse(hwnd(), WM_LBUTTONDOWN, 50, 220);
  SendMouse(hwnd(), WM_MBUTTONDBLCLK, 309, 219);
  EXPECT_EQ(log.lines, (std::vector<std::wstring>{L"Down UIcontainer R 20,5", L"Up img_a R 19,19",
                                                  L"DbClick UIcontainer"}));
}

TEST_F(UIHostTest, AContainerWithoutElementsReportsNothingAndRedrawLeavesItsSurface) {
  container->Attach(hwnd(), kAttach);
  TEventLog log;
  log.Hook(*container);
  for (UINT m : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK})
    SendMouse(hwnd(), m, 50, 50);
  EXPECT_TRUE(log.lines.empty());
  container->Graphics()->Clear(Gdiplus::Color(0xFF123456));
  container->Redraw();
  EXPECT_EQ(PixelAt(container->Image().get(), 5, 5), 0xFF123456u);
}

TEST_F(UIHostTest, DoubleClickOrderAndThe800MsRule) {
  container->Attach(hwnd(), kAttach);
  TEventLog log;
  log.Hook(*container);
  ASSERT_TRUE(container->AddImage(nullptr, SolidPicture(4, 4, 0xFF00FF00), L"img_a", 0, 0, 50, 50,
                                  false));
  DrivenClock clock;
  SendMouse(hwnd(), WM_LBUTTONDOWN, 20, 30);
  clock.now += 100;
  SendMouse(hwnd(), WM_LBUTTONUP, 20, 30);
  clock.now += 100;
  SendMouse(hwnd(), WM_LBUTTONDBLCLK, 20, 30);  // does not renew the press time
  clock.now += 100;
  SendMouse(hwnd(), WM_LBUTTONUP, 20, 30);
  EXPECT_EQ(log.lines,
            (std::vector<std::wstring>{L"Down img_a L 10,10", L"Up img_a L 10,10", L"Click img_a",
                                       L"DbClick img_a", L"Up img_a L 10,10", L"Click img_a"}));

  // 799 ms is a click, 800 ms is not.
  for (int held : {799, 800}) {
    log.lines.clear();
    SendMouse(hwnd(), WM_LBUTTONDOWN, 20, 30);
    clock.now += held;
    SendMouse(hwnd(), WM_LBUTTONUP, 20, 30);
    bool clicked = log.lines.size() == 3 && log.lines[2] == L"Click img_a";
    EXPECT_EQ(clicked, held < 800) << held;
  }

  // A right-button click clicks too; the Up tells the button.
  log.lines.clear();
  SendMouse(hwnd(), WM_RBUTTONDOWN, 20, 30);
  clock.now += 10;
  SendMouse(hwnd(), WM_RBUTTONUP, 20, 30);
  EXPECT_EQ(log.lines, (std::vector<std::wstring>{L"Down img_a R 10,10", L"Up img_a R 10,10",
                                                  L"Click img_a"}));
}

TEST_F(UIHostTest, AddResolvesMinusOneBoundsAndAFailedAddLeavesTheListAsItWas) {
  container->Attach(hwnd(), kAttach);
  TstdUIimage* img = nullptr;
  ASSERT_TRUE(container->AddImage(&img, SolidPicture(48, 24, 0xFF000000), L"img_icon", -1, -1, -1,
                                  -1, false));
  EXPECT_EQ(img->GetRect(), (TRect{0, 0, 48, 24}));
  TstdUIGraphics* gr = nullptr;
  ASSERT_TRUE(container->AddGraphics(&gr, L"BrowserGraphics", 5, -1, -1, -1, false));
  EXPECT_EQ(gr->GetRect(), (TRect{5, 0, 5, 0}));
  EXPECT_EQ(container->ElementCount(), 2u);

  EXPECT_FALSE(container->AddImageFromFile(nullptr, L"Z:\\no\\such\\picture.png", L"img_x", 0, 0,
                                           -1, -1, false));
  EXPECT_EQ(container->ElementCount(), 2u);

  TstdUIBase* found = nullptr;
  EXPECT_EQ(container->FindByName(L"IMG_ICON", &found), kindImage);
  EXPECT_EQ(found, img);
  ASSERT_TRUE(container->AddImage(nullptr, nullptr, L"img_icon", 0, 0, 1, 1, false));
  found = nullptr;
  EXPECT_EQ(container->FindByName(L"img_Icon", &found), kindImage);
  EXPECT_EQ(found, img);  // the first added wins
  EXPECT_EQ(container->FindByName(L"browsergraphics", &found), kindGraphics);
  EXPECT_EQ(found, gr);
  found = nullptr;
  EXPECT_EQ(container->FindByName(L"nothing", &found), kindNone);
  EXPECT_EQ(container->FindByName(L"", &found), kindNone);
  EXPECT_EQ(found, nullptr);
}

TEST_F(UIHostTest, TransparentBackColorInRectRedrawKeepsWhatWasDrawnAndRedrawClearsIt) {
  container->Attach(hwnd(), kAttach);
  ASSERT_TRUE(container->AddImage(nullptr, SolidPicture(4, 4, 0xFF00FF00), L"img_a", 200, 150, 10,
                                  10, false));
  container->Graphics()->Clear(Gdiplus::Color(0xFF336699));
  container->SetBackColor(0x00FFFFFF);
  container->RectRedraw({10, 10, 60, 60});
  EXPECT_EQ(PixelAt(container->Image().get(), 30, 30), 0xFF336699u);

  // An opaque back colour covers exactly the rectangle, nothing around it.
  container->SetBackColor(0xFFFF0000);
  container->RectRedraw({10, 10, 60, 60});
  EXPECT_EQ(PixelAt(container->Image().get(), 10, 10), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(container->Image().get(), 59, 59), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(container->Image().get(), 9, 30), 0xFF336699u);
  EXPECT_EQ(PixelAt(container->Image().get(), 60, 30), 0xFF336699u);
  EXPECT_EQ(PixelAt(container->Image().get(), 30, 60), 0xFF336699u);
  // Off the surface (a moved element's old place): only the part on it; a rectangle wholly
  // outside, whose intersection with the surface comes out inverted, changes nothing at all.
  const int32_t w = container->AttachRect().Width(), h = container->AttachRect().Height();
  container->RectRedraw({w - 5, 100, w + 40, 110});
  EXPECT_EQ(PixelAt(container->Image().get(), w - 1, 105), 0xFFFF0000u);
  EXPECT_EQ(PixelAt(container->Image().get(), w - 6, 105), 0xFF336699u);
  const std::vector<Gdiplus::ARGB> before = PixelsOf(container->Image().get(), {0, 0, w, h});
  container->RectRedraw({w + 10, 10, w + 50, 60});
  container->RectRedraw({-40, 70, -10, 90});
  container->RectRedraw({10, h + 5, 60, h + 9});
  EXPECT_EQ(PixelsOf(container->Image().get(), {0, 0, w, h}), before);

  container->SetBackColor(0x00FFFFFF);
  container->Redraw();
  EXPECT_EQ(PixelAt(container->Image().get(), 30, 30) >> 24, 0u);  // replaced, alpha included
  EXPECT_EQ(PixelAt(container->Image().get(), 205, 155), 0xFF00FF00u);
}

TEST_F(UIHostTest, PaintPresentsTheSurfaceOnTheWindowOnceNoOtherPaintIsQueued) {
  container->Attach(hwnd(), kAttach);
  container->SetBackColor(0xFF2040C0);
  container->ResetGraphics();
  ASSERT_TRUE(container->AddImage(nullptr, SolidPicture(4, 4, 0xFFE0A010), L"img_a", 100, 100, 30,
                                  30, false));
  container->Redraw();
  InvalidateRect(hwnd(), nullptr, FALSE);
  EXPECT_TRUE(container->PaintPending(WM_PAINT));
  UpdateWindow(hwnd());
  EXPECT_FALSE(container->PaintPending(WM_PAINT));
  EXPECT_EQ(ScreenPixel(hwnd(), 10 + 5, 20 + 5), RGB(0x20, 0x40, 0xC0));
  EXPECT_EQ(ScreenPixel(hwnd(), 10 + 110, 20 + 110), RGB(0xE0, 0xA0, 0x10));

  // RectRefresh presents only its rectangle.
  container->SetBackColor(0xFF00C000);
  container->RectRefresh({0, 0, 20, 20});
  EXPECT_EQ(ScreenPixel(hwnd(), 10 + 5, 20 + 5), RGB(0, 0xC0, 0));
  EXPECT_EQ(ScreenPixel(hwnd(), 10 + 25, 20 + 25), RGB(0x20, 0x40, 0xC0));

  // A see-through surface blends over what the window shows.
  container->SetBackColor(0x00000000);
  container->Refresh();
  EXPECT_EQ(ScreenPixel(hwnd(), 10 + 25, 20 + 25), RGB(0x20, 0x40, 0xC0));
  EXPECT_EQ(ScreenPixel(hwnd(), 10 + 110, 20 + 110), RGB(0xE0, 0xA0, 0x10));
}

// A resize keeps the surface's pixel buffer while the new size fits in it: every new surface must
// still be wholly the back colour and reach the window row for row (a wrong row length would
// shear what is presented).
TEST_F(UIHostTest, EveryNewSizeOfTheAttachRectGetsACleanSurfaceThatPresentsRowForRow) {
  container->Attach(hwnd(), kAttach);
  container->SetBackColor(0xFF2040C0);
  TstdUIimage* corner = nullptr;
  ASSERT_TRUE(container->AddImage(&corner, SolidPicture(6, 6, 0xFFE0A010), L"img_corner", 0, 0,
                                  6, 6, false));
  struct SizeCase {
    int w, h;
  };
  // Shrink by a pixel, grow back, grow past the first buffer, shrink below a quarter of it, grow.
  const SizeCase sizes[] = {{299, 199}, {300, 200}, {380, 215}, {90, 40}, {91, 40}, {370, 210}};
  for (const SizeCase& c : sizes) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    container->Graphics()->Clear(Gdiplus::Color(0xFFFF00FF));  // left over if the buffer is dirty
    container->SetAttachRect({kAttach.Left, kAttach.Top, kAttach.Left + c.w, kAttach.Top + c.h});
    Gdiplus::Image* s = container->Image().get();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetWidth(), static_cast<UINT>(c.w));
    EXPECT_EQ(s->GetHeight(), static_cast<UINT>(c.h));
    const std::vector<Gdiplus::ARGB> all = PixelsOf(s, {0, 0, c.w, c.h});
    EXPECT_EQ(std::count(all.begin(), all.end(), 0xFF2040C0u), static_cast<long>(all.size()));

    corner->Move(c.w - 6, c.h - 6, 6, 6, false);
    container->Refresh();
    const int right = kAttach.Left + c.w, bottom = kAttach.Top + c.h;
    EXPECT_EQ(ScreenPixel(hwnd(), right - 1, bottom - 1), RGB(0xE0, 0xA0, 0x10));
    EXPECT_EQ(ScreenPixel(hwnd(), right - 6, bottom - 6), RGB(0xE0, 0xA0, 0x10));
    EXPECT_EQ(ScreenPixel(hwnd(), right - 7, bottom - 6), RGB(0x20, 0x40, 0xC0));
    EXPECT_EQ(ScreenPixel(hwnd(), right - 6, bottom - 7), RGB(0x20, 0x40, 0xC0));
    EXPECT_EQ(ScreenPixel(hwnd(), kAttach.Left, bottom - 1), RGB(0x20, 0x40, 0xC0));
  }
}

TEST_F(UIHostTest, DestroyingTheContainerWithARunningTimerLetsNoTickThrough) {
  container->Attach(hwnd(), kAttach);
  TstdUIimage* img = nullptr;
  ASSERT_TRUE(container->AddImage(&img, SolidPicture(4, 4, 0xFF00FF00), L"img_a", 0, 0, 50, 50,
                                  false));
  int leaves = 0;
  container->OnMouseLeave = [&](TstdUIBase*, const std::wstring&) { leaves++; };
  CursorTo(nullptr, 1, 1);
  SendMouse(hwnd(), WM_MOUSEMOVE, 20, 30);
  ASSERT_TRUE(img->LeaveTimerRunning());
  Sleep(120);  // ticks are queued now
  container.reset();
  PumpFor(120);
  EXPECT_EQ(leaves, 0);
  // The window lives on with its own procedure.
  host->seen.clear();
  SendMessageW(hwnd(), WM_USER + 1, 0, 0);
  EXPECT_EQ(host->seen, (std::vector<UINT>{WM_USER + 1}));
}

// Held back, the container and its drawing elements have no surface, draw nothing and keep their
// bounds; released, every one gets a cleared surface of its size, and holding them back again
// lets the pixels go.
TEST_F(UIHostTest, DeferredSurfacesAreMadeWhenReleasedAndLetGoWhenHeldBackAgain) {
  container->SetSurfaceDeferred(true);
  container->Attach(hwnd(), kAttach);
  TstdUIGraphics* drawing = nullptr;
  TstdUIimage* image = nullptr;
  ASSERT_TRUE(container->AddGraphics(&drawing, L"gr", 5, 6, 40, 30, false));
  ASSERT_TRUE(container->AddImage(&image, SolidPicture(8, 8, 0xFF0000FF), L"img", 0, 0, 20, 20,
                                  false));
  EXPECT_TRUE(container->SurfaceDeferred());
  EXPECT_FALSE(container->Image());
  EXPECT_FALSE(container->Graphics());
  EXPECT_FALSE(drawing->Image());
  EXPECT_FALSE(drawing->Graphics());
  container->Refresh();  // nothing to draw on: nothing happens
  drawing->SetWidth(50);
  EXPECT_FALSE(drawing->Image());
  EXPECT_EQ(container->AttachRect(), kAttach);
  EXPECT_EQ(drawing->GetRect(), (TRect{5, 6, 55, 36}));

  container->SetSurfaceDeferred(false);
  ASSERT_TRUE(container->Image());
  EXPECT_EQ(container->Image()->GetWidth(), 300u);
  EXPECT_EQ(container->Image()->GetHeight(), 200u);
  EXPECT_EQ(PixelAt(container->Image().get(), 299, 199), container->BackColor());
  ASSERT_TRUE(drawing->Image());
  EXPECT_EQ(drawing->Image()->GetWidth(), 50u);
  EXPECT_EQ(drawing->Image()->GetHeight(), 30u);
  container->Redraw();
  EXPECT_EQ(PixelAt(container->Image().get(), 10, 10), 0xFF0000FFu);  // the image is drawn now

  container->SetSurfaceDeferred(true);
  EXPECT_FALSE(container->Image());
  EXPECT_FALSE(drawing->Image());
}
