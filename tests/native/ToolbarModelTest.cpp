// The toolbar's layout arithmetic, hit codes and mouse state machine, driven by tables.
#include <gtest/gtest.h>

#include "ui/stdUIToolbarModel.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t WM_MOUSEMOVE_ = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN_ = 0x0201, WM_LBUTTONUP_ = 0x0202, WM_LBUTTONDBLCLK_ = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN_ = 0x0204, WM_RBUTTONUP_ = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN_ = 0x0207, WM_MBUTTONUP_ = 0x0208;
constexpr uint32_t MK_L = 0x0001, MK_R = 0x0002, MK_M = 0x0010;

// The game window's skin: 44x24 drop-down strip, 16x16 arrow, toolbar height 24.
TToolbarLayoutInput SkinInput(int32_t surfaceWidth, float captionWidth = 72.4f) {
  TToolbarLayoutInput in;
  in.Height = 24;
  in.SurfaceWidth = surfaceWidth;
  in.DropDownWidth = 44;
  in.DropDownHeight = 24;
  in.HasArrow = true;
  in.ArrowWidth = 16;
  in.ArrowHeight = 16;
  in.MeasureCaption = [captionWidth](const std::wstring& s) {
    return s.empty() ? TSizeF{} : TSizeF{captionWidth, 14.6f};
  };
  return in;
}

// The model with the two layout results the toolbar keeps in its Params.
struct TTestToolbar : TToolbarModel {
  int32_t FirstHiddenIndex = 0;
  int32_t ItemsWidth = 0;
  void Layout(const TToolbarLayoutInput& in) {
    TToolbarModel::Layout(in, FirstHiddenIndex, ItemsWidth);
  }
};

// The five items of the game window, in their order.
TTestToolbar GameToolbar() {
  TTestToolbar m;
  m.AddItem(L"登陆其他账号", 7, nullptr, L"tb_addaccount", L"登陆其他账号");
  m.AddItem(L"", 3, nullptr, L"tb_fullscreen", L"全屏切换");
  m.AddItem(L"", 3, nullptr, L"tb_voice", L"游戏静音");
  m.AddItem(L"", 3, nullptr, L"tb_minimize", L"隐藏至托盘图标");
  m.AddItem(L"", 11, nullptr, L"tb_tool", L"常用工具");
  return m;
}

void ExpectRect(const TSizeRect& r, int32_t x, int32_t y, int32_t w, int32_t h) {
  EXPECT_EQ(r.X, x);
  EXPECT_EQ(r.Y, y);
  EXPECT_EQ(r.Width, w);
  EXPECT_EQ(r.Height, h);
}

}  // namespace

TEST(ToolbarLayout, ItemWidthsWithTheGameWindowSkin) {
  TTestToolbar m = GameToolbar();
  m.Layout(SkinInput(1000));
  // Style 7: 19 + caption rounded (72.4 -> 72) + 3.
  ExpectRect(m.Items[0].ItemRect, 0, 0, 94, 24);
  ExpectRect(m.Items[0].IconRect, 3, 4, 16, 16);
  EXPECT_FLOAT_EQ(m.Items[0].TextRect.X, 19.0f);
  EXPECT_FLOAT_EQ(m.Items[0].TextRect.Y, (24 - 14.6f) / 2);
  EXPECT_FLOAT_EQ(m.Items[0].TextRect.Width, 72.4f);
  // Style 3: 22 wide, icon at X + 3.
  for (int i = 1; i <= 3; ++i) {
    ExpectRect(m.Items[i].ItemRect, 94 + 22 * (i - 1), 0, 22, 24);
    ExpectRect(m.Items[i].IconRect, 94 + 22 * (i - 1) + 3, 4, 16, 16);
    ExpectRect(m.Items[i].DropDownRect, 0, 0, 0, 0);  // no drop-down part: left untouched
  }
  // Style 11: 30 wide, drop-down part 11 wide at X + 19.
  ExpectRect(m.Items[4].ItemRect, 160, 0, 30, 24);
  ExpectRect(m.Items[4].DropDownRect, 179, 0, 11, 24);
  EXPECT_EQ(m.ItemsWidth, 190);
  ExpectRect(m.RebarItem.ItemRect, 0, 0, 0, 0);
}

