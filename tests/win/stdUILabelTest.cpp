// The label: sized to its text, wrapping at MaxWidth or at the container's AttachRect, keeping its
// text on an empty caption, and drawing even when its font is missing.
#include "UITestHost.h"

#include "ui/stdUILabel.h"

#include <cmath>

// Puts labels in a container on a test window, changes their caption, width limit, font or
// visibility, and checks the rectangle, image and pixels that result. SetUp paints the background
// white so that InkPixels can find text as dark pixels. Size tests read the label's rectangle,
// paint tests read the container's surface, and the click test compares logged events. On a hidden
// window the order of questions matters, because asking for the rectangle already renders the
// caption.
class LabelTest : public UIHostTest {
 protected:
  void SetUp() override {
    UIHostTest::SetUp();
    container->Attach(hwnd(), {0, 0, 400, 200});
    container->SetBackColor(0xFFFFFFFF);
  }
  static int InkPixels(TstdUIContainer& c, const TRect& r) {
    int n = 0;
    for (Gdiplus::ARGB px : PixelsOf(c.Image().get(), r)) n += Gdiplus::Color(px).GetR() < 128;
    return n;
  }
};

TEST_F(LabelTest, SizeIsTheMeasuredBoxRoundedHalfUpPlusOne) {
  TstdUIlabel* lab = nullptr;
  ASSERT_TRUE(container->AddLabel(&lab, L"lab_text", L"正在清理 cache…", 10, 20, -1, -1, false));
  const Gdiplus::RectF box = lab->Params().CaptionBox;
  ASSERT_GT(box.Width, 10.0f);
  // A box 50.3 wide gives floor(50.8) + 1 = 51, and one 50.5 wide gives floor(51.0) + 1 = 52.
  EXPECT_EQ(lab->Width(), static_cast<int32_t>(std::floor(box.Width + 0.5)) + 1);
  EXPECT_EQ(lab->Height(), static_cast<int32_t>(std::floor(box.Height + 0.5)) + 1);
  EXPECT_EQ(lab->Left(), 10);
  EXPECT_EQ(lab->Top(), 20);
  ASSERT_TRUE(lab->Image());
  EXPECT_EQ(static_cast<int32_t>(lab->Image()->GetWidth()), lab->Width());
  container->Redraw();
  EXPECT_GT(InkPixels(*container, lab->GetRect()), 10);  // Chinese and Latin text drawn
}

TEST_F(LabelTest, WrapsAtMaxWidthAndAtTheAttachRectWhenMaxWidthIsMinusOne) {
  TstdUIlabel* lab = nullptr;
  ASSERT_TRUE(container->AddLabel(&lab, L"lab_text", L"one", 0, 0, -1, -1, false));
  const int32_t oneLine = lab->Height();
  const std::wstring longText =
      L"the quick brown fox jumps over the lazy dog again and again until the line is long";
  lab->SetMaxWidth(120);
  EXPECT_EQ(lab->Height(), oneLine);  // MaxWidth alone changes nothing yet
  lab->SetCaption(longText);
  // A box at the full 120 becomes 121 through the extra pixel.
  EXPECT_LE(lab->Width(), 121);
  EXPECT_GE(lab->Height(), oneLine * 3);

  lab->SetMaxWidth(-1);
  container->SetAttachRect({1, 1, 799, 100});
  lab->SetCaption(longText + L" " + longText);
  EXPECT_LE(lab->Width(), 800);
  EXPECT_GT(lab->Width(), 400);
  // The slack of 2 covers rounding: if one line measures 15.5, oneLine is 17, while two lines
  // measure 31 and give 32, which is 17 * 2 - 2.
  EXPECT_GE(lab->Height(), oneLine * 2 - 2);
}

