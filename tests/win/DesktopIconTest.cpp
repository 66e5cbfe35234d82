// FindDesktopIcon and GetDesktopListView against a fake desktop shell in a helper process, with
// the item record layout of the helper's pointer size.
#include <gtest/gtest.h>

#include <cstdio>

#include "TestSupport.h"
#include "platform/SysUtils.h"

using namespace testsupport;

namespace {

const wchar_t kCaption[] = L"KelmoOrvane登陆器";

struct TExpected {
  TRect rect;
  int width = 0;
};

class FakeDesktop {
 public:
  // Starts the helper; fails the test or skips it when this system cannot run that helper.
  bool Start(const char* unixPath, const wchar_t* what, std::string& skipReason) {
    if (!*unixPath) {
      skipReason = Narrow(what) + " fake desktop was not built (no compiler for it)";
      return false;
    }
    // The icon's caption in another letter case comes first: only the exact caption may match.
    const std::wstring params = std::wstring(L"\"") + kCaption +
                                L"\" 回收站 kelmoorvane登陆器 \"我的电脑\" \"" + kCaption + L"\" \"" +
                                kCaption + L"x\"";
    DWORD error = 0;
    if (!process_.Start(HostPath(unixPath), params, &error)) {
      skipReason = "this system cannot run the " + Narrow(what) + " fake desktop (CreateProcess error " +
                   std::to_string(error) +
                   "); on a machine without 32-bit support that is expected";
      return false;
    }
    progman_ = process_.WaitForWindow(L"Progman", 10000);
    if (!progman_) {
      skipReason = "the " + Narrow(what) + " fake desktop did not start (exit code " +
                   std::to_string(process_.ExitCode()) + ")";
      return false;
    }
    // Its title reports what the list itself says about the item.
    wchar_t title[128] = {};
    for (int i = 0; i < 200 && wcsncmp(title, L"rect=", 5) != 0; i++) {
      GetWindowTextW(progman_, title, 128);
      PumpFor(10);
    }
    int l, t, r, b, w;
    if (swscanf(title, L"rect=%d,%d,%d,%d;width=%d", &l, &t, &r, &b, &w) == 5)
      expected_ = {{l, t, r, b}, w};
    HWND view = GetWindow(progman_, GW_CHILD);
    list_ = view ? GetWindow(view, GW_CHILD) : nullptr;
    return true;
  }
  HWND Progman() const { return progman_; }
  HWND List() const { return list_; }
  const TExpected& Expected() const { return expected_; }

 private:
  TChildProcess process_;
  HWND progman_ = nullptr;
  HWND list_ = nullptr;
  TExpected expected_;
};

void CheckFindDesktopIcon(TListViewLayout layout, const char* helperPath, const wchar_t* what) {
  FakeDesktop desktop;
  std::string reason;
  if (!desktop.Start(helperPath, what, reason)) {
    // Only a helper this system cannot run at all (or that could not be built) is skipped.
    if (reason.find("not built") != std::string::npos || reason.find("cannot run") != std::string::npos)
      GTEST_SKIP() << reason;
    FAIL() << reason;
  }
  ASSERT_NE(desktop.List(), nullptr);
  EXPECT_EQ(GetDesktopListView(), desktop.List());
  ASSERT_GT(desktop.Expected().width, 0) << "the helper did not report its item";

  TRect rect;
  int width = -1;
  ASSERT_TRUE(FindDesktopIcon(layout, desktop.List(), kCaption, rect, width));
  EXPECT_EQ(rect, desktop.Expected().rect);
  EXPECT_EQ(width, desktop.Expected().width);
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
  CheckFindDesktopIcon(TListViewLayout::Win64, FAKE_DESKTOP64_EXE, L"64-bit");
}

TEST(FindDesktopIcon, ThirtyTwoBitLayoutAgainstA32BitShell) {
  CheckFindDesktopIcon(TListViewLayout::Win32, FAKE_DESKTOP32_EXE, L"32-bit");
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
