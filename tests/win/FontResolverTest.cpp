// The font resolver against the real fonts of this system: a substitute face GDI+ cannot open, a
// system without GDI+'s generic family (simulated where Wine offers one), and a system with no
// usable family at all, where every element still draws its pictures and nothing crashes.
#include <gtest/gtest.h>

#include "browser/stdBrowser.h"
#include "platform/ScopedWin.h"
#include "platform/ScriptedWebEngine.h"
#include "forms/FrmBrowser.h"
#include "tests/win/GameWindowTestSupport.h"
#include "tests/win/UITestHost.h"
#include "ui/stdUIFont.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUILabel.h"
#include "ui/stdUIToolbar.h"
#include "ui/stdUIbutton.h"
#include "ui/stdUIimage.h"
#include "ui/stdUItooltip.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

const wchar_t kSubstitute[] = L"MS Shell Dlg";  // a name GDI maps to another face

std::wstring NameOf(const Gdiplus::FontFamily* family) {
  wchar_t name[LF_FACESIZE] = {};
  if (!family || family->GetFamilyName(name) != Gdiplus::Ok) return L"";
  return name;
}

// Pixels `text` darkens when drawn black on white with a 14-pixel font of `family`.
int InkOf(const Gdiplus::FontFamily* family, const std::wstring& text) {
  auto font = MakeFont(family, 14, Gdiplus::FontStyleRegular);
  if (!font) return 0;
  Gdiplus::Bitmap bmp(200, 30, PixelFormat32bppARGB);
  Gdiplus::Graphics g(&bmp);
  g.Clear(Gdiplus::Color(0xFFFFFFFF));
  Gdiplus::SolidBrush ink(Gdiplus::Color(0xFF000000));
  g.DrawString(text.c_str(), -1, font.get(), Gdiplus::PointF(2, 2), &ink);
  g.Flush(Gdiplus::FlushIntentionSync);
  int dark = 0;
  for (Gdiplus::ARGB p : PixelsOf(&bmp, TRect{0, 0, 200, 30}))
    if ((p & 0xFF) < 0x80) ++dark;
  return dark;
}

// The real system, except that GDI+ refuses the names in `refused` (all of them when
// `refuseAll`) and offers no generic family when `noGeneric`.
TFontSystem Simulated(std::set<std::wstring> refused, bool noGeneric, bool refuseAll = false) {
  TFontSystem system = SystemFontSystem();
  // Every family counts as one with Chinese glyphs: these tests check the order on the real
  // fonts (the preference for Chinese glyphs: FontFallback.*, and the smoke in a plain prefix).
  system.DrawsChinese = [](const std::wstring&) { return true; };
  auto open = system.Open;
  system.Open = [open, refused, refuseAll](const std::wstring& name) -> TFontFamilyRef {
    if (refuseAll || refused.count(name)) return nullptr;
    return open(name);
  };
  if (noGeneric) system.Sources.GenericSansSerifFace = [] { return std::wstring(); };
  return system;
}

bool GdiPlusOpens(const std::wstring& name) {
  Gdiplus::FontFamily family(name.c_str());
  return family.GetLastStatus() == Gdiplus::Ok && family.IsAvailable();
}

// The family GDI+ gives for a name (Wine may answer a name with a family of another name).
std::wstring FamilyNameFor(const std::wstring& name) {
  TFontFamilyRef family = SystemFontSystem().Open(name);
  return NameOf(family.get());
}

// A plain Wine prefix: GDI+ cannot open the substitute name. (A prefix with substitutes of its
// own lets Wine's GDI+ open it; there it is refused as in a plain one.)
std::set<std::wstring> RefusedLikePlainWine() {
  return GdiPlusOpens(kSubstitute) ? std::set<std::wstring>{kSubstitute} : std::set<std::wstring>{};
}

