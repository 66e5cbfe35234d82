// The toolbar on a real drawing surface in a real host window: layout with the game window's skin,
// the chevron and its menu (driven through the real menu loop), events from real mouse messages,
// rectangles in window and screen coordinates, the tip, and the pixels it paints.
#include "UITestHost.h"

#include "platform/ScopedWin.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUISkin.h"
#include "ui/stdUIToolbar.h"

#include <cmath>

namespace {

// The host's client origin lies at this screen point during these tests.
constexpr int kOriginX = 100, kOriginY = 200;
constexpr int kSurfaceTop = 2;  // the surface sits 2 px below the container's top

TGPImage Skin(const wchar_t* name) {
  TGPImage image;
  LoadSkinImage(name, RT_RCDATA, image);
  return image;
}

struct TMenuProbe {
  std::vector<UINT> keys;
  size_t next = 0;
  TstdUIToolbar* toolbar = nullptr;
  bool seen = false;
  bool pushedWhileOpen = false;
  RECT menuWindow = {};
  std::vector<int> indexes;
  std::vector<std::wstring> kinds;
};
TMenuProbe* g_probe = nullptr;

VOID CALLBACK ProbeMenu(HWND, UINT, UINT_PTR, DWORD) {
  if (!g_probe) return;
  HWND menu = FindWindowW(L"#32768", nullptr);
  if (!menu || !IsWindowVisible(menu)) return;
  if (!g_probe->seen) {
    g_probe->seen = true;
    GetWindowRect(menu, &g_probe->menuWindow);
    g_probe->pushedWhileOpen = g_probe->toolbar->RebarItem().Pushed;
    TPopupMenu& m = g_probe->toolbar->RebarMenu();
    for (int i = 0; i < m.Count(); ++i) {
      auto* e = static_cast<TstdMenuItem*>(m.Items(i));
      g_probe->indexes.push_back(e->ItemIndex);
      g_probe->kinds.push_back(e->MenuKind);
    }
  }
  if (g_probe->next < g_probe->keys.size())
    PostMessageW(TPopupMenu::OwnerWindow(), WM_KEYDOWN, g_probe->keys[g_probe->next++], 0);
}

}  // namespace

class ToolbarTest : public UIHostTest {
 protected:
  void SetUp() override {
    UIHostTest::SetUp();
    host->SetPos(kOriginX, kOriginY);  // borderless: the client origin is the window origin
    container->Attach(hwnd(), {0, 0, 400, 40});
    ASSERT_TRUE(container->AddGraphics(&surface, L"GraphicsToolBar1", 0, kSurfaceTop, 400, 24,
                                       false));
    toolbar = std::make_unique<TstdUIToolbar>(host);
    toolbar->AttachGraphics(surface, container.get());
  }
  void TearDown() override {
    toolbar.reset();
    host->SetPos(kHostX, kHostY);
    UIHostTest::TearDown();
  }

  void UseGameSkin() {
    toolbar->SetItemImage(Skin(L"img_tb_item"));
    toolbar->SetDropDownImage(Skin(L"img_tb_dropdown"));
    toolbar->SetArrowImage(Skin(L"img_tb_arrow"));
    toolbar->SetItemGrid({3, 3, 5, 21});
  }
  // The five items of the game window.
  void AddGameItems() {
    toolbar->AddItem(L"登陆其他账号", 7, Skin(L"tb_addaccount"), L"tb_addaccount", L"登陆其他账号");
    toolbar->AddItem(L"", 3, Skin(L"tb_fullscreen"), L"tb_fullscreen", L"全屏切换");
    toolbar->AddItem(L"", 3, Skin(L"tb_voiceopen"), L"tb_voice", L"游戏静音");
    toolbar->AddItem(L"", 3, Skin(L"tb_minimize"), L"tb_minimize", L"隐藏至托盘图标");
    toolbar->AddItem(L"", 11, Skin(L"tb_tool"), L"tb_tool", L"常用工具");
  }
  void SetSurfaceWidth(int32_t width) { surface->Move(-1, -1, width, 24, false); }
  // Host-window point of a surface point.
  int WX(int x) const { return x; }
  int WY(int y) const { return y + kSurfaceTop; }