TEST(ToolbarLayout, CaptionWidthRoundsHalfUpAndSpacingFollowsEveryItem) {
  TTestToolbar m = GameToolbar();
  m.Layout(SkinInput(1000, 72.5f));
  EXPECT_EQ(m.Items[0].ItemRect.Width, 19 + 73 + 3);
  TToolbarLayoutInput in = SkinInput(1000, 72.5f);
  in.ItemSpacing = 4;
  m.Layout(in);
  EXPECT_EQ(m.Items[1].ItemRect.X, 95 + 4);
  EXPECT_EQ(m.Items[4].ItemRect.X, 95 + 4 + 3 * 26);
  EXPECT_EQ(m.ItemsWidth, 95 + 4 + 3 * 26 + 30 + 4);
}

TEST(ToolbarLayout, StyleFlagsDecideWhichRectanglesAreWritten) {
  TTestToolbar m;
  m.AddItem(L"abc", 4 | 8, nullptr, L"nobg", L"");  // no background: no ItemRect
  m.AddItem(L"", 1, nullptr, L"bgonly", L"");      // background only: 3 px wide
  m.Layout(SkinInput(1000, 20.0f));
  ExpectRect(m.Items[0].ItemRect, 0, 0, 0, 0);
  ExpectRect(m.Items[0].IconRect, 0, 0, 0, 0);
  ExpectRect(m.Items[0].DropDownRect, 20, 0, 11, 24);
  ExpectRect(m.Items[1].ItemRect, 31, 0, 3, 24);
  EXPECT_EQ(m.ItemsWidth, 34);
}

TEST(ToolbarLayout, OverflowHidesTheLastItemBehindTheChevron) {
  TTestToolbar m = GameToolbar();
  m.Layout(SkinInput(1000));
  const int32_t all = m.ItemsWidth;  // 190

  struct Case {
    int32_t surfaceWidth;
    int32_t firstHidden;  // -1: none hidden
  };
  const Case cases[] = {
      {all, -1},       // the last item ends exactly at the edge: it fits
      {all + 5, -1},
      {all - 1, 4},
      {all - 10, 4},   // 10 px narrower: the 30 px last item goes
      {all - 30, 4},   // item 3 ends exactly at the edge and still fits
      {all - 31, 3},
      {50, 0},         // not even the first item fits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.surfaceWidth);
    TTestToolbar t = GameToolbar();
    t.FirstHiddenIndex = 0;
    t.Layout(SkinInput(c.surfaceWidth));
    EXPECT_EQ(t.ItemsWidth, all);  // hidden items still count
    if (c.firstHidden < 0) {
      ExpectRect(t.RebarItem.ItemRect, 0, 0, 0, 0);
      for (const TstdToolBarItem& item : t.Items) EXPECT_GT(item.ItemRect.Width, 0);
      continue;
    }
    EXPECT_EQ(t.FirstHiddenIndex, c.firstHidden);
    const int32_t x = m.Items[c.firstHidden].ItemRect.X;
    ExpectRect(t.RebarItem.ItemRect, x, 0, 17, 24);
    ExpectRect(t.RebarItem.IconRect, x + 1, 4, 16, 16);
    for (int i = 0; i < 5; ++i) {
      if (i < c.firstHidden)
        EXPECT_EQ(t.Items[i].ItemRect.Width, m.Items[i].ItemRect.Width) << i;
      else
        ExpectRect(t.Items[i].ItemRect, 0, 0, 0, 0);
    }
  }
}

TEST(ToolbarLayout, ChevronGoesAwayWhenEverythingFitsAgain) {
  TTestToolbar m = GameToolbar();
  m.Layout(SkinInput(100));
  ASSERT_EQ(m.RebarItem.ItemRect.Width, 17);
  m.Layout(SkinInput(1000));
  ExpectRect(m.RebarItem.ItemRect, 0, 0, 0, 0);
  ExpectRect(m.Items[4].ItemRect, 160, 0, 30, 24);
}