TEST(FontResolver, ASubstituteNameResolvesToTheFaceGdiDrawsAndIsResolvedOnce) {
  const std::wstring mapped = SystemFontSystem().Sources.GdiFace(kSubstitute);
  ASSERT_FALSE(mapped.empty());
  ASSERT_NE(mapped, kSubstitute) << "GDI's face for a substitute is the family it selects";
  ScopedFontSystem plain(Simulated(RefusedLikePlainWine(), false));
  TFontFamilyRef family = ResolveFontFamily(kSubstitute);
  ASSERT_TRUE(family);
  EXPECT_EQ(NameOf(family.get()), FamilyNameFor(mapped));
  EXPECT_GT(InkOf(family.get(), L"Orvane"), 20);
  // Shared: the same family for every caller of the face.
  EXPECT_EQ(ResolveFontFamily(kSubstitute).get(), family.get());
  EXPECT_EQ(BuildCaptionFont(kSubstitute, 12, 0).FontFamily.get(), family.get());
}

TEST(FontResolver, EachStepOfTheFallbackIsTakenWhenTheOnesBeforeItFail) {
  const TFontSystem system = SystemFontSystem();
  const std::wstring iconTitle = system.Sources.IconTitleFace();
  const std::wstring mapped = system.Sources.GdiFace(kSubstitute);
  const std::wstring generic = system.Sources.GenericSansSerifFace();
  const std::set<std::wstring> before = {kSubstitute, mapped, iconTitle};
  std::wstring chinese;
  for (const std::wstring& name : system.Sources.ChineseTrueTypeFaces())
    if (name[0] != L'@' && !before.count(name) && system.Open(name)) {
      chinese = name;
      break;
    }
  ASSERT_FALSE(chinese.empty()) << "no Chinese TrueType family is installed";
  struct {
    const char* what;
    std::set<std::wstring> refused;
    bool noGeneric;
    std::wstring expected;
  } cases[] = {
      {"GDI's face", {kSubstitute}, false, mapped},
      {"GDI+'s generic family", before, false, before.count(generic) ? L"" : generic},
      {"no generic family: the first Chinese TrueType family", before, true, chinese},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // No generic family here, or it is one of the faces before it: the next row covers what
    // follows.
    if (c.expected.empty()) continue;
    ScopedFontSystem simulated(Simulated(c.refused, c.noGeneric));
    TFontFamilyRef family = ResolveFontFamily(kSubstitute);
    ASSERT_TRUE(family);
    EXPECT_EQ(NameOf(family.get()), FamilyNameFor(c.expected));
    EXPECT_GT(InkOf(family.get(), L"登陆其他账号"), 20) << "Chinese text draws nothing";
  }
  // Past the Chinese families: any TrueType family.
  std::set<std::wstring> allChinese = before;
  for (const std::wstring& name : system.Sources.ChineseTrueTypeFaces()) allChinese.insert(name);
  ScopedFontSystem simulated(Simulated(allChinese, true));
  TFontFamilyRef family = ResolveFontFamily(kSubstitute);
  ASSERT_TRUE(family);
  EXPECT_EQ(allChinese.count(NameOf(family.get())), 0u);
  EXPECT_GT(InkOf(family.get(), L"Orvane"), 0);
}

// The face a GDI font was made with.
std::wstring FaceOf(HFONT font) {
  LOGFONTW lf = {};
  if (!font || !GetObjectW(font, sizeof(lf), &lf)) return L"";
  lf.lfFaceName[LF_FACESIZE - 1] = L'\0';
  return lf.lfFaceName;
}

