// Skin pictures for a DPI (ui/SkinScaled.h) against the picture sets linked into this test program
// (the launcher's own resource script), and the application icon's sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/SkinScale.h"
#include "ui/SkinScaled.h"

namespace {

// Every named picture of the skin (the animation frames are ids 1..6).
const wchar_t* const kNames[] = {
    L"BG",
    L"BTN_FRMCLOSE",
    L"BTN_FRMMAX",
    L"BTN_FRMRESTORE",
    L"BTN_FRMMIN",
    L"BTN_FRMMENU",
    L"BTN_PUB_CLOSE",
    L"BTN_PUB_MIN",
    L"BTN_PUB_NORMAL",
    L"BTN_PUB_OK",
    L"DESKTIP",
    L"IMG_ADDACCOUNT",
    L"IMG_FRMBACK",
    L"IMG_FRMLINE",
    L"IMG_FULLSCREEN",
    L"IMG_ICON",
    L"IMG_PUB_FRMBACK",
    L"IMG_TAB_CLOSE",
    L"IMG_TAB_ICON_DEFAULT",
    L"IMG_TAB_ITEM",
    L"IMG_TAB_PROCESS",
    L"IMG_TB_ARROW",
    L"IMG_TB_DROPDOWN",
    L"IMG_TB_ITEM",
    L"TB_ADDACCOUNT",
    L"TB_FULLSCREEN",
    L"TB_VOICEOPEN",
    L"TB_VOICECLOSE",
    L"TB_MINIMIZE",
    L"TB_TOOL",
};

std::string Narrow(const wchar_t* s) {
  if (IS_INTRESOURCE(s)) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(s));
  return std::string(s, s + wcslen(s));
}

// The picture's pixels as 32-bit ARGB, row by row (decodes it now).
std::vector<uint32_t> Pixels(Gdiplus::Image* image) {
  const INT w = static_cast<INT>(image->GetWidth()), h = static_cast<INT>(image->GetHeight());
  Gdiplus::Bitmap copy(w, h, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&copy);
    g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    g.DrawImage(image, 0, 0, w, h);
  }
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  Gdiplus::BitmapData data = {};
  Gdiplus::Rect all(0, 0, w, h);
  if (copy.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
    return {};
  for (INT y = 0; y < h; ++y)
    memcpy(&out[static_cast<size_t>(y) * w],
           static_cast<const uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride,
           static_cast<size_t>(w) * 4);
  copy.UnlockBits(&data);
  return out;
}

uint32_t Alpha(uint32_t argb) { return argb >> 24; }

// How sharp a picture is: the sum over the picture of the differences between neighbouring
// pixels' premultiplied green, across and down. A stretched smaller picture scores lower.
double Sharpness(const std::vector<uint32_t>& p, int w, int h) {
  auto g = [&](int x, int y) {
    const uint32_t c = p[static_cast<size_t>(y) * w + x];
    return static_cast<int>(((c >> 8) & 0xFF) * Alpha(c) / 255);
  };
  double sum = 0;
  for (int y = 0; y + 1 < h; ++y)
    for (int x = 0; x + 1 < w; ++x)
      sum += std::abs(g(x + 1, y) - g(x, y)) + std::abs(g(x, y + 1) - g(x, y));
  return sum;
}

}  // namespace

TEST(SkinForDpi, TheStartPictureHasTheScaledSizeAtEachDpi) {
  struct {
    int32_t dpi;
    UINT width, height;
    int32_t set;
    bool scaled;
  } cases[] = {{96, 1055, 588, 100, false},
               {120, 1319, 735, 150, true},
               {144, 1583, 882, 150, false},
               {192, 2110, 1176, 200, false},
               {168, 1846, 1029, 200, true}};
  for (const auto& c : cases) {
    const TSkinPictureForDpi p = LoadSkinPictureForDpi(L"bg", c.dpi);
    ASSERT_TRUE(p.Image) << c.dpi;
    EXPECT_EQ(p.Image->GetWidth(), c.width) << c.dpi;
    EXPECT_EQ(p.Image->GetHeight(), c.height) << c.dpi;
    EXPECT_EQ(p.SetPercent, c.set) << c.dpi;
    EXPECT_EQ(p.Scaled, c.scaled) << c.dpi;
  }
}

