// The toolbar, the tab bar and the tips at the display scaling the suite runs at (120, 144 and
// 192 DPI, suites Dpi*): each on a container set to that DPI with the skin's pictures for it, as
// the game window gives them. Places and hit tests are the 96-DPI ones scaled; a bar laid out at
// 96 DPI and then switched to the new DPI shows exactly what a bar made there shows; at 144 DPI the
// pictures match the recorded ones (LAUNCHER_RECORD_GOLDEN=1 records them).
#include <gtest/gtest.h>

#include "UITestHost.h"
#include "browser/stdBrowser.h"
#include "core/Dpi.h"
#include "platform/ScopedWin.h"
#include "platform/ScriptedWebEngine.h"
#include "tests/win/GoldenPicture.h"
#include "tests/win/TestSupport.h"
#include "ui/SkinScaled.h"
#include "ui/stdUIFont.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUIToolbar.h"
#include "ui/stdUItooltip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using testsupport::MatchesGolden;
using testsupport::PictureOf;
using testsupport::TPicture;
using testsupport::TestDpi;

namespace {

int32_t S(int32_t v) { return DpiScale(v, TestDpi()); }

// ---- Pictures -----------------------------------------------------------------------------------

size_t Differing(const TPicture& a, const TPicture& b) {
  if (a.Width != b.Width || a.Height != b.Height) return a.Pixels.size() + b.Pixels.size() + 1;
  size_t n = 0;
  for (size_t i = 0; i < a.Pixels.size(); ++i) n += a.Pixels[i] != b.Pixels[i];
  return n;
}

// At 144 DPI: the recorded picture `name`-144 (or records it). At the other DPIs nothing is
// compared: their pictures are made from the 200 % set and only their geometry is checked.
::testing::AssertionResult MatchesGoldenAt144(const TPicture& shown, const std::wstring& name) {
  if (TestDpi() != 144) return ::testing::AssertionSuccess();
  return MatchesGolden(shown, name + L"-144");
}

TGPImage SkinAt(const wchar_t* name, uint32_t dpi) { return LoadSkinImageForDpi(name, dpi); }

// ---- The host -----------------------------------------------------------------------------------

constexpr int kHostLeft = 40, kHostTop = 40;

// A borderless, topmost window wide enough for the bars at 200 %, made and shown once per process
// (hiding a window costs seconds under Wine without a window manager).
class TBarsHost : public TForm {
 public:
  TBarsHost() : TForm(L"TDpiBarsHost") {}

 protected:
  void CreateParams(TCreateParams& p) override {
    TForm::CreateParams(p);
    p.Style = WS_POPUP | WS_CLIPCHILDREN;
    p.ExStyle |= WS_EX_TOPMOST;
    p.X = kHostLeft;
    p.Y = kHostTop;
    p.Width = DpiScale(1100, TestDpi());
    p.Height = DpiScale(160, TestDpi());
  }
};

TBarsHost* BarsHost() {
  static TBarsHost* host = [] {
    auto* h = new TBarsHost();
    h->Create();
    h->Show();
    PumpFor(20);
    return h;
  }();
  return host;
}

// ---- The toolbar ----------------------------------------------------------------------------------

// Two toolbar surfaces in one container: A at (0, 2) and B at (0, 52), 96-DPI units scaled.
class DpiToolbar : public testing::Test {
 protected:
  void SetUp() override {
    host = BarsHost();
    container = std::make_unique<TstdUIContainer>(host);
    container->SetName(L"UIcontainer");
    container->SetDpi(TestDpi());
    container->SetBackColor(0xFFF3F6FA);  // the band's light colour under the toolbar
    container->Attach(host->Handle(), {0, 0, S(500), S(100)});
    ASSERT_TRUE(container->AddGraphics(&surface, L"GraphicsToolBar1", 0, S(2), S(400), S(24),
                                       false));
    toolbar = std::make_unique<TstdUIToolbar>(host);
    toolbar->AttachGraphics(surface, container.get());
  }
  void TearDown() override {
    other.reset();
    toolbar.reset();
    container.reset();
    SetMessageTimeSource(nullptr);
    SetCursorPos(1, 1);
    PumpFor(5);
  }