TEST(FontResolver, TextTheSystemDrawsForUsTakesTheResolvedFaceTooMenuEntriesAndTips) {
  const TFontSystem system = SystemFontSystem();
  // The substitute, GDI's face for it and the icon-title face refused: the resolver's answer is
  // not what GDI would draw for the name.
  ScopedFontSystem simulated(Simulated(
      {kSubstitute, system.Sources.GdiFace(kSubstitute), system.Sources.IconTitleFace()}, true));
  const std::wstring resolved = NameOf(ResolveFontFamily(kSubstitute).get());
  ASSERT_FALSE(resolved.empty());
  LOGFONTW lf = {};
  lf.lfHeight = -13;
  lf.lfWeight = FW_BOLD;
  wcscpy(lf.lfFaceName, kSubstitute);
  ScopedGdiObj<HFONT> font(CreateResolvedGdiFont(lf));
  ASSERT_TRUE(font);
  EXPECT_EQ(FaceOf(font), resolved);
  LOGFONTW made = {};
  ASSERT_TRUE(GetObjectW(font, sizeof(made), &made));
  EXPECT_EQ(made.lfHeight, -13);
  EXPECT_EQ(made.lfWeight, FW_BOLD);

  // A tip is written in the status font's face as resolved, from its first showing on.
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof(metrics);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
  const std::wstring statusFace = NameOf(ResolveFontFamily(metrics.lfStatusFont.lfFaceName).get());
  TstdUItooltip tip;
  ASSERT_TRUE(CreateElementTip(tip, L"关闭"));
  tip.Activate(true);
  EXPECT_EQ(FaceOf(reinterpret_cast<HFONT>(SendMessageW(tip.TipWindow(), WM_GETFONT, 0, 0))),
            statusFace);
  tip.Activate(false);
  // With no family at all the face is left as the system gives it.
  ScopedFontSystem none(Simulated({}, true, true));
  ScopedGdiObj<HFONT> plain(CreateResolvedGdiFont(lf));
  EXPECT_EQ(FaceOf(plain), kSubstitute);
}

class FontlessElements : public UIHostTest {
 protected:
  void SetUp() override {
    UIHostTest::SetUp();
    container->Attach(hwnd(), {0, 0, kHostW, kHostH});
    container->SetBackColor(0xFFFFFFFF);
  }
  // Opaque white is all the surface shows where nothing was drawn.
  bool DrawnIn(const TRect& r) {
    for (Gdiplus::ARGB p : PixelsOf(container->Image().get(), r))
      if (p != 0xFFFFFFFF) return true;
    return false;
  }
  ScopedFontSystem none{Simulated({}, true, true)};
};

TEST_F(FontlessElements, NoFamilyResolvesAndEveryElementDrawsItsPictureWithoutText) {
  EXPECT_FALSE(ResolveFontFamily(kSubstitute));
  EXPECT_FALSE(ResolveFontFamily(L""));
  const TstdUIFontObjects font = BuildCaptionFont(IconTitleFaceName(), 12, 0);
  EXPECT_FALSE(font.FontFamily);
  EXPECT_FALSE(font.CaptionFont);
  EXPECT_FALSE(MakeFont(nullptr, 12, 0));

  // A captioned button shows its picture.
  TstdUIbutton* button = nullptr;
  ASSERT_TRUE(container->AddButton(&button, BusyPicture(120, 30), L"btn", 10, 10, -1, -1, false));
  button->SetCaption(L"确定");
  // A label with a caption is drawn as nothing, and measures nothing.
  TstdUIlabel* label = nullptr;
  ASSERT_TRUE(container->AddLabel(&label, L"lab", L"正在清除缓存......", 10, 60, -1, -1, false));
  // A toolbar: its icons and drop-down are drawn, its caption is not.
  TstdUIGraphics* surface = nullptr;
  ASSERT_TRUE(container->AddGraphics(&surface, L"GraphicsToolBar1", 10, 100, 300, 24, false));
  TstdUIToolbar toolbar(host);
  toolbar.AttachGraphics(surface, container.get());
  toolbar.SetItemImage(BusyPicture(24, 72));
  toolbar.SetDropDownImage(BusyPicture(44, 24));
  toolbar.AddItem(L"登陆其他账号", 7, SolidPicture(16, 16, 0xFF2060C0), L"tb_addaccount", L"");
  toolbar.AddItem(L"", 11, SolidPicture(16, 16, 0xFFC02060), L"tb_tool", L"");
  toolbar.Rebuild();
  EXPECT_FALSE(toolbar.Params().CaptionFont);
  EXPECT_GT(toolbar.Params().ItemsWidth, 2 * 16);
  // A tab bar with two tabs: backgrounds, icons and close buttons, no titles.
  TstdUIGraphics* tabSurface = nullptr;
  ASSERT_TRUE(container->AddGraphics(&tabSurface, L"BrowserGraphics", 10, 140, 380, 32, false));
  ScopedScriptedWebEngines engines;
  TstdBrowser tabs(host);
  tabs.BindSurface(tabSurface, container.get());
  tabs.Params.TabImage = BusyPicture(3 * 60, 28);
  tabs.Params.CloseImage = BusyPicture(3 * 12, 12);
  tabs.Params.DefaultIconImage = SolidPicture(16, 16, 0xFF20A040);
  tabs.AddPage(L"http://127.0.0.1:1/a", true);
  tabs.AddPage(L"http://127.0.0.1:1/b", false);
  tabs.RefreshTabBar();
  EXPECT_FALSE(tabs.InactiveFont.Font);
  EXPECT_FALSE(tabs.ActiveFont.Font);

  container->Redraw();
  EXPECT_TRUE(DrawnIn({10, 10, 130, 40}));
  EXPECT_EQ(label->Width(), 0);
  EXPECT_TRUE(DrawnIn({10, 100, 10 + toolbar.Params().ItemsWidth, 124}));
  ASSERT_EQ(tabs.GetCount(), 2);
  const TSizeRect tab = tabs.GetPage(1)->TabRect;
  EXPECT_GT(tab.Width, 0);
  EXPECT_TRUE(DrawnIn({10 + tab.X, 140 + tab.Y, 10 + tab.X + tab.Width, 140 + tab.Y + tab.Height}));
  // Drawing and laying out again (a resize, a hover, a title change) still draws no text.
  tabs.SetTabTitle(0, L"玩家一");
  tabSurface->Move(-1, -1, 300, -1, false);
  tabs.RefreshTabBar();
  toolbar.Rebuild();
  container->Redraw();
  EXPECT_TRUE(DrawnIn({10, 10, 130, 40}));
}