TEST(SkinForDpi, At96EveryPictureIsTodaysPicturePixelForPixel) {
  std::vector<const wchar_t*> names(std::begin(kNames), std::end(kNames));
  for (int id = 1; id <= 6; ++id) names.push_back(MAKEINTRESOURCEW(id));
  for (const wchar_t* name : names) {
    TGPImage today;
    LoadSkinImage(name, RT_RCDATA, today);
    const TSkinPictureForDpi p = LoadSkinPictureForDpi(name, 96);
    ASSERT_TRUE(today && p.Image) << Narrow(name);
    EXPECT_FALSE(p.Scaled);
    EXPECT_EQ(p.Image->GetWidth(), today->GetWidth()) << Narrow(name);
    EXPECT_EQ(p.Image->GetHeight(), today->GetHeight()) << Narrow(name);
    EXPECT_TRUE(Pixels(p.Image.get()) == Pixels(today.get())) << Narrow(name);
  }
}

TEST(SkinForDpi, EachSetHoldsEveryPictureAtItsScaledSize) {
  // The drawing script and the program agree on every size (looks scaled one by one).
  for (int32_t dpi : {144, 192}) {
    for (const wchar_t* name : kNames) {
      int w = 0, h = 0;
      ASSERT_TRUE(SkinImageExtent(name, RT_RCDATA, w, h)) << Narrow(name);
      const TSkinSize want = SkinPictureSize(w, h, SkinPictureLooks(name), dpi);
      const TSkinPictureForDpi p = LoadSkinPictureForDpi(name, dpi);
      ASSERT_TRUE(p.Image) << Narrow(name) << " at " << dpi;
      EXPECT_EQ(static_cast<int32_t>(p.Image->GetWidth()), want.Width)
          << Narrow(name) << " at " << dpi;
      EXPECT_EQ(static_cast<int32_t>(p.Image->GetHeight()), want.Height)
          << Narrow(name) << " at " << dpi;
      EXPECT_TRUE(p.Image->GetPixelFormat() & PixelFormatAlpha) << Narrow(name);
    }
    for (int id = 1; id <= 6; ++id) {
      const TSkinPictureForDpi p = LoadSkinPictureForDpi(MAKEINTRESOURCEW(id), dpi);
      ASSERT_TRUE(p.Image) << id << " at " << dpi;
      EXPECT_EQ(p.Image->GetWidth(), static_cast<UINT>(SkinScaleToDpi(48, dpi)));
      EXPECT_EQ(p.Image->GetHeight(), static_cast<UINT>(SkinScaleToDpi(48, dpi)));
    }
  }
}

TEST(SkinForDpi, At120ThePictureIsMadeFromThe150SetOnceAndKept) {
  const size_t before = ScaledSkinPicturesMade();
  const TSkinPictureForDpi first = LoadSkinPictureForDpi(L"BG", 120);
  const TSkinPictureForDpi again = LoadSkinPictureForDpi(L"bg", 120);
  ASSERT_TRUE(first.Image && again.Image);
  EXPECT_EQ(first.SetPercent, 150);
  EXPECT_TRUE(first.Scaled);
  EXPECT_EQ(again.Image.get(), first.Image.get());  // kept, not made again
  EXPECT_EQ(ScaledSkinPicturesMade(), before + 1);

  // Made from the larger set, not the 100 % picture stretched up: sharper than that stretch.
  TGPImage small;
  LoadSkinImage(L"bg", RT_RCDATA, small);
  ASSERT_TRUE(small);
  Gdiplus::Bitmap stretched(1319, 735, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&stretched);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
    g.DrawImage(small.get(), Gdiplus::Rect(0, 0, 1319, 735), 0, 0, 1055, 588, Gdiplus::UnitPixel);
  }
  const double made = Sharpness(Pixels(first.Image.get()), 1319, 735);
  const double stretch = Sharpness(Pixels(&stretched), 1319, 735);
  EXPECT_GT(made, stretch * 1.04) << made << " vs " << stretch;

  // Where the picture is smooth (the framed login area's gradient) it has the 150 % picture's
  // colours at the same place, and it is transparent outside the window's shape.
  TGPImage large;
  LoadSkinImage(L"bg_150", RT_RCDATA, large);
  ASSERT_TRUE(large);
  const std::vector<uint32_t> p = Pixels(first.Image.get());
  const std::vector<uint32_t> q = Pixels(large.get());
  for (int shift : {0, 8, 16, 24}) {
    const int a = (p[static_cast<size_t>(500) * 1319 + 700] >> shift) & 0xFF;
    const int b = (q[static_cast<size_t>(600) * 1583 + 840] >> shift) & 0xFF;
    EXPECT_LE(std::abs(a - b), 2) << shift;
  }
  EXPECT_EQ(Alpha(p[static_cast<size_t>(10) * 1319 + 1310]), 0u);
}