  TstdUIGraphics* surface = nullptr;  // owned by the container
  std::unique_ptr<TstdUIToolbar> toolbar;
};

TEST_F(ToolbarTest, LayoutNumbersWithTheGameWindowSkin) {
  AddGameItems();
  toolbar->Rebuild();  // no strips yet: nothing is laid out, painted or hit
  EXPECT_EQ(toolbar->Item(0).ItemRect.Width, 0);
  EXPECT_EQ(toolbar->Params().ItemsWidth, 0);

  UseGameSkin();
  toolbar->Rebuild();
  EXPECT_EQ(toolbar->Width(), 400);
  EXPECT_EQ(toolbar->Height(), 24);
  // The caption as the toolbar's font measures it: it must be a real, non-empty width.
  Gdiplus::RectF bound;
  Gdiplus::StringFormat format;
  ASSERT_EQ(surface->Graphics()->MeasureString(L"登陆其他账号", -1,
                                               toolbar->Params().CaptionFont.get(),
                                               Gdiplus::RectF(0, 0, 1000, 1000), &format, &bound),
            Gdiplus::Ok);
  ASSERT_GT(bound.Width, 40.0f);
  const int32_t w0 = 19 + static_cast<int32_t>(std::floor(bound.Width + 0.5)) + 3;
  EXPECT_EQ(toolbar->Item(0).ItemRect.Width, w0);
  EXPECT_EQ(toolbar->Item(0).ItemRect.Height, 24);
  EXPECT_FLOAT_EQ(toolbar->Item(0).TextRect.X, 19.0f);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(toolbar->Item(i).ItemRect.X, w0 + 22 * (i - 1));
    EXPECT_EQ(toolbar->Item(i).ItemRect.Width, 22);
  }
  const TstdToolBarItem tool = toolbar->Item(4);
  EXPECT_EQ(tool.ItemRect.Width, 30);
  EXPECT_EQ(tool.DropDownRect.X, tool.ItemRect.X + 19);
  EXPECT_EQ(tool.DropDownRect.Width, 11);
  EXPECT_EQ(tool.DropDownRect.Height, 24);
  EXPECT_EQ(toolbar->Params().ItemsWidth, w0 + 3 * 22 + 30);
  EXPECT_EQ(toolbar->RebarItem().ItemRect.Width, 0);
  // The icons were painted into their places.
  for (int i = 0; i < 5; ++i) {
    const TSizeRect icon = toolbar->Item(i).IconRect;
    EXPECT_EQ(icon.X, toolbar->Item(i).ItemRect.X + 3);
    EXPECT_EQ(icon.Y, 4);
    int opaque = 0;
    for (int y = icon.Y; y < icon.Y + 16; ++y)
      for (int x = icon.X; x < icon.X + 16; ++x)
        opaque += (PixelAt(surface->Image().get(), x, y) >> 24) > 0xC0;
    EXPECT_GT(opaque, 20) << i;
  }
}

