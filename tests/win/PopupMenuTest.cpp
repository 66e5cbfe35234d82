// The popup-menu layer against the real Win32 menu loop: the menu is driven with keys posted from
// a thread timer while TrackPopupMenu runs its modal loop.
#include <gtest/gtest.h>

#include "MenuDriver.h"
#include "platform/PopupMenu.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds small menus, runs each through PopupWithKeys, and compares the entry it returns with what
// the items' callbacks recorded. Where a menu is owner-drawn, Entry ties its items to a TDrawLog
// and a click list that belong to the test. The callbacks keep references to both, so these must
// live as long as the items can still be called.
struct TDrawLog {
  std::vector<std::wstring> measured;
  std::vector<std::pair<std::wstring, bool>> drawn;  // caption, selected
};

std::unique_ptr<TstdMenuItem> Entry(const std::wstring& caption, int index, TDrawLog& log,
                                    std::vector<int>& clicks) {
  auto item = std::make_unique<TstdMenuItem>();
  item->Caption = caption;
  item->ItemIndex = index;
  item->MenuKind = L"test";
  // The downcast holds because this handler is attached only to the TstdMenuItem made above; on a
  // plain TMenuItem it would be undefined behaviour.
  item->OnClick = [&clicks](TMenuItem* sender) {
    clicks.push_back(static_cast<TstdMenuItem*>(sender)->ItemIndex);
  };
  item->OnMeasureItem = [&log](TMenuItem* sender, HDC, int& width, int& height) {
    log.measured.push_back(sender->Caption);
    // A separator is logged too, but its width and height stay as the caller passed them in.
    if (!sender->IsLine()) {
      height = 24;
      width = 120;
    }
  };
  item->OnDrawItem = [&log](TMenuItem* sender, HDC dc, const RECT& r, bool selected) {
    log.drawn.push_back({sender->Caption, selected});
    // Stock brushes belong to the system, so nothing is deleted after the fill.
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(selected ? BLACK_BRUSH : WHITE_BRUSH)));
  };
  return item;
}

}  // namespace

TEST(PopupMenu, OwnerDrawnEntriesAreMeasuredDrawnAndChosenWithKeys) {
  TDrawLog log;
  std::vector<int> clicks;
  TPopupMenu menu;
  menu.OwnerDraw = true;
  menu.Add(Entry(L"first", 10, log, clicks));
  menu.Add(Entry(L"-", 11, log, clicks));
  // Index 13 differs from the position 2, so a click recorded as 13 must come from the entry's own
  // ItemIndex.
  menu.Add(Entry(L"third", 13, log, clicks));
  TstdMenuItem* disabled = menu.Add(Entry(L"disabled", 12, log, clicks));
  disabled->Enabled = false;
  ASSERT_EQ(menu.Count(), 4);

  TMenuDriver d;
  // Down selects the first entry, the next Down skips the separator.
  TMenuItem* chosen = PopupWithKeys(menu, 200, 150, {VK_DOWN, VK_DOWN, VK_RETURN}, d);
  ASSERT_TRUE(d.sawMenu);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->Caption, L"third");
  EXPECT_EQ(clicks, std::vector<int>{13});
  EXPECT_FALSE(menu.IsOpen());

  // Top-left corner at the point; three 24 px entries and a separator.
  EXPECT_EQ(d.menuWindow.left, 200);
  EXPECT_EQ(d.menuWindow.top, 150);
  // 3 * 24 + 5 = 77 is a lower bound, which leaves room for the menu's borders.
  EXPECT_GE(d.menuWindow.bottom - d.menuWindow.top, 3 * 24 + 5);
  EXPECT_GE(d.menuWindow.right - d.menuWindow.left, 120);
  EXPECT_EQ(log.measured.size(), 4u);

  // Every entry was drawn unselected first; "first" then "third" were drawn selected.
  auto drawnAs = [&](const std::wstring& caption, bool selected) {
    // Order and repeats are ignored, since an entry may be painted more than once.
    for (const auto& e : log.drawn)
      if (e.first == caption && e.second == selected) return true;
    return false;
  };
  EXPECT_TRUE(drawnAs(L"first", false));
  EXPECT_TRUE(drawnAs(L"first", true));
  EXPECT_TRUE(drawnAs(L"third", true));
  EXPECT_TRUE(drawnAs(L"-", false));
  EXPECT_TRUE(drawnAs(L"disabled", false));
}

TEST(PopupMenu, EscapeChoosesNothingAndTrackLeavesTheClickToTheCaller) {
  TDrawLog log;
  std::vector<int> clicks;
  TPopupMenu menu;
  menu.OwnerDraw = true;
  menu.Add(Entry(L"only", 1, log, clicks));
  TMenuDriver d;
  // Down highlights the entry first, so null shows that Escape drops a highlighted choice.
  EXPECT_EQ(PopupWithKeys(menu, 10, 10, {VK_DOWN, VK_ESCAPE}, d), nullptr);
  EXPECT_TRUE(clicks.empty());

  TMenuDriver d2;
  TMenuItem* chosen = PopupWithKeys(menu, 10, 10, {VK_DOWN, VK_RETURN}, d2, /*runClick=*/false);
  ASSERT_NE(chosen, nullptr);
  EXPECT_TRUE(clicks.empty());
  // The list was still empty after the menu closed, so the single 1 comes from this call.
  chosen->Click();
  EXPECT_EQ(clicks, std::vector<int>{1});
}

TEST(PopupMenu, PlainEntriesKeepTheirCaptionsAndClearEmptiesTheMenu) {
  std::vector<int> clicks;
  TPopupMenu menu;  // not owner-drawn: the system draws the texts
  auto add = [&](const std::wstring& caption, int n) {
    auto item = std::make_unique<TMenuItem>();
    item->Caption = caption;
    // n is captured by value because the parameter is gone when the handler runs.
    item->OnClick = [&clicks, n](TMenuItem*) { clicks.push_back(n); };
    menu.Add(std::move(item));
  };
  add(L"刷新             F5", 1);
  add(L"-", 0);
  add(L"退出", 7);
  TMenuDriver d;
  TMenuItem* chosen = PopupWithKeys(menu, 50, 50, {VK_DOWN, VK_DOWN, VK_RETURN}, d);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->Caption, L"退出");
  EXPECT_EQ(clicks, std::vector<int>{7});
  EXPECT_EQ(chosen->Owner(), &menu);
  // chosen points to an item held by the menu, so its checks come before this call.
  menu.Clear();
  EXPECT_EQ(menu.Count(), 0);
  EXPECT_EQ(menu.Items(0), nullptr);
}