  static void UseSkin(TstdUIToolbar& t, uint32_t dpi) {
    t.SetItemImage(SkinAt(L"img_tb_item", dpi));
    t.SetDropDownImage(SkinAt(L"img_tb_dropdown", dpi));
    t.SetArrowImage(SkinAt(L"img_tb_arrow", dpi));
    t.SetItemGrid({3, 3, 5, 21});  // SkinToolbarGridRect, in 96-DPI units as the form passes it
  }
  // The game window's items; without the first (the captioned one) every size is the toolbar's.
  static void AddItems(TstdUIToolbar& t, uint32_t dpi, bool caption) {
    if (caption)
      t.AddItem(L"登陆其他账号", 7, SkinAt(L"tb_addaccount", dpi), L"tb_addaccount",
                L"登陆其他账号");
    t.AddItem(L"", 3, SkinAt(L"tb_fullscreen", dpi), L"tb_fullscreen", L"全屏切换");
    t.AddItem(L"", 3, SkinAt(L"tb_voiceopen", dpi), L"tb_voice", L"游戏静音");
    t.AddItem(L"", 3, SkinAt(L"tb_minimize", dpi), L"tb_minimize", L"隐藏至托盘图标");
    t.AddItem(L"", 11, SkinAt(L"tb_tool", dpi), L"tb_tool", L"常用工具");
  }
  // As the game window does: lay out, take the width every item needs, lay out again.
  void Build(TstdUIToolbar& t, TstdUIGraphics* s) {
    t.Rebuild();
    s->SetWidth(t.Params().ItemsWidth);
    t.Rebuild();
    container->Refresh();
  }
  // What the container shows of surface A.
  TPicture Shown() {
    return PictureOf(container->Image().get(),
                     {0, S(2), surface->Width(), S(2) + surface->Height()});
  }
  // Window point of a 96-DPI surface point of A.
  void Mouse(UINT msg, int x96, int y96, WPARAM keys = 0) {
    SendMouse(hwnd(), msg, S(x96), S(2) + S(y96), keys);
  }
  HWND hwnd() const { return host->Handle(); }

  TBarsHost* host = nullptr;  // not owned
  std::unique_ptr<TstdUIContainer> container;
  TstdUIGraphics* surface = nullptr;  // owned by the container
  std::unique_ptr<TstdUIToolbar> toolbar;
  std::unique_ptr<TstdUIToolbar> other;
};

TEST_F(DpiToolbar, ItemRectanglesAreTheScaledOnesAndTouch) {
  UseSkin(*toolbar, TestDpi());
  AddItems(*toolbar, TestDpi(), false);
  Build(*toolbar, surface);
  // At 96 DPI: 22-pixel items at 0, 22, 44, the drop-down item 30 wide at 66, its drop-down part
  // the 11 px after the icon's 19.
  const int h = S(24);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TSizeRect r = toolbar->Item(i).ItemRect;
    EXPECT_EQ(r.X, S(22 * i));
    EXPECT_EQ(r.X + r.Width, S(22 * (i + 1)));
    EXPECT_EQ(r.Height, h);
    const TSizeRect icon = toolbar->Item(i).IconRect;
    EXPECT_EQ(icon.X, S(22 * i + 3));
    EXPECT_EQ(icon.Width, S(16));
    EXPECT_EQ(icon.Height, S(16));
    EXPECT_EQ(icon.Y, (h - S(16) + 1) / 2);
  }
  const TstdToolBarItem tool = toolbar->Item(3);
  EXPECT_EQ(tool.ItemRect.X, S(66));
  EXPECT_EQ(tool.DropDownRect.X, S(66 + 19));
  // The drop-down part is one look of its picture (11 px at 96 DPI, scaled with the picture).
  EXPECT_EQ(tool.DropDownRect.Width, S(11));
  EXPECT_EQ(tool.DropDownRect.Height, h);
  EXPECT_EQ(tool.ItemRect.X + tool.ItemRect.Width, S(66 + 19) + S(11));
  EXPECT_LE(std::abs(tool.ItemRect.X + tool.ItemRect.Width - S(96)), 1);
  EXPECT_EQ(toolbar->Params().ItemsWidth, tool.ItemRect.X + tool.ItemRect.Width);
  // In window coordinates, edge to edge.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(toolbar->GetItemRect(i - 1).Right, toolbar->GetItemRect(i).Left);
  EXPECT_EQ(toolbar->GetItemRect(0).Top, S(2));
  EXPECT_EQ(toolbar->GetItemRect(0).Bottom, S(2) + h);