TEST_F(ToolbarTest, NarrowSurfaceHidesTheLastItemBehindTheChevron) {
  UseGameSkin();
  AddGameItems();
  toolbar->Rebuild();
  const int32_t all = toolbar->Params().ItemsWidth;
  const int32_t x4 = toolbar->Item(4).ItemRect.X;

  SetSurfaceWidth(all);  // the last item ends exactly at the edge: it fits
  toolbar->Rebuild();
  EXPECT_EQ(toolbar->Item(4).ItemRect.Width, 30);
  EXPECT_EQ(toolbar->RebarItem().ItemRect.Width, 0);

  SetSurfaceWidth(all - 10);
  toolbar->Rebuild();
  EXPECT_EQ(toolbar->Params().FirstHiddenIndex, 4);
  EXPECT_EQ(toolbar->Params().ItemsWidth, all);
  EXPECT_EQ(toolbar->Item(4).ItemRect.Width, 0);
  const TstdToolBarItem rebar = toolbar->RebarItem();
  EXPECT_EQ(rebar.ItemRect.X, x4);
  EXPECT_EQ(rebar.ItemRect.Y, 0);
  EXPECT_EQ(rebar.ItemRect.Width, 17);
  EXPECT_EQ(rebar.ItemRect.Height, 24);
  EXPECT_EQ(rebar.IconRect.X, x4 + 1);
  EXPECT_EQ(rebar.IconRect.Y, 4);
  EXPECT_EQ(rebar.IconRect.Width, 16);
  // The arrow is painted in its place (it is cut off where the surface ends).
  int opaque = 0;
  for (int y = 4; y < 20; ++y)
    for (int x = x4 + 1; x < all - 10; ++x)
      if ((PixelAt(surface->Image().get(), x, y) >> 24) > 0x80) ++opaque;
  EXPECT_GT(opaque, 4);
}

TEST_F(ToolbarTest, ChevronMenuListsTheHiddenItemsAndReportsTheChosenOne) {
  UseGameSkin();
  AddGameItems();
  toolbar->Rebuild();
  const int32_t x3 = toolbar->Item(3).ItemRect.X;
  SetSurfaceWidth(x3 + 17);  // items 3 and 4 go; the chevron shows whole
  toolbar->Rebuild();
  ASSERT_EQ(toolbar->Params().FirstHiddenIndex, 3);
  ASSERT_EQ(toolbar->RebarItem().ItemRect.X, x3);

  std::vector<std::wstring> events;
  toolbar->OnRebarMouseDown = [&](TstdUIToolbar*, TMouseButton b, TShiftState, int32_t x,
                                  int32_t y) {
    events.push_back(L"RebarMouseDown " + std::to_wstring(b) + L" " + std::to_wstring(x) + L"," +
                     std::to_wstring(y));
  };
  toolbar->OnRebarMenuClick = [&](TstdUIToolbar* sender, int32_t index) {
    EXPECT_EQ(sender, toolbar.get());
    events.push_back(L"RebarMenuClick " + std::to_wstring(index) + L" pushed=" +
                     std::to_wstring(toolbar->RebarItem().Pushed));
  };

  TMenuProbe probe;
  probe.toolbar = toolbar.get();
  probe.keys = {VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE, VK_ESCAPE};
  g_probe = &probe;
  UINT_PTR timer = SetTimer(nullptr, 0, 40, ProbeMenu);
  CursorTo(hwnd(), WX(x3 + 5), WY(6));
  SendMouse(hwnd(), WM_MOUSEMOVE, WX(x3 + 5), WY(6));
  SendMouse(hwnd(), WM_LBUTTONDOWN, WX(x3 + 5), WY(6), MK_LBUTTON);  // returns when it closes
  KillTimer(nullptr, timer);
  g_probe = nullptr;

  ASSERT_TRUE(probe.seen);
  EXPECT_EQ(probe.indexes, (std::vector<int>{3, 4}));
  EXPECT_EQ(probe.kinds, (std::vector<std::wstring>{L"rebarmenu", L"rebarmenu"}));
  EXPECT_TRUE(probe.pushedWhileOpen);
  EXPECT_FALSE(toolbar->RebarItem().Pushed);
  EXPECT_NE(toolbar->RebarItem().State, tisDown);
  // The menu opens at the chevron's left-bottom corner.
  EXPECT_EQ(probe.menuWindow.left, kOriginX + x3);
  EXPECT_EQ(probe.menuWindow.top, kOriginY + kSurfaceTop + 24);
  // The entries are 24 px high (two entries and the menu's frame).
  EXPECT_GE(probe.menuWindow.bottom - probe.menuWindow.top, 48);
  EXPECT_EQ(events, (std::vector<std::wstring>{L"RebarMouseDown 0 " + std::to_wstring(x3 + 5) +
                                                   L",6",
                                               L"RebarMenuClick 4 pushed=0"}));
}

