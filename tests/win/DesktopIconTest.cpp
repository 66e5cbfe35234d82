// FindDesktopIcon and GetDesktopListView against a fake desktop shell in a helper process, with
// the item record layout of the helper's pointer size.
#include <gtest/gtest.h>

#include <cstdio>

#include "FakeDesktopClient.h"
#include "TestSupport.h"
#include "platform/SysUtils.h"

using namespace testsupport;

namespace {

const wchar_t kCaption[] = L"KelmoOrvane登陆器";

void CheckFindDesktopIcon(TListViewLayout layout, const char* helperPath) {
  TFakeDesktop desktop;
  // The icon's caption in another letter case comes first: only the exact caption may match.
  if (!desktop.Start({L"回收站", L"kelmoorvane登陆器", L"我的电脑", kCaption,
                      std::wstring(kCaption) + L"x"},
                     kCaption, helperPath)) {
    // Only a helper this system cannot run at all (or that could not be built) is skipped.
    if (desktop.CannotRun()) GTEST_SKIP() << desktop.Failure();
    FAIL() << desktop.Failure();
  }
  EXPECT_EQ(GetDesktopListView(), desktop.List());
  ASSERT_GT(desktop.ExpectedWidth(), 0) << "the helper did not report its item";

  TRect rect;
  int width = -1;
  ASSERT_TRUE(FindDesktopIcon(layout, desktop.List(), kCaption, rect, width));
  EXPECT_EQ(rect, desktop.ExpectedRect());
  EXPECT_EQ(width, desktop.ExpectedWidth());
  EXPECT_TRUE(RectNotEmpty(rect));

  // Exact comparison: another letter case, a prefix or a longer text is not the icon.
  TRect untouched = {7, 7, 7, 7};
  int w = 7;
  EXPECT_FALSE(FindDesktopIcon(layout, desktop.List(), L"KELMOORVANE登陆器", untouched, w));
  EXPECT_FALSE(FindDesktopIcon(layout, desktop.List(), L"KelmoOrvane", untouched, w));
  EXPECT_FALSE(FindDesktopIcon(layout, desktop.List(), L"", untouched, w));
  EXPECT_EQ(untouched, (TRect{7, 7, 7, 7}));
  EXPECT_EQ(w, 7);
  // Other items are found by their own captions, at other places.
  TRect other;
  ASSERT_TRUE(FindDesktopIcon(layout, desktop.List(), L"回收站", other, w));
  EXPECT_NE(other, rect);
}

TEST(FindDesktopIcon, SixtyFourBitLayoutAgainstA64BitShell) {
  CheckFindDesktopIcon(TListViewLayout::Win64, FAKE_DESKTOP64_EXE);
}

TEST(FindDesktopIcon, ThirtyTwoBitLayoutAgainstA32BitShell) {
  CheckFindDesktopIcon(TListViewLayout::Win32, FAKE_DESKTOP32_EXE);
}

TEST(FindDesktopIcon, NoListNoProcessNoResult) {
  TRect rect;
  int width = 0;
  EXPECT_FALSE(FindDesktopIcon(TListViewLayout::Win64, nullptr, kCaption, rect, width));
  EXPECT_FALSE(FindDesktopIcon(TListViewLayout::Win32, reinterpret_cast<HWND>(0x1234), kCaption,
                               rect, width));
  // Without a desktop shell there is no list.
  if (WindowsOfClass(L"Progman").empty()) {
    EXPECT_EQ(GetDesktopListView(), nullptr);
  }
}

}  // namespace