  // With the caption first, its width is the measured one in the scaled font; everything after
  // it keeps its scaled width and touches.
  other = std::make_unique<TstdUIToolbar>(host);
  TstdUIGraphics* second = nullptr;
  ASSERT_TRUE(container->AddGraphics(&second, L"second", 0, S(52), S(400), S(24), false));
  other->AttachGraphics(second, container.get());
  UseSkin(*other, TestDpi());
  AddItems(*other, TestDpi(), true);
  Build(*other, second);
  const TstdToolBarItem first = other->Item(0);
  EXPECT_EQ(first.IconRect.X, S(3));
  EXPECT_FLOAT_EQ(first.TextRect.X, static_cast<float>(S(19)));
  EXPECT_GT(first.TextRect.Width, S(60));  // six characters of an 18 px font at 144 DPI
  // The caption's pixels shift the scaled edges that follow: item i (22 px each at 96 DPI) ends
  // at DpiScale(22 (i + 1)) plus them.
  const int32_t shift = first.ItemRect.Width - S(22);
  for (int i = 1; i < 4; ++i) {
    const TSizeRect r = other->Item(i).ItemRect;
    EXPECT_EQ(r.X, other->Item(i - 1).ItemRect.X + other->Item(i - 1).ItemRect.Width) << i;
    EXPECT_EQ(r.X + r.Width, S(22 * (i + 1)) + shift) << i;
  }
  EXPECT_EQ(other->Item(4).DropDownRect.X, S(88 + 19) + shift);
  // The caption font is the 12 px one scaled.
  ASSERT_TRUE(other->Params().CaptionFont);
  EXPECT_FLOAT_EQ(other->Params().CaptionFont->GetSize(), static_cast<float>(S(12)));
  EXPECT_EQ(other->Params().FontSize, 12);
}