TEST(ToolbarLayout, LookRectanglesOfTheSkinStrips) {
  // 36 x 24 item strip: four 9 x 24 looks.
  for (int k = 0; k < 4; ++k) {
    TRect r = ToolbarLookRect(36, 24, k);
    EXPECT_EQ(r, (TRect{9 * k, 0, 9 * k + 9, 24}));
    TSizeRect d = ToolbarDropDownLookRect(44, 24, k);
    EXPECT_EQ(d.X, 11 * k);
    EXPECT_EQ(d.Width, 11);
  }
  // Uneven strips round each edge half up: 10 / 4 gives 0, 3, 5, 8, 10.
  EXPECT_EQ(ToolbarLookRect(10, 5, 1), (TRect{3, 0, 5, 5}));
  EXPECT_EQ(ToolbarLookRect(10, 5, 3), (TRect{8, 0, 10, 5}));
  TstdToolBarItem item;
  item.State = tisHover;
  EXPECT_EQ(ToolbarLook(item), 1);
  item.Pushed = true;
  EXPECT_EQ(ToolbarLook(item), 2);
}

TEST(ToolbarHitTest, EdgesIncludedFirstItemWinsChevronAboveAll) {
  TTestToolbar m = GameToolbar();
  m.Layout(SkinInput(1000));
  struct Case {
    int32_t x, y, code;
    bool dropDown;
  };
  const Case cases[] = {
      {0, 0, 0, false},     {94, 24, 0, false},  // the shared edge belongs to the first item
      {95, 10, 1, false},   {116, 12, 1, false}, {117, 12, 2, false},
      {178, 5, 4, false},   {179, 5, 4, true},   {190, 24, 4, true},
      {191, 5, -1, false},  {50, 25, -1, false}, {-1, 5, -1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    TToolbarHit hit = m.ItemAt({c.x, c.y});
    EXPECT_EQ(hit.Code, c.code);
    EXPECT_EQ(hit.OnDropDown, c.dropDown);
  }
  // With the last item hidden, the chevron takes its place and wins over the item before it.
  m.Layout(SkinInput(180));
  EXPECT_EQ(m.ItemAt({160, 3}).Code, kHitRebar);
  EXPECT_EQ(m.ItemAt({177, 24}).Code, kHitRebar);
  EXPECT_EQ(m.ItemAt({178, 3}).Code, kHitBack);
}

TEST(ToolbarHitTest, ZeroRectanglesAreNeverHit) {
  // Not laid out yet (no skin images): nothing is hit, not even at the origin.
  TTestToolbar m = GameToolbar();
  EXPECT_EQ(m.ItemAt({0, 0}).Code, kHitBack);
  m.Layout(SkinInput(1000));
  // No chevron: its zero rectangle at the origin must not swallow the first item's corner.
  EXPECT_EQ(m.ItemAt({0, 0}).Code, 0);
}

namespace {

// Records what the model asks of its toolbar, one line each.
class TRecordingHost : public IToolbarHost {
 public:
  explicit TRecordingHost(TToolbarModel& model) : model_(model) {}
  std::vector<std::string> log;
  bool tipShowing = false;

  void RepaintItem(int32_t index) override {
    log.push_back("paint " + std::to_string(index) + "=" +
                  std::to_string(ToolbarLook(model_.Items[index])));
  }
  void RepaintRebar() override {
    log.push_back("paint rebar=" + std::to_string(ToolbarLook(model_.RebarItem)));
  }
  void HideTip() override {
    if (tipShowing) log.push_back("hide tip");
    tipShowing = false;
  }
  void ShowRebarMenu() override { log.push_back("menu"); }
  void Report(const TToolbarEvent& e) override {
    static const char* names[] = {
        "BackMouseMove",     "BackMouseDown",     "BackMouseUp",     "BackClick",
        "BackDblClick",      "RebarMouseMove",    "RebarMouseDown",  "RebarMouseUp",
        "RebarClick",        "RebarDblClick",     "RebarMenuClick",  "ItemMouseMove",
        "ItemMouseDown",     "ItemMouseUp",       "ItemClick",       "ItemDblClick",
        "DropDownMouseMove", "DropDownMouseDown", "DropDownMouseUp", "DropDownClick",
        "DropDownDblClick"};
    std::ostringstream s;
    s << names[static_cast<int>(e.Kind)];
    using K = TToolbarEventKind;
    switch (e.Kind) {
      case K::ItemClick: case K::ItemDblClick: case K::DropDownClick: case K::DropDownDblClick:
        s << " " << e.ItemIndex;
        break;
      case K::BackClick: case K::BackDblClick: case K::RebarClick: case K::RebarDblClick:
        break;
      case K::ItemMouseMove: case K::DropDownMouseMove:
        s << " " << e.ItemIndex << " (" << e.X << "," << e.Y << ")";
        break;
      case K::ItemMouseDown: case K::ItemMouseUp: case K::DropDownMouseDown:
      case K::DropDownMouseUp:
        s << " " << e.ItemIndex << " b" << e.Button << " (" << e.X << "," << e.Y << ")";
        break;
      case K::BackMouseMove: case K::RebarMouseMove:
        s << " (" << e.X << "," << e.Y << ")";
        break;
      default:
        s << " b" << e.Button << " (" << e.X << "," << e.Y << ")";
        break;
    }
    log.push_back(s.str());
  }

 private:
  TToolbarModel& model_;
};

struct Step {
  uint32_t msg;
  uint32_t keys;
  int32_t x, y;
  std::vector<std::string> expected;
};

void RunSteps(TToolbarModel& m, TRecordingHost& host, const std::vector<Step>& steps) {
  uint32_t time = 1000;
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "step " << i);
    host.log.clear();
    m.MouseMessage(steps[i].msg, steps[i].keys, ShiftStateFromKeys(steps[i].keys, false),
                   {steps[i].x, steps[i].y}, time += 10, host);
    EXPECT_EQ(host.log, steps[i].expected);
  }
}

}  // namespace