TEST_F(ToolbarTest, RealMouseMessagesMakeTheEventsOfEachPart) {
  UseGameSkin();
  AddGameItems();
  toolbar->Rebuild();
  std::vector<std::wstring> log;
  auto b = [](TMouseButton m) { return std::wstring(m == mbLeft ? L"L" : m == mbRight ? L"R" : L"M"); };
  auto xy = [](int32_t x, int32_t y) { return std::to_wstring(x) + L"," + std::to_wstring(y); };
  toolbar->OnItemMouseMove = [&](TstdUIToolbar*, int32_t i, TShiftState, int32_t x, int32_t y) {
    log.push_back(L"ItemMove " + std::to_wstring(i) + L" " + xy(x, y));
  };
  toolbar->OnDropDownMouseMove = [&](TstdUIToolbar*, int32_t i, TShiftState, int32_t x,
                                     int32_t y) {
    log.push_back(L"DropDownMove " + std::to_wstring(i) + L" " + xy(x, y));
  };
  toolbar->OnItemMouseDown = [&](TstdUIToolbar*, int32_t i, TMouseButton m, TShiftState, int32_t,
                                 int32_t) { log.push_back(L"ItemDown " + std::to_wstring(i) + b(m)); };
  toolbar->OnItemMouseUp = [&](TstdUIToolbar*, int32_t i, TMouseButton m, TShiftState, int32_t,
                               int32_t) { log.push_back(L"ItemUp " + std::to_wstring(i) + b(m)); };
  toolbar->OnDropDownMouseDown = [&](TstdUIToolbar*, int32_t i, TMouseButton m, TShiftState,
                                     int32_t, int32_t) {
    log.push_back(L"DropDownDown " + std::to_wstring(i) + b(m));
  };
  toolbar->OnDropDownMouseUp = [&](TstdUIToolbar*, int32_t i, TMouseButton m, TShiftState,
                                   int32_t, int32_t) {
    log.push_back(L"DropDownUp " + std::to_wstring(i) + b(m));
  };
  toolbar->OnItemClick = [&](TstdUIToolbar*, int32_t i) {
    log.push_back(L"ItemClick " + std::to_wstring(i));
  };
  toolbar->OnDropDownClick = [&](TstdUIToolbar*, int32_t i) {
    log.push_back(L"DropDownClick " + std::to_wstring(i));
  };
  toolbar->OnBackMouseMove = [&](TstdUIToolbar*, TShiftState, int32_t x, int32_t y) {
    log.push_back(L"BackMove " + xy(x, y));
  };

  const TstdToolBarItem tool = toolbar->Item(4);
  const int32_t x2 = toolbar->Item(2).ItemRect.X, x3 = toolbar->Item(3).ItemRect.X;
  struct Step {
    UINT msg;
    WPARAM keys;
    int x, y;  // surface coordinates
    std::vector<std::wstring> expected;
    int hover;
  };
  const std::vector<Step> steps = {
      {WM_MOUSEMOVE, 0, tool.ItemRect.X + 4, 5, {L"ItemMove 4 4,5"}, 4},
      // Onto the drop-down part: same hover index, drop-down events.
      {WM_MOUSEMOVE, 0, tool.DropDownRect.X + 2, 6, {L"DropDownMove 4 2,6"}, 4},
      {WM_RBUTTONDOWN, MK_RBUTTON, tool.DropDownRect.X + 2, 6, {L"DropDownDown 4R"}, 4},
      {WM_RBUTTONUP, 0, tool.DropDownRect.X + 2, 6, {L"DropDownUp 4R", L"DropDownClick 4"}, 4},
      // Down on item 2, held onto item 3, up there: no click.
      {WM_MOUSEMOVE, 0, x2 + 3, 3, {L"ItemMove 2 3,3"}, 2},
      {WM_LBUTTONDOWN, MK_LBUTTON, x2 + 3, 3, {L"ItemDown 2L"}, 2},
      {WM_MOUSEMOVE, MK_LBUTTON, x3 + 3, 3, {L"ItemMove 3 3,3"}, 3},
      {WM_LBUTTONUP, 0, x3 + 3, 3, {L"ItemUp 3L"}, 3},
      // A middle click clicks like a left one.
      {WM_MBUTTONDOWN, MK_MBUTTON, x3 + 3, 3, {L"ItemDown 3M"}, 3},
      {WM_MBUTTONUP, 0, x3 + 3, 3, {L"ItemUp 3M", L"ItemClick 3"}, 3},
      {WM_MOUSEMOVE, 0, 395, 3, {L"BackMove 395,3"}, kHitBack},
  };
  DrivenClock clock;
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    log.clear();
    clock.now += 20;
    SendMouse(hwnd(), steps[i].msg, WX(steps[i].x), WY(steps[i].y), steps[i].keys);
    EXPECT_EQ(log, steps[i].expected);
    EXPECT_EQ(toolbar->HoverIndex(), steps[i].hover);
  }
}