TEST_F(DpiToolbar, ScaledPointsHitWhatThe96DpiPointsHit) {
  UseSkin(*toolbar, TestDpi());
  AddItems(*toolbar, TestDpi(), false);
  Build(*toolbar, surface);
  std::vector<std::string> log;
  toolbar->OnItemClick = [&](TstdUIToolbar*, int32_t i) { log.push_back("item " + std::to_string(i)); };
  toolbar->OnDropDownClick = [&](TstdUIToolbar*, int32_t i) {
    log.push_back("dropdown " + std::to_string(i));
  };
  toolbar->OnBackClick = [&](TstdUIToolbar*) { log.push_back("back"); };
  struct {
    int x, y;  // a 96-DPI surface point, at least a pixel and a half from every edge
    int code;
    const char* click;
  } cases[] = {
      {11, 12, 0, "item 0"},      {2, 2, 0, "item 0"},        {20, 22, 0, "item 0"},
      {24, 12, 1, "item 1"},      {55, 5, 2, "item 2"},       {75, 12, 3, "item 3"},
      {90, 12, 3, "dropdown 3"},  {94, 20, 3, "dropdown 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    log.clear();
    Mouse(WM_MOUSEMOVE, c.x, c.y);
    EXPECT_EQ(toolbar->HoverIndex(), c.code);
    Mouse(WM_LBUTTONDOWN, c.x, c.y, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, c.x, c.y);
    EXPECT_EQ(log, std::vector<std::string>{c.click});
  }
  // Beyond the last item the surface ends (it is as wide as the items): a point on its last
  // column is the drop-down part's right edge, which still belongs to it.
  Mouse(WM_MOUSEMOVE, 0, 0);
  SendMouse(hwnd(), WM_MOUSEMOVE, surface->Width() - 1, S(2) + S(12));
  EXPECT_EQ(toolbar->HoverIndex(), 3);
}

TEST_F(DpiToolbar, ChevronAndArrowScale) {
  UseSkin(*toolbar, TestDpi());
  AddItems(*toolbar, TestDpi(), false);
  Build(*toolbar, surface);
  const int32_t all = toolbar->Params().ItemsWidth;
  const TSizeRect last = toolbar->Item(3).ItemRect;
  surface->SetWidth(all - 1);
  toolbar->Rebuild();
  EXPECT_EQ(toolbar->Params().FirstHiddenIndex, 3);
  const TstdToolBarItem rebar = toolbar->RebarItem();
  EXPECT_EQ(rebar.ItemRect.X, last.X);
  EXPECT_EQ(rebar.ItemRect.Width, S(17));
  EXPECT_EQ(rebar.ItemRect.Height, S(24));
  EXPECT_EQ(rebar.IconRect.Width, S(16));  // the arrow picture for this DPI
  EXPECT_EQ(rebar.IconRect.X, last.X + (S(17) - S(16) + 1) / 2);
  EXPECT_EQ(rebar.IconRect.Y, (S(24) - S(16) + 1) / 2);
  SendMouse(hwnd(), WM_MOUSEMOVE, last.X + S(17) - 1, S(2) + S(12));
  EXPECT_EQ(toolbar->HoverIndex(), kHitRebar);
  SendMouse(hwnd(), WM_MOUSEMOVE, last.X - 2, S(2) + S(12));
  EXPECT_EQ(toolbar->HoverIndex(), 2);
}

TEST_F(DpiToolbar, NormalAndHoveredLooksAsRecorded) {
  UseSkin(*toolbar, TestDpi());
  AddItems(*toolbar, TestDpi(), true);
  Build(*toolbar, surface);
  const TPicture normal = Shown();
  EXPECT_TRUE(MatchesGoldenAt144(normal, L"toolbar-normal"));

  // The mouse over the full-screen item: only that item changes, to its hover look.
  const TSizeRect item = toolbar->Item(1).ItemRect;
  SendMouse(hwnd(), WM_MOUSEMOVE, item.X + item.Width / 2, S(2) + S(12));
  ASSERT_EQ(toolbar->HoverIndex(), 1);
  const TPicture hovered = Shown();
  EXPECT_TRUE(MatchesGoldenAt144(hovered, L"toolbar-hover"));
  size_t inside = 0, outside = 0;
  for (int y = 0; y < normal.Height; ++y)
    for (int x = 0; x < normal.Width; ++x) {
      const size_t i = static_cast<size_t>(y) * normal.Width + x;
      const bool in = x >= item.X && x < item.X + item.Width;
      (in ? inside : outside) += normal.Pixels[i] != hovered.Pixels[i];
    }
  EXPECT_GT(inside, static_cast<size_t>(S(16)));
  EXPECT_EQ(outside, 0u);
  // The hover look's nine-grid keeps its corners: the top-left corner pixel is the look's own.
  Gdiplus::Image* strip = toolbar->Params().ItemImage.get();
  const int lookW = static_cast<int>(strip->GetWidth()) / 4;
  const Gdiplus::ARGB corner = PixelAt(strip, lookW, 0);
  if ((corner >> 24) == 0xFF) {
    EXPECT_EQ(hovered.Pixels[item.X], corner);
  }
}

TEST_F(DpiToolbar, LaidOutAt96ThenSwitchedShowsWhatAToolbarMadeThereShows) {
  // Toolbar A begins at 96 DPI with the 100 % pictures on a 96-DPI surface.
  container->SetDpi(96);
  surface->Move(0, 2, 400, 24, false);
  UseSkin(*toolbar, 96);
  AddItems(*toolbar, 96, true);
  Build(*toolbar, surface);
  EXPECT_EQ(toolbar->Item(1).ItemRect.Width, 22);

  // The window moves to a monitor of the test's DPI: the form sets the container's DPI, gives the
  // pictures for it, places the surface and rebuilds.
  container->SetDpi(TestDpi());
  surface->Move(0, S(2), S(400), S(24), false);
  UseSkin(*toolbar, TestDpi());
  const wchar_t* icons[] = {L"tb_addaccount", L"tb_fullscreen", L"tb_voiceopen", L"tb_minimize",
                            L"tb_tool"};
  for (int i = 0; i < 5; ++i) toolbar->SetItemIcon(i, SkinAt(icons[i], TestDpi()));
  Build(*toolbar, surface);

  // Toolbar B is made at that DPI from the start.
  other = std::make_unique<TstdUIToolbar>(host);
  TstdUIGraphics* second = nullptr;
  ASSERT_TRUE(container->AddGraphics(&second, L"second", 0, S(52), S(400), S(24), false));
  other->AttachGraphics(second, container.get());
  UseSkin(*other, TestDpi());
  AddItems(*other, TestDpi(), true);
  Build(*other, second);

  ASSERT_EQ(surface->Width(), second->Width());
  for (int i = 0; i < 5; ++i) {
    const TSizeRect a = toolbar->Item(i).ItemRect, b = other->Item(i).ItemRect;
    EXPECT_TRUE(a.X == b.X && a.Width == b.Width && a.Height == b.Height) << i;
  }
  const TRect all{0, 0, surface->Width(), surface->Height()};
  EXPECT_EQ(Differing(PictureOf(surface->Image().get(), all), PictureOf(second->Image().get(), all)),
            0u);
}

TEST_F(DpiToolbar, TipIsDrawnForTheToolbarsDpi) {
  DrivenClock clock;
  UseSkin(*toolbar, TestDpi());
  AddItems(*toolbar, TestDpi(), false);
  Build(*toolbar, surface);
  // The font of the tip the toolbar shows, with its container at `dpi`.
  auto tipFontHeight = [&](uint32_t dpi) {
    container->SetDpi(dpi);
    CursorTo(hwnd(), S(11), S(2) + S(12));
    Mouse(WM_MOUSEMOVE, 33, 12);  // onto another item: the hover starts anew
    Mouse(WM_MOUSEMOVE, 11, 12);
    clock.now += 600;
    toolbar->TipTimerTick();
    PumpFor(20);
    LONG height = 0;
    if (toolbar->Tip().IsShowing()) {
      auto font = reinterpret_cast<HFONT>(SendMessageW(toolbar->Tip().TipWindow(), WM_GETFONT, 0, 0));
      LOGFONTW lf = {};
      if (font && GetObjectW(font, sizeof(lf), &lf)) height = std::abs(lf.lfHeight);
    }
    Mouse(WM_MOUSEMOVE, 33, 12);  // hides it
    PumpFor(10);
    return height;
  };
  const LONG own = tipFontHeight(TestDpi());
  LOGFONTW system = {};
  ASSERT_TRUE(SystemLogFontForDpi(TSystemFont::Status, TestDpi(), system));
  EXPECT_EQ(own, std::abs(system.lfHeight));
  // A container at another DPI than the system's (a window on another monitor) gets its own size.
  const uint32_t otherDpi = TestDpi() == 192 ? 96 : 192;
  const LONG there = tipFontHeight(otherDpi);
  ASSERT_GT(own, 0);
  if (otherDpi > TestDpi())
    EXPECT_GT(there, own);
  else
    EXPECT_LT(there, own);
  container->SetDpi(TestDpi());
}

TEST_F(DpiToolbar, ChevronMenuEntriesAreMeasuredAndDrawnAtTheScale) {
  UseSkin(*toolbar, TestDpi());
  AddItems(*toolbar, TestDpi(), true);
  TPopupMenu& menu = toolbar->RebarMenu();
  menu.Clear();
  auto entry = std::make_unique<TstdMenuItem>();
  entry->Caption = L"登陆其他账号";
  entry->Icon = SkinAt(L"tb_addaccount", TestDpi());
  entry->MenuKind = L"rebarmenu";
  entry->ItemIndex = 0;
  TstdMenuItem* item = menu.Add(std::move(entry));
  // The entry is 24 px high at 96 DPI, scaled; the width keeps its proportion.
  int w = 100, h = 20;
  toolbar->RebarMenuMeasure(item, nullptr, w, h);
  EXPECT_EQ(h, S(24));
  EXPECT_EQ(w, static_cast<int>(std::nearbyint(100.0 * S(24) / 20)));

  // Drawn into a white entry of S(150) x S(24): the icon in its scaled column (S(3) .. S(19)),
  // the caption from S(22), nothing in the icon column's left margin.
  const int W = S(150), H = S(24);
  ScopedGetDC screen(nullptr);
  ScopedMemDC dc(screen);
  ScopedGdiObj<HBITMAP> bmp(CreateCompatibleBitmap(screen, W, H));
  ScopedSelectObject select(dc, bmp);
  const RECT r = {0, 0, W, H};
  auto nonWhite = [&](int left, int right, int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += GetPixel(dc, x, y) != RGB(255, 255, 255);
    return n;
  };
  toolbar->RebarMenuDraw(item, dc, r, false);
  const int iconTop = (H - S(16) + 1) / 2;
  EXPECT_EQ(nonWhite(0, S(3), 0, H), 0);
  EXPECT_EQ(nonWhite(S(3), S(19), 0, iconTop), 0);  // above the scaled icon
  EXPECT_GT(nonWhite(S(3), S(19), iconTop, iconTop + S(16)), S(16) * S(16) / 8);
  EXPECT_EQ(nonWhite(S(19), S(22), 0, H), 0);
  EXPECT_GT(nonWhite(S(22), W, 0, H), S(30));
  // The caption's font is the icon-title font for this DPI: as high as that font's letters.
  int top = H, bottom = 0;
  for (int y = 0; y < H; ++y)
    if (nonWhite(S(22), W, y, y + 1)) {
      top = std::min(top, y);
      bottom = std::max(bottom, y + 1);
    }
  LOGFONTW lf = {};
  ASSERT_TRUE(SystemLogFontForDpi(TSystemFont::IconTitle, TestDpi(), lf));
  EXPECT_GE(bottom - top, std::abs(lf.lfHeight) * 2 / 3);
}

// ---- The tab bar ----------------------------------------------------------------------------------

class DpiTabBar : public testing::Test {
 protected:
  void SetUp() override {
    host = BarsHost();
    container = std::make_unique<TstdUIContainer>(host);
    container->SetDpi(TestDpi());
    container->SetBackColor(0xFFF3F6FA);
    container->Attach(host->Handle(), {0, 0, S(1100), S(100)});
    tabs = MakeBar(TestDpi(), 0, &surface);
  }
  void TearDown() override {
    others.clear();
    tabs.reset();
    container.reset();
    SetCursorPos(1, 1);
    PumpFor(5);
  }

  static void UseSkin(TstdBrowser& t, uint32_t dpi) {
    t.Params.TabImage = SkinAt(L"img_tab_item", dpi);
    t.Params.CloseImage = SkinAt(L"img_tab_close", dpi);
    t.Params.ProcessImage = SkinAt(L"img_tab_process", dpi);
    t.Params.DefaultIconImage = SkinAt(L"img_tab_icon_default", dpi);
  }
  // A bar on a surface at (10, top) 96-DPI units (1000 x 32) scaled for dpi, with the skin for
  // dpi and two tabs: the first active, the second loading.
  std::unique_ptr<TstdBrowser> MakeBar(uint32_t dpi, int top, TstdUIGraphics** s) {
    auto bar = std::make_unique<TstdBrowser>(host);
    container->AddGraphics(s, L"BrowserGraphics", DpiScale(10, dpi), DpiScale(top, dpi),
                           DpiScale(1000, dpi), DpiScale(32, dpi), false);
    bar->BindSurface(*s, container.get());
    UseSkin(*bar, dpi);
    bar->SetPageBounds(0, DpiScale(140, dpi), 200, 10);
    bar->AddPage(L"http://127.0.0.1:9/game0", true);
    bar->AddPage(L"http://127.0.0.1:9/game1", false);
    bar->GetPage(0)->Title = L"账号：剑影流云";
    bar->GetPage(0)->Loading = false;
    bar->GetPage(1)->Title = L"正在进入游戏…";
    bar->GetPage(1)->Loading = true;
    bar->GetPage(1)->AnimFrame = 6;
    bar->RefreshTabBar();
    return bar;
  }
  TPicture Shown() {
    return PictureOf(container->Image().get(),
                     {S(10), 0, S(10) + tabs->TabBarContentRight(), S(32)});
  }
  // Window point of a 96-DPI point of the bar.
  void Mouse(UINT msg, int x96, int y96, WPARAM keys = 0) {
    SendMouse(host->Handle(), msg, S(10) + S(x96), S(y96), keys);
  }

  ScopedScriptedWebEngines scripted;
  TBarsHost* host = nullptr;  // not owned
  std::unique_ptr<TstdUIContainer> container;
  TstdUIGraphics* surface = nullptr;  // owned by the container
  std::unique_ptr<TstdBrowser> tabs;
  std::vector<std::unique_ptr<TstdBrowser>> others;
};

TEST_F(DpiTabBar, TabsAndTheirPartsSitAtTheScaledPlaces) {
  const int tab = S(230), h = S(32), close = S(16);
  EXPECT_EQ(tabs->TabsWidth, 2 * tab);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TStdEmBrowser* page = tabs->GetPage(i);
    EXPECT_EQ(page->TabRect.X, i * tab);
    EXPECT_EQ(page->TabRect.Width, tab);
    EXPECT_EQ(page->TabRect.Height, h);
    EXPECT_EQ(page->CloseRect.X, i * tab + tab - S(12) - close);
    EXPECT_EQ(page->CloseRect.Y, (h - close + 1) / 2);
    EXPECT_EQ(page->CloseRect.Width, close);
    EXPECT_EQ(page->IconRect.Width, S(16));
    EXPECT_EQ(page->IconRect.Y, (h - S(16) + 1) / 2);
    // At 96 DPI the icon is 10 px into the tab (R(8 x 230 / 191)); scaled it rounds once.
    EXPECT_LE(std::abs(page->IconRect.X - i * tab - S(10)), 1);
    EXPECT_EQ(page->TitleRect.X, page->IconRect.X + S(16));
    EXPECT_EQ(page->TitleRect.X + page->TitleRect.Width, page->CloseRect.X);
  }
  // The titles are written in the 12 px font scaled.
  ASSERT_TRUE(tabs->ActiveFont.Font && tabs->InactiveFont.Font);
  EXPECT_FLOAT_EQ(tabs->ActiveFont.Font->GetSize(), static_cast<float>(S(12)));
  EXPECT_FLOAT_EQ(tabs->InactiveFont.Font->GetSize(), static_cast<float>(S(12)));
  EXPECT_EQ(tabs->ActiveFont.FontSize, 12);
}