TEST(ToolbarMouse, IconToItsDropDownPartKeepsHoverAndSwitchesToDropDownEvents) {
  TTestToolbar m = GameToolbar();
  m.Layout(SkinInput(1000));
  TRecordingHost host(m);
  RunSteps(m, host, {
      {WM_MOUSEMOVE_, 0, 170, 10, {"paint 4=1", "ItemMouseMove 4 (10,10)"}},
      {WM_MOUSEMOVE_, 0, 182, 10, {"DropDownMouseMove 4 (3,10)"}},
      {WM_LBUTTONDOWN_, MK_L, 182, 10, {"paint 4=2", "DropDownMouseDown 4 b0 (3,10)"}},
      {WM_LBUTTONUP_, 0, 182, 10,
       {"paint 4=0", "paint 4=1", "DropDownMouseUp 4 b0 (3,10)", "DropDownClick 4"}},
      // The second press of a double click comes as a double-click message; the pending press
      // decides, the part under the mouse names the event.
      {WM_LBUTTONDBLCLK_, MK_L, 182, 10, {"DropDownDblClick 4"}},
      {WM_LBUTTONDBLCLK_, MK_L, 175, 11, {"ItemDblClick 4"}},
      // A move without a button held ends the pending press: no double click after it.
      {WM_MOUSEMOVE_, 0, 175, 11, {"ItemMouseMove 4 (15,11)"}},
      {WM_LBUTTONDBLCLK_, MK_L, 175, 11, {}},
  });
  EXPECT_EQ(m.HoverIndex, 4);
}

TEST(ToolbarMouse, PressOnOneItemReleaseOnAnotherGivesNoClick) {
  TTestToolbar m = GameToolbar();
  m.Layout(SkinInput(1000));
  TRecordingHost host(m);
  RunSteps(m, host, {
      {WM_MOUSEMOVE_, 0, 120, 5, {"paint 2=1", "ItemMouseMove 2 (4,5)"}},
      {WM_LBUTTONDOWN_, MK_L, 120, 5, {"paint 2=2", "ItemMouseDown 2 b0 (4,5)"}},
      {WM_MOUSEMOVE_, MK_L, 140, 5, {"paint 2=0", "paint 3=1", "ItemMouseMove 3 (2,5)"}},
      {WM_LBUTTONUP_, 0, 140, 5, {"paint 3=0", "paint 3=1", "ItemMouseUp 3 b0 (2,5)"}},
      // Back onto item 2 and release again: still no click, the press is gone.
      {WM_MOUSEMOVE_, 0, 120, 5, {"paint 3=0", "paint 2=1", "ItemMouseMove 2 (4,5)"}},
      {WM_LBUTTONUP_, 0, 120, 5, {"paint 2=0", "paint 2=1", "ItemMouseUp 2 b0 (4,5)"}},
  });
}