// Distinct colours of the container's composed surface inside an element's rectangle.
size_t ColoursOf(TstdUIContainer& container, const TstdUIBase* element) {
  if (!element || !container.Image()) return 0;
  const TRect r{element->Left(), element->Top(), element->Left() + element->Width(),
                element->Top() + element->Height()};
  std::vector<Gdiplus::ARGB> pixels = PixelsOf(container.Image().get(), r);
  std::sort(pixels.begin(), pixels.end());
  return static_cast<size_t>(std::unique(pixels.begin(), pixels.end()) - pixels.begin());
}

using gamewindow::GameWindowTest;

TEST_F(GameWindowTest, WithNoFontFamilyAtAllTheBandShowsItsPicturesThroughFullScreenAndBack) {
  ScopedFontSystem none(Simulated({}, true, true));
  auto fresh = std::make_unique<TFFrmBrowser>();
  fresh->Create();
  fresh->ShowNoActivate();
  fresh->TabSet->AddPage(L"http://127.0.0.1:1/orvane/game.php?sid=1", true);
  fresh->TabSet->AddPage(L"http://127.0.0.1:1/orvane/game.php?sid=2", true);
  fresh->TabSet->SetTabTitle(1, L"玩家二");
  EXPECT_FALSE(fresh->ToolBar1->Params().CaptionFont);
  EXPECT_FALSE(fresh->TabSet->ActiveFont.Font);
  auto expectBand = [&](const char* when) {
    SCOPED_TRACE(when);
    TstdUIContainer& band = *fresh->UIcontainer;
    band.Redraw();
    EXPECT_GE(ColoursOf(band, fresh->img_icon), 4u);
    EXPECT_GE(ColoursOf(band, fresh->BrowserGraphics), 4u);
    EXPECT_GE(ColoursOf(band, fresh->GraphicsToolBar1), 4u);
    EXPECT_GE(ColoursOf(band, fresh->Btn_FrmClose), 2u);
    EXPECT_GE(ColoursOf(band, fresh->Btn_Frmmin), 2u);
    EXPECT_GT(fresh->GraphicsToolBar1->Width(), 5 * 16);
    EXPECT_GT(fresh->TabSet->GetPage(1)->TabRect.Width, 0);
  };
  expectBand("shown with two tabs");
  fresh->SetFullScreen(true);
  gamewindow::Pump(50);
  fresh->SetFullScreen(false);
  gamewindow::Pump(50);
  expectBand("after full screen");
  fresh->Hide();
  fresh.reset();
  gamewindow::RestoreApplicationEvents();
}

}  // namespace