TEST_F(ToolbarTest, ItemRectangleInWindowAndScreenCoordinates) {
  UseGameSkin();
  toolbar->SetItemSpacing(8);
  toolbar->AddItem(L"", 3, nullptr, L"a", L"");
  toolbar->AddItem(L"", 3, nullptr, L"b", L"");
  toolbar->Rebuild();
  ASSERT_EQ(toolbar->Item(1).ItemRect.X, 30);
  ASSERT_EQ(toolbar->Item(1).ItemRect.Width, 22);
  EXPECT_EQ(toolbar->GetItemRect(1), (TRect{30, 2, 52, 26}));
  EXPECT_EQ(toolbar->GetItemScreenRect(1), (TRect{130, 202, 152, 226}));
  EXPECT_EQ(toolbar->GetItemRect(2), TRect());
  EXPECT_EQ(toolbar->GetItemScreenRect(-1), TRect());
  EXPECT_EQ(toolbar->GetItemName(1), L"b");
  EXPECT_EQ(toolbar->GetItemName(2), L"");
}

TEST_F(ToolbarTest, TipShowsAfterHalfASecondInANewWindowEachTime) {
  UseGameSkin();
  AddGameItems();
  toolbar->Rebuild();
  DrivenClock clock;
  const int32_t x1 = toolbar->Item(1).ItemRect.X, x2 = toolbar->Item(2).ItemRect.X;
  CursorTo(hwnd(), WX(x1 + 5), WY(5));
  SendMouse(hwnd(), WM_MOUSEMOVE, WX(x1 + 5), WY(5));
  EXPECT_TRUE(toolbar->TipTimerRunning());  // started by the surface's enter notice
  const int32_t entered = clock.now;
  clock.now = entered + 499;
  toolbar->TipTimerTick();
  EXPECT_FALSE(toolbar->Tip().IsShowing());
  clock.now = entered + 500;
  toolbar->TipTimerTick();
  PumpFor(20);
  ASSERT_TRUE(toolbar->Tip().IsShowing());
  EXPECT_EQ(toolbar->Tip().Text(), L"全屏切换");
  HWND first = toolbar->Tip().TipWindow();

  // Onto the next item: hidden at once; shown again after 500 ms in a new window.
  clock.now += 100;
  SendMouse(hwnd(), WM_MOUSEMOVE, WX(x2 + 5), WY(5));
  EXPECT_FALSE(toolbar->Tip().IsShowing());
  clock.now += 500;
  toolbar->TipTimerTick();
  PumpFor(20);
  ASSERT_TRUE(toolbar->Tip().IsShowing());
  EXPECT_EQ(toolbar->Tip().Text(), L"游戏静音");
  EXPECT_FALSE(IsWindow(first));

  // Leaving the surface stops the timer, hides the tip and puts the item back to normal.
  CursorTo(nullptr, 5, 700);
  surface->LeaveTimerTick();
  EXPECT_FALSE(toolbar->TipTimerRunning());
  EXPECT_FALSE(toolbar->Tip().IsShowing());
  EXPECT_EQ(toolbar->HoverIndex(), kHitBack);
  EXPECT_EQ(toolbar->Item(2).State, tisNormal);
}