TEST(SkinForDpi, LooksOfAStripAreScaledEachOnItsOwn) {
  // Four looks of 39 pixels at 100 %: 49 each at 120 DPI. The normal look is transparent at its
  // edges, the hover look a red plate from edge to edge; scaled as one picture the plate's first
  // column would take in the transparent column beside it.
  const TSkinPictureForDpi p = LoadSkinPictureForDpi(L"btn_frmclose", 120);
  ASSERT_TRUE(p.Image);
  ASSERT_EQ(p.Image->GetWidth(), 196u);
  ASSERT_EQ(p.Image->GetHeight(), 28u);
  const std::vector<uint32_t> px = Pixels(p.Image.get());
  const int mid = 14;
  EXPECT_LT(Alpha(px[mid * 196 + 48]), 16u);   // the normal look's last column
  EXPECT_GT(Alpha(px[mid * 196 + 49]), 240u);  // the hover look's first column
  EXPECT_GT(Alpha(px[mid * 196 + 97]), 240u);  // the hover look's last column
  EXPECT_GT(Alpha(px[mid * 196 + 98]), 240u);  // the down look's first column
}

TEST(SkinForDpi, FramesAndOtherDpisAndUnknownNames) {
  const TSkinPictureForDpi frame = LoadSkinPictureForDpi(MAKEINTRESOURCEW(3), 120);
  ASSERT_TRUE(frame.Image);
  EXPECT_EQ(frame.SetPercent, 150);
  EXPECT_EQ(frame.Image->GetWidth(), 60u);
  // Below 96 DPI the 100 % picture is scaled down; above 192 the 200 % one is the largest there is.
  const TSkinPictureForDpi small = LoadSkinPictureForDpi(L"img_icon", 72);
  ASSERT_TRUE(small.Image);
  EXPECT_EQ(small.SetPercent, 100);
  EXPECT_EQ(small.Image->GetWidth(), 36u);
  const TSkinPictureForDpi large = LoadSkinPictureForDpi(L"img_icon", 240);
  ASSERT_TRUE(large.Image);
  EXPECT_EQ(large.SetPercent, 200);
  EXPECT_EQ(large.Image->GetWidth(), 120u);
  // A DPI beyond any Windows offers is taken as 480 (500 %), not as a picture of gigabytes.
  const TSkinPictureForDpi absurd = LoadSkinPictureForDpi(L"img_icon", 1000000);
  ASSERT_TRUE(absurd.Image);
  EXPECT_EQ(absurd.Image->GetWidth(), 240u);
  EXPECT_FALSE(LoadSkinPictureForDpi(L"no_such_picture", 120).Image);
  EXPECT_FALSE(LoadSkinPictureForDpi(L"no_such_picture", 144).Image);
  EXPECT_FALSE(LoadSkinPictureForDpi(MAKEINTRESOURCEW(7), 120).Image);
  EXPECT_FALSE(LoadSkinPictureForDpi(nullptr, 96).Image);
  // A DPI of 0 or below counts as 96.
  const TSkinPictureForDpi zero = LoadSkinPictureForDpi(L"bg", 0);
  ASSERT_TRUE(zero.Image);
  EXPECT_EQ(zero.Image->GetWidth(), 1055u);
}

TEST(AppIcon, CarriesTheIconSizesOfEveryScaleFrom100To200) {
  // Small icons 16, 20, 24, 32 and large ones 32, 40, 48, 64 at 96 to 192 DPI; 256 for Explorer.
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC group = FindResourceW(module, L"MAINICON", RT_GROUP_ICON);
  ASSERT_TRUE(group);
  auto* dir = static_cast<BYTE*>(LockResource(LoadResource(module, group)));
  ASSERT_TRUE(dir);
  for (int size : {16, 20, 24, 32, 40, 48, 64, 256}) {
    const int id = LookupIconIdFromDirectoryEx(dir, TRUE, size, size, LR_DEFAULTCOLOR);
    ASSERT_NE(id, 0) << size;
    HRSRC entry = FindResourceW(module, MAKEINTRESOURCEW(id), RT_ICON);
    ASSERT_TRUE(entry) << size;
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, entry)));
    const DWORD length = SizeofResource(module, entry);
    ASSERT_GE(length, 24u);
    int width = 0;
    if (memcmp(bytes, "\x89PNG", 4) == 0)
      width = (bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19];
    else
      width = reinterpret_cast<const BITMAPINFOHEADER*>(bytes)->biWidth;
    EXPECT_EQ(width, size) << "the icon chosen for " << size << " pixels";
  }
}
