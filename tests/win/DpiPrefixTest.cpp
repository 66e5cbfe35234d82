// The prefixes of the tests at other display scalings report the DPI they were made for to every
// way the program asks for it, and a form takes its window's DPI when the window is made.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/Dpi.h"
#include "platform/Dpi.h"
#include "platform/Form.h"

using namespace testsupport;

namespace {

class TPlainForm : public TForm {
 public:
  TPlainForm() : TForm(L"TDpiPrefixProbe") {}
  uint32_t ChangedFrom = 0;
  RECT Suggested{};

 protected:
  void FormDpiChanged(uint32_t oldDpi, const RECT& suggested) override {
    ChangedFrom = oldDpi;
    Suggested = suggested;
    TForm::FormDpiChanged(oldDpi, suggested);
  }
};

TEST(DpiPrefix, TheSystemAndEveryWindowReportTheDpiOfThePrefix) {
  const uint32_t dpi = TestDpi();
  ASSERT_NE(96u, dpi) << "a Dpi* suite runs only at another scaling (LAUNCHER_TEST_DPI)";
  EXPECT_EQ(dpi, SystemDpi());
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(static_cast<int>(dpi), GetDeviceCaps(screen, LOGPIXELSX));
  ReleaseDC(nullptr, screen);

  TPlainForm form;
  form.Create();
  ASSERT_TRUE(form.HandleAllocated());
  EXPECT_EQ(dpi, WindowDpi(form.Handle()));
  EXPECT_EQ(dpi, form.Dpi());
  EXPECT_EQ(DpiScale(850, dpi), form.Scaled(850));

  // WM_DPICHANGED (which Wine never sends by itself) gives the form the new DPI and, by default,
  // the rectangle the system suggests.
  RECT suggested{10, 20, 10 + DpiScale(400, 96), 20 + DpiScale(300, 96)};
  SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(96, 96),
               reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(dpi, form.ChangedFrom);
  EXPECT_EQ(96u, form.Dpi());
  EXPECT_EQ(400, form.Scaled(400));
  RECT now{};
  GetWindowRect(form.Handle(), &now);
  EXPECT_EQ(10, now.left);
  EXPECT_EQ(20, now.top);
  EXPECT_EQ(400, now.right - now.left);
  EXPECT_EQ(300, now.bottom - now.top);
  DestroyWindow(form.Handle());
}

}  // namespace