namespace {
// A strip of four 9 x 24 looks. Each look is cut into nine regions by the grid (3, 3, 5, 21);
// every region of every look has its own opaque colour: look k, column c, row r.
Gdiplus::ARGB RegionColor(int look, int column, int row) {
  return 0xFF000000u | (static_cast<uint32_t>(40 + 60 * look) << 16) |
         (static_cast<uint32_t>(30 + 100 * column) << 8) | static_cast<uint32_t>(30 + 100 * row);
}
std::shared_ptr<Gdiplus::Image> GridStrip() {
  return MakePicture(36, 24, [](int x, int y) {
    int look = x / 9, lx = x % 9;
    int column = lx < 3 ? 0 : lx < 5 ? 1 : 2;
    int row = y < 3 ? 0 : y < 21 ? 1 : 2;
    return RegionColor(look, column, row);
  });
}
bool Near(Gdiplus::ARGB a, Gdiplus::ARGB b, int tolerance = 2) {
  for (int shift = 0; shift < 32; shift += 8) {
    int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}
}  // namespace

TEST_F(ToolbarTest, BackgroundIsTheLookNineGridAndPushedDrawsTheDownLook) {
  toolbar->SetItemImage(GridStrip());
  toolbar->SetDropDownImage(Skin(L"img_tb_dropdown"));
  toolbar->SetItemGrid({3, 3, 5, 21});
  toolbar->AddItem(L"", 3, nullptr, L"a", L"");  // 22 x 24, no icon picture: background only
  toolbar->Rebuild();
  Gdiplus::Image* s = surface->Image().get();

  // Corners keep their size: 3 px on the left, 4 px on the right, 3 px top and bottom.
  struct Probe {
    int x, y, column, row;
  };
  const Probe exact[] = {{0, 0, 0, 0},   {2, 2, 0, 0},   {18, 0, 2, 0},  {21, 2, 2, 0},
                         {0, 21, 0, 2},  {2, 23, 0, 2},  {18, 21, 2, 2}, {21, 23, 2, 2},
                         {1, 12, 0, 1},  {20, 12, 2, 1}};
  const Probe middle[] = {{10, 1, 1, 0}, {10, 12, 1, 1}, {10, 22, 1, 2}};
  auto check = [&](int look) {
    for (const Probe& p : exact)
      EXPECT_TRUE(Near(PixelAt(s, p.x, p.y), RegionColor(look, p.column, p.row)))
          << "look " << look << " at " << p.x << "," << p.y << ": " << std::hex
          << PixelAt(s, p.x, p.y);
    for (const Probe& p : middle)
      EXPECT_TRUE(Near(PixelAt(s, p.x, p.y), RegionColor(look, p.column, p.row), 8))
          << "look " << look << " at " << p.x << "," << p.y << ": " << std::hex
          << PixelAt(s, p.x, p.y);
  };
  check(0);

  toolbar->SetItemPushed(0, true);
  toolbar->RepaintItem(0);
  check(2);
  // A hover state under Pushed still draws the down look; without Pushed it draws look 1.
  SendMouse(hwnd(), WM_MOUSEMOVE, WX(10), WY(10));
  check(2);
  toolbar->SetItemPushed(0, false);
  toolbar->RepaintItem(0);
  check(1);
}

TEST_F(ToolbarTest, RepaintItemChangesOnlyThatItemsRectangle) {
  UseGameSkin();
  AddGameItems();
  toolbar->Rebuild();
  container->Refresh();
  const TRect item = EdgeRect(toolbar->Item(2).ItemRect);
  const TRect whole = {0, 0, 400, 24};
  std::vector<Gdiplus::ARGB> before = PixelsOf(surface->Image().get(), whole);
  std::vector<Gdiplus::ARGB> beforeC = PixelsOf(container->Image().get(), {0, 0, 400, 40});

  toolbar->SetItemPushed(2, true);
  toolbar->RepaintItem(2);
  std::vector<Gdiplus::ARGB> after = PixelsOf(surface->Image().get(), whole);
  std::vector<Gdiplus::ARGB> afterC = PixelsOf(container->Image().get(), {0, 0, 400, 40});
  int changedInside = 0, changedOutside = 0, changedOutsideC = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 400; ++x) {
      bool differs = before[y * 400 + x] != after[y * 400 + x];
      if (item.Contains({x, y}))
        changedInside += differs;
      else
        changedOutside += differs;
    }
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 400; ++x)
      if (beforeC[y * 400 + x] != afterC[y * 400 + x] &&
          !item.Contains({x, y - kSurfaceTop}))
        ++changedOutsideC;
  EXPECT_GT(changedInside, 20);
  EXPECT_EQ(changedOutside, 0);
  EXPECT_EQ(changedOutsideC, 0);
}