TEST_F(LabelTest, AnEmptyCaptionKeepsThePreviousTextAndSize) {
  TstdUIlabel* lab = nullptr;
  ASSERT_TRUE(container->AddLabel(&lab, L"lab_text", L"已清理 12 个文件", 10, 10, -1, -1, false));
  const TRect before = lab->GetRect();
  auto image = lab->Image();
  lab->SetCaption(L"");
  EXPECT_EQ(lab->GetRect(), before);
  EXPECT_EQ(lab->Image(), image);
  // Wiping the surface leaves the next SetCaption as the sole source of the ink counted below,
  // since no Redraw follows.
  container->Graphics()->Clear(Gdiplus::Color(0xFFFFFFFF));
  lab->SetCaption(L"");  // the union repaint shows the previous text again
  EXPECT_GT(InkPixels(*container, before), 10);
}

TEST_F(LabelTest, OnAHiddenWindowTheCaptionIsRenderedWhenFirstMeasuredOrDrawn) {
  TstdUIlabel* shown = nullptr;
  ASSERT_TRUE(container->AddLabel(&shown, L"lab_shown", L"正在清理 cache…", 10, 20, -1, -1, false));
  const TRect shownRect = shown->GetRect();
  ShowWindow(hwnd(), SW_HIDE);
  // A failed ASSERT returns from the test at once, so the window is shown again by a destructor
  // and not by a last statement.
  struct Reveal {
    HWND h;
    ~Reveal() { ShowWindow(h, SW_SHOWNOACTIVATE); }
  } reveal{hwnd()};

  // Measured: the same size as on a visible window, rendered on that first question.
  TstdUIlabel* lab = nullptr;
  ASSERT_TRUE(container->AddLabel(&lab, L"lab_text", L"正在清理 cache…", 10, 20, -1, -1, false));
  // Must come before GetRect, which renders the caption and would make this check fail.
  EXPECT_FALSE(lab->CaptionRendered());
  EXPECT_EQ(lab->GetRect(), shownRect);
  EXPECT_TRUE(lab->CaptionRendered());
  // A new caption waits again; drawing renders it and shows its text.
  lab->SetCaption(L"已清理 12 个文件");
  EXPECT_FALSE(lab->CaptionRendered());
  EXPECT_EQ(lab->Caption(), L"已清理 12 个文件");
  // The first label sits at the same position, so its text would otherwise count as ink of the
  // second one.
  shown->SetVisible(false);
  container->Graphics()->Clear(Gdiplus::Color(0xFFFFFFFF));
  container->Redraw();
  EXPECT_TRUE(lab->CaptionRendered());
  EXPECT_NE(lab->GetRect(), shownRect);
  EXPECT_GT(InkPixels(*container, lab->GetRect()), 10);
}

TEST_F(LabelTest, AMissingFontFallsBackAndClicksFollowThe800MsRule) {
  TstdUIlabel* lab = nullptr;
  ASSERT_TRUE(container->AddLabel(&lab, L"lab_text", L"x", 10, 10, -1, -1, false));
  lab->SetFontName(L"No Such Font Face 7");
  lab->SetCaption(L"Fallback 备用");
  ASSERT_TRUE(lab->Params().CaptionFont);
  container->Redraw();
  EXPECT_GT(InkPixels(*container, lab->GetRect()), 10);

  TEventLog log;
  log.Hook(*container);
  DrivenClock clock;
  // The two values sit on either side of the limit: 799 ms still adds a Click after the Up, 800 ms
  // does not. The press at 12,12 is logged as 2,2 because the label starts at 10,10.
  for (int held : {799, 800}) {
    log.lines.clear();
    SendMouse(hwnd(), WM_LBUTTONDOWN, 12, 12);
    clock.now += held;
    SendMouse(hwnd(), WM_LBUTTONUP, 12, 12);
    std::vector<std::wstring> want{L"Down lab_text L 2,2", L"Up lab_text L 2,2"};
    if (held < 800) want.push_back(L"Click lab_text");
    EXPECT_EQ(log.lines, want) << held;
  }
}