TEST(ToolbarMouse, RightAndMiddleClicksGiveTheSameClickEvents) {
  struct Case {
    uint32_t down, up, key;
    int button;
  };
  const Case cases[] = {{WM_LBUTTONDOWN_, WM_LBUTTONUP_, MK_L, 0},
                        {WM_RBUTTONDOWN_, WM_RBUTTONUP_, MK_R, 1},
                        {WM_MBUTTONDOWN_, WM_MBUTTONUP_, MK_M, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    TTestToolbar m = GameToolbar();
    m.Layout(SkinInput(1000));
    TRecordingHost host(m);
    const std::string b = " b" + std::to_string(c.button);
    RunSteps(m, host, {
        {WM_MOUSEMOVE_, 0, 100, 3, {"paint 1=1", "ItemMouseMove 1 (6,3)"}},
        {c.down, c.key, 100, 3, {"paint 1=2", "ItemMouseDown 1" + b + " (6,3)"}},
        // Moving within the item with the button held keeps the press.
        {WM_MOUSEMOVE_, c.key, 101, 3, {"ItemMouseMove 1 (7,3)"}},
        {c.up, 0, 101, 3,
         {"paint 1=0", "paint 1=1", "ItemMouseUp 1" + b + " (7,3)", "ItemClick 1"}},
        {WM_MOUSEMOVE_, 0, 185, 3, {"paint 1=0", "paint 4=1", "DropDownMouseMove 4 (6,3)"}},
        {c.down, c.key, 185, 3, {"paint 4=2", "DropDownMouseDown 4" + b + " (6,3)"}},
        {c.up, 0, 185, 3,
         {"paint 4=0", "paint 4=1", "DropDownMouseUp 4" + b + " (6,3)", "DropDownClick 4"}},
        {WM_MOUSEMOVE_, 0, 500, 3, {"paint 4=0", "BackMouseMove (500,3)"}},
        {c.down, c.key, 500, 3, {"BackMouseDown" + b + " (500,3)"}},
        {c.up, 0, 500, 3, {"BackMouseUp" + b + " (500,3)", "BackClick"}},
    });
  }
}

TEST(ToolbarMouse, AMoveWithoutAButtonHeldCancelsThePress) {
  TTestToolbar m = GameToolbar();
  m.Layout(SkinInput(1000));
  TRecordingHost host(m);
  RunSteps(m, host, {
      {WM_LBUTTONDOWN_, MK_L, 100, 3, {"paint 1=2", "ItemMouseDown 1 b0 (6,3)"}},
      {WM_MOUSEMOVE_, 0, 100, 4, {"ItemMouseMove 1 (6,4)"}},
      {WM_LBUTTONUP_, 0, 100, 4, {"paint 1=0", "paint 1=1", "ItemMouseUp 1 b0 (6,4)"}},
  });
}

TEST(ToolbarMouse, ReleaseOnTheBackgroundClicksOnlyAfterAPressThere) {
  TTestToolbar m = GameToolbar();
  m.Layout(SkinInput(1000));
  TRecordingHost host(m);
  RunSteps(m, host, {
      // A release with no press at all (the press happened outside the toolbar).
      {WM_LBUTTONUP_, 0, 500, 3, {"BackMouseUp b0 (500,3)"}},
      // Pressed on item 1, dragged off onto the background, released there.
      {WM_LBUTTONDOWN_, MK_L, 100, 3, {"paint 1=2", "ItemMouseDown 1 b0 (6,3)"}},
      {WM_MOUSEMOVE_, MK_L, 500, 3, {"paint 1=0", "BackMouseMove (500,3)"}},
      {WM_LBUTTONUP_, 0, 500, 3, {"BackMouseUp b0 (500,3)"}},
      {WM_LBUTTONDBLCLK_, MK_L, 500, 3, {}},
  });
}

TEST(ToolbarMouse, ChevronPressOpensTheMenuAndKeepsItsStates) {
  TTestToolbar m = GameToolbar();
  m.Layout(SkinInput(180));  // the last item is hidden behind the chevron at x 160
  TRecordingHost host(m);
  RunSteps(m, host, {
      {WM_MOUSEMOVE_, 0, 165, 6, {"paint rebar=1", "RebarMouseMove (165,6)"}},
      {WM_LBUTTONDOWN_, MK_L, 165, 6, {"paint rebar=2", "RebarMouseDown b0 (165,6)", "menu"}},
      {WM_LBUTTONUP_, 0, 165, 6,
       {"paint rebar=0", "paint rebar=1", "RebarMouseUp b0 (165,6)", "RebarClick"}},
      {WM_LBUTTONDBLCLK_, MK_L, 165, 6, {"RebarDblClick"}},
      {WM_MOUSEMOVE_, 0, 150, 6, {"paint rebar=0", "paint 3=1", "ItemMouseMove 3 (12,6)"}},
  });
  // A move onto the chevron while its State is 0 without a hover change marks it hovered silently.
  m.RebarItem.State = tisNormal;
  m.HoverIndex = kHitRebar;
  host.log.clear();
  m.MouseMessage(WM_MOUSEMOVE_, 0, {}, {166, 6}, 5000, host);
  EXPECT_EQ(host.log, std::vector<std::string>{"RebarMouseMove (166,6)"});
  EXPECT_EQ(m.RebarItem.State, tisHover);
}

TEST(ToolbarMouse, LeaveAndTipTiming) {
  TTestToolbar m = GameToolbar();
  m.Layout(SkinInput(1000));
  TRecordingHost host(m);
  m.MouseMessage(WM_MOUSEMOVE_, 0, {}, {100, 3}, 1000, host);
  EXPECT_EQ(m.EnterTime, 1000u);
  EXPECT_FALSE(m.TipDue(1499, false));
  EXPECT_TRUE(m.TipDue(1500, false));
  EXPECT_FALSE(m.TipDue(1500, true));  // already showing
  // Moving within the item keeps the enter time; onto another item renews it and hides the tip.
  m.MouseMessage(WM_MOUSEMOVE_, 0, {}, {101, 3}, 1400, host);
  EXPECT_EQ(m.EnterTime, 1000u);
  host.tipShowing = true;
  host.log.clear();
  m.MouseMessage(WM_MOUSEMOVE_, 0, {}, {120, 3}, 1600, host);
  EXPECT_EQ(host.log.front(), "hide tip");
  EXPECT_EQ(m.EnterTime, 1600u);
  // No tip over the background or the chevron.
  m.MouseMessage(WM_MOUSEMOVE_, 0, {}, {900, 3}, 1700, host);
  EXPECT_FALSE(m.TipDue(9000, false));
  // Leaving the surface: the hovered item goes back to normal.
  m.MouseMessage(WM_MOUSEMOVE_, 0, {}, {120, 3}, 1800, host);
  host.tipShowing = true;
  host.log.clear();
  m.MouseLeave(host);
  EXPECT_EQ(host.log, (std::vector<std::string>{"hide tip", "paint 2=0"}));
  EXPECT_EQ(m.HoverIndex, kHitBack);
}

TEST(ToolbarMouse, PushedItemKeepsTheDownLookWhateverItsState) {
  TTestToolbar m = GameToolbar();
  m.Layout(SkinInput(1000));
  m.Items[4].Pushed = true;
  TRecordingHost host(m);
  RunSteps(m, host, {
      {WM_MOUSEMOVE_, 0, 170, 3, {"paint 4=2", "ItemMouseMove 4 (10,3)"}},
      {WM_MOUSEMOVE_, 0, 500, 3, {"paint 4=2", "BackMouseMove (500,3)"}},
  });
  EXPECT_EQ(m.Items[4].State, tisNormal);
}

// ---- Display scaling ----------------------------------------------------------------------------

namespace {

int32_t Scale96(int32_t v, uint32_t dpi) {  // DpiScale, written out for the table's sake
  const int64_t n = static_cast<int64_t>(v) * dpi + 48;
  return static_cast<int32_t>(n / 96);
}

// The game window's skin drawn for dpi: each look of the 44x24 drop-down strip and the 16x16 arrow
// scaled (halves up), the toolbar as high as its 24 px surface scaled.
TToolbarLayoutInput SkinInputAt(uint32_t dpi, int32_t surfaceWidth) {
  TToolbarLayoutInput in = SkinInput(surfaceWidth, 0.0f);
  in.Dpi = dpi;
  in.Height = Scale96(24, dpi);
  in.DropDownWidth = 4 * Scale96(11, dpi);
  in.DropDownHeight = Scale96(24, dpi);
  in.ArrowWidth = in.ArrowHeight = Scale96(16, dpi);
  in.MeasureCaption = nullptr;
  return in;
}

// Icon-only items and background-only ones: every size the toolbar's own.
TTestToolbar FixedToolbar() {
  TTestToolbar m;
  for (int i = 0; i < 4; ++i) m.AddItem(L"", 3, nullptr, L"icon", L"");
  m.AddItem(L"", 1, nullptr, L"back", L"");  // 3 wide at 96 DPI
  m.AddItem(L"", 3, nullptr, L"icon", L"");
  return m;
}

TSizeRect EdgesScaled(const TSizeRect& r, uint32_t dpi) {
  const int32_t left = Scale96(r.X, dpi), top = Scale96(r.Y, dpi);
  return {left, top, Scale96(r.X + r.Width, dpi) - left, Scale96(r.Y + r.Height, dpi) - top};
}

}  // namespace

TEST(ToolbarLayoutDpi, OwnSizesScaleEdgeByEdgeSoItemsTouchAtEveryDpi) {
  TTestToolbar base = FixedToolbar();
  base.Layout(SkinInputAt(96, 1000));
  for (uint32_t dpi : {120u, 144u, 192u, 168u}) {
    SCOPED_TRACE(dpi);
    TTestToolbar m = FixedToolbar();
    m.Layout(SkinInputAt(dpi, 2000));
    const int32_t h = Scale96(24, dpi), icon = Scale96(16, dpi);
    for (size_t i = 0; i < m.Items.size(); ++i) {
      SCOPED_TRACE(i);
      const TSizeRect want = EdgesScaled(base.Items[i].ItemRect, dpi);
      ExpectRect(m.Items[i].ItemRect, want.X, 0, want.Width, h);
      if (i > 0) {  // edge to edge: no gap, no overlap
        const TSizeRect& prev = m.Items[i - 1].ItemRect;
        EXPECT_EQ(prev.X + prev.Width, m.Items[i].ItemRect.X);
      }
      if (m.Items[i].Style & tbsIcon) {  // the picture's own size, 3 (scaled) in from the left
        ExpectRect(m.Items[i].IconRect, Scale96(base.Items[i].IconRect.X, dpi),
                   (h - icon + 1) / 2, icon, icon);
      }
    }
    EXPECT_EQ(m.ItemsWidth, Scale96(base.ItemsWidth, dpi));
  }
}

TEST(ToolbarLayoutDpi, At120TheSameItemIsSometimesOnePixelWiderAndNothingDrifts) {
  TTestToolbar m = FixedToolbar();
  m.Layout(SkinInputAt(120, 2000));
  // 22 px at 96 DPI is 27.5 at 120: the edges at 0, 27.5, 55, 82.5, 110 round to 0, 28, 55, 83,
  // 110, so the widths alternate and the fourth item still ends exactly at DpiScale(88).
  EXPECT_EQ(m.Items[0].ItemRect.Width, 28);
  EXPECT_EQ(m.Items[1].ItemRect.Width, 27);
  EXPECT_EQ(m.Items[2].ItemRect.Width, 28);
  EXPECT_EQ(m.Items[3].ItemRect.Width, 27);
  EXPECT_EQ(m.Items[3].ItemRect.X + m.Items[3].ItemRect.Width, 110);
}

TEST(ToolbarLayoutDpi, GameToolbarAt144WithCaptionAndDropDownInPixels) {
  TTestToolbar m = GameToolbar();
  TToolbarLayoutInput in = SkinInputAt(144, 1000);
  in.MeasureCaption = [](const std::wstring& s) {
    return s.empty() ? TSizeF{} : TSizeF{108.6f, 21.9f};
  };
  m.Layout(in);
  // Icon at 5 (4.5 up), 24 wide; caption from 29 (28.5 up), 108.6 px: ends at R(137.6) = 138,
  // then 3 px scaled: the edge at DpiScale(19 + 3) = 33 plus the caption's 109 px.
  ExpectRect(m.Items[0].IconRect, 5, 6, 24, 24);
  EXPECT_FLOAT_EQ(m.Items[0].TextRect.X, 29.0f);
  EXPECT_FLOAT_EQ(m.Items[0].TextRect.Y, (36 - 21.9f) / 2);
  ExpectRect(m.Items[0].ItemRect, 0, 0, 142, 36);
  // The icon-only items: edges at DpiScale(22k) shifted by the caption's 109 px.
  ExpectRect(m.Items[1].ItemRect, 142, 0, 33, 36);
  ExpectRect(m.Items[2].ItemRect, 175, 0, 33, 36);
  ExpectRect(m.Items[3].ItemRect, 208, 0, 33, 36);
  // The drop-down item: icon at DpiScale(88 + 3) + 109 = 137 + 109, the drop-down part one look of
  // its picture (17 px) right after the icon's place (DpiScale(88 + 19) + 109 = 161 + 109).
  ExpectRect(m.Items[4].IconRect, 246, 6, 24, 24);
  ExpectRect(m.Items[4].DropDownRect, 270, 0, 17, 36);
  ExpectRect(m.Items[4].ItemRect, 241, 0, 46, 36);
  EXPECT_EQ(m.ItemsWidth, 287);
}

TEST(ToolbarLayoutDpi, ChevronAndItsArrowScaleAndTheFitTestUsesPixels) {
  for (uint32_t dpi : {120u, 144u, 192u}) {
    SCOPED_TRACE(dpi);
    TTestToolbar all = FixedToolbar();
    all.Layout(SkinInputAt(dpi, 5000));
    // Exactly as wide as every item: all fit. One pixel less: the last one hides.
    TTestToolbar m = FixedToolbar();
    m.Layout(SkinInputAt(dpi, all.ItemsWidth));
    EXPECT_FALSE(SizeNotEmpty(m.RebarItem.ItemRect));
    m.Layout(SkinInputAt(dpi, all.ItemsWidth - 1));
    EXPECT_EQ(m.FirstHiddenIndex, 5);
    const TSizeRect last = all.Items[5].ItemRect;
    const int32_t w = Scale96(17, dpi), arrow = Scale96(16, dpi);
    ExpectRect(m.RebarItem.ItemRect, last.X, 0, w, last.Height);
    ExpectRect(m.RebarItem.IconRect, last.X + (w - arrow + 1) / 2, (last.Height - arrow + 1) / 2,
               arrow, arrow);
    EXPECT_EQ(m.ItemAt({last.X + w - 1, 1}).Code, kHitRebar);
  }
}

TEST(ToolbarLayoutDpi, SpacingIsInDpiUnitsToo) {
  TTestToolbar m = FixedToolbar();
  TToolbarLayoutInput in = SkinInputAt(144, 2000);
  in.ItemSpacing = 5;
  m.Layout(in);
  // Item k starts at DpiScale(k * (22 + 5)).
  EXPECT_EQ(m.Items[1].ItemRect.X, 41);  // 40.5 up
  EXPECT_EQ(m.Items[2].ItemRect.X, 81);
  EXPECT_EQ(m.Items[0].ItemRect.Width, 33);
  EXPECT_EQ(m.Items[1].ItemRect.Width, 33);  // 41 .. DpiScale(49) = 74
}