TEST_F(ToolbarTest, ChevronMenuEntriesMeasureAndDrawInTheSkin) {
  UseGameSkin();
  AddGameItems();
  TPopupMenu& menu = toolbar->RebarMenu();
  menu.Clear();
  auto entry = std::make_unique<TstdMenuItem>();
  entry->Caption = L"登陆其他账号";
  entry->Icon = Skin(L"tb_addaccount");
  entry->MenuKind = L"rebarmenu";
  entry->ItemIndex = 0;
  TstdMenuItem* item = menu.Add(std::move(entry));

  // Height 24; the width keeps its proportion, halves rounding to even.
  struct Size {
    int w, h, wantW;
  };
  for (Size c : {Size{100, 19, 126}, Size{5, 16, 8}, Size{7, 16, 10}, Size{48, 24, 48}}) {
    int w = c.w, h = c.h;
    toolbar->RebarMenuMeasure(item, nullptr, w, h);
    EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h;
    EXPECT_EQ(h, 24);
  }
  TstdMenuItem stranger;  // not an entry of the chevron menu: left alone
  int w = 50, h = 19;
  toolbar->RebarMenuMeasure(&stranger, nullptr, w, h);
  EXPECT_EQ(w, 50);
  EXPECT_EQ(h, 19);

  // Draw the entry into a white 150 x 24 bitmap, plain and selected.
  ScopedGetDC screen(nullptr);
  ScopedMemDC dc(screen);
  ScopedGdiObj<HBITMAP> bmp(CreateCompatibleBitmap(screen, 150, 24));
  ScopedSelectObject select(dc, bmp);
  const RECT r = {0, 0, 150, 24};
  auto countNonWhite = [&](int left, int right) {
    int n = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = left; x < right; ++x) n += GetPixel(dc, x, y) != RGB(255, 255, 255);
    return n;
  };
  toolbar->RebarMenuDraw(item, dc, r, false);
  EXPECT_EQ(GetPixel(dc, 145, 12), RGB(255, 255, 255));
  EXPECT_GT(countNonWhite(3, 19), 20);    // the icon
  EXPECT_GT(countNonWhite(22, 120), 30);  // the caption
  EXPECT_EQ(countNonWhite(125, 150), 0);

  toolbar->RebarMenuDraw(item, dc, r, true);
  COLORREF highlight = GetPixel(dc, 140, 12);
  EXPECT_NE(highlight, RGB(255, 255, 255));
  EXPECT_GT(GetBValue(highlight), GetRValue(highlight));  // the skin's blue hover look
  EXPECT_EQ(GetPixel(dc, 1, 12), RGB(255, 255, 255));     // inset from the entry's edges
  EXPECT_GT(countNonWhite(22, 120), 30);                  // the caption is still there
}