TEST_F(DpiTabBar, ScaledPointsHitWhatThe96DpiPointsHit) {
  std::vector<std::string> log;
  tabs->OnTabItemClick = [&](TstdBrowser*, int i) { log.push_back("tab " + std::to_string(i)); };
  tabs->OnTabCloseButtonClick = [&](TstdBrowser*, int i) {
    log.push_back("close " + std::to_string(i));
  };
  tabs->OnTabBarClick = [&](TstdBrowser*) { log.push_back("bar"); };
  struct {
    int x, y;  // 96-DPI bar points, at least a pixel and a half from every edge
    const char* click;
  } cases[] = {
      {5, 5, "tab 0"},      {120, 30, "tab 0"},   {225, 10, "tab 0"},  {210, 16, "close 0"},
      {204, 10, "close 0"}, {201, 10, "tab 0"},   {235, 10, "tab 1"},  {440, 16, "close 1"},
      {463, 10, "bar"},     {700, 16, "bar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    log.clear();
    Mouse(WM_MOUSEMOVE, c.x, c.y);
    Mouse(WM_LBUTTONDOWN, c.x, c.y, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, c.x, c.y);
    EXPECT_EQ(log, std::vector<std::string>{c.click});
  }
}

TEST_F(DpiTabBar, TwoTabsOneActiveOneLoadingAsRecorded) {
  const TPicture shown = Shown();
  EXPECT_EQ(shown.Width, 2 * S(230));
  EXPECT_EQ(shown.Height, S(32));
  EXPECT_TRUE(MatchesGoldenAt144(shown, L"tabbar-two-tabs"));
  // The loading tab's icon area shows frame 6 of the loading picture: the area differs between
  // frames, and a frame drawn at its own size is a plain copy.
  const TStdEmBrowser* loading = tabs->GetPage(1);
  const TRect icon{S(10) + loading->IconRect.X, loading->IconRect.Y,
                   S(10) + loading->IconRect.X + loading->IconRect.Width,
                   loading->IconRect.Y + loading->IconRect.Height};
  const TPicture frame6 = PictureOf(container->Image().get(), icon);
  tabs->GetPage(1)->AnimFrame = 7;
  tabs->RedrawTab(1);
  EXPECT_NE(Differing(frame6, PictureOf(container->Image().get(), icon)), 0u);
  EXPECT_EQ(static_cast<int>(tabs->Params.ProcessImage->GetWidth()), 16 * loading->IconRect.Width);
}

TEST_F(DpiTabBar, LaidOutAt96ThenSwitchedShowsWhatABarMadeThereShows) {
  // Bar A is made at 96 DPI with the 100 % pictures, below the fixture's bar.
  container->SetDpi(96);
  TstdUIGraphics* a = nullptr;
  others.push_back(MakeBar(96, 70, &a));
  TstdBrowser& bar = *others.back();
  EXPECT_EQ(bar.GetPage(1)->TabRect.X, 230);

  // The window moves to a monitor of the test's DPI.
  container->SetDpi(TestDpi());
  a->Move(S(10), S(40), S(1000), S(32), false);
  a->ResetGraphics();
  const TGPImage oldIcon = bar.Params.DefaultIconImage;
  ASSERT_EQ(bar.GetPage(0)->Icon, oldIcon);
  UseSkin(bar, TestDpi());
  bar.RefreshTabBar();
  // The tabs that showed the default icon show the new default icon.
  EXPECT_EQ(bar.GetPage(0)->Icon, bar.Params.DefaultIconImage);

  // The fixture's bar was made at the test's DPI from the start.
  tabs->RefreshTabBar();
  const TRect all{0, 0, surface->Width(), surface->Height()};
  ASSERT_EQ(a->Width(), surface->Width());
  ASSERT_EQ(a->Height(), surface->Height());
  EXPECT_EQ(Differing(PictureOf(a->Image().get(), all), PictureOf(surface->Image().get(), all)),
            0u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(bar.GetPage(i)->TabRect.X, tabs->GetPage(i)->TabRect.X);
    EXPECT_EQ(bar.GetPage(i)->TitleRect.Width, tabs->GetPage(i)->TitleRect.Width);
  }
  EXPECT_FLOAT_EQ(bar.ActiveFont.Font->GetSize(), static_cast<float>(S(12)));
}

// ---- The tips -----------------------------------------------------------------------------------

TEST(DpiTooltip, ShowsAtTheScaledOffsetWithTheFontAndPaddingOfItsDpi) {
  // The same text at 96 DPI and at the test's DPI.
  auto showAt = [](TstdUItooltip& tip, uint32_t dpi) {
    EXPECT_TRUE(CreateElementTip(tip, L"隐藏至托盘图标", dpi));
    SetCursorPos(300, 300);
    tip.Activate(true);
    PumpFor(30);
    RECT r{};
    GetWindowRect(tip.TipWindow(), &r);
    return r;
  };
  TstdUItooltip plain, scaled;
  const RECT r96 = showAt(plain, 96);
  plain.Activate(false);
  const RECT r = showAt(scaled, TestDpi());
  EXPECT_TRUE(scaled.IsShowing());
  // Below and right of the cursor by the offsets scaled (the control puts its border a pixel
  // before the point it is given, at every DPI).
  EXPECT_EQ(r.left - r96.left, S(2) - 2);
  EXPECT_EQ(r.top - r96.top, S(20) - 20);
  // Text and padding grow with the scale (the glyphs' own rounding allows a few pixels).
  const int w96 = r96.right - r96.left, h96 = r96.bottom - r96.top;
  EXPECT_NEAR(r.right - r.left, S(w96), S(4));
  EXPECT_NEAR(r.bottom - r.top, S(h96), S(3));
  scaled.Activate(false);
}

}  // namespace
