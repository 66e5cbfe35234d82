// Skin resources and layered painting: LoadSkinImage against the resources linked into this test
// program (the same resource script as the launcher), and a layered window on the real screen.
#include <gtest/gtest.h>

#include "ui/stdUISkin.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

struct TSkinEntry {
  const wchar_t* Name;  // as the windows ask for it
  UINT Width, Height;
};

// Every picture of the skin with its size; a wrong-sized picture breaks the windows' layout.
const TSkinEntry kSkin[] = {
    {L"bg", 1055, 588},
    {L"Btn_FrmClose", 156, 22},
    {L"Btn_FrmMax", 108, 22},
    {L"Btn_Frmrestore", 108, 22},
    {L"Btn_Frmmin", 108, 22},
    {L"BTN_FRMMENU", 108, 22},
    {L"btn_pub_close", 80, 23},
    {L"BTN_PUB_MIN", 80, 23},
    {L"btn_pub_normal", 292, 23},
    {L"btn_pub_ok", 292, 23},
    {L"DeskTip", 210, 65},
    {L"img_addaccount", 284, 150},
    {L"img_Frmback", 6, 32},
    {L"img_Frmline", 45, 1},
    {L"img_fullscreen", 338, 64},
    {L"img_icon", 48, 48},
    {L"img_pub_frmback", 284, 48},
    {L"img_tab_close", 48, 16},
    {L"img_tab_icon_default", 16, 16},
    {L"img_tab_item", 573, 32},
    {L"img_tab_process", 256, 16},
    {L"img_tb_arrow", 16, 16},
    {L"img_tb_dropdown", 44, 24},
    {L"img_tb_item", 36, 24},
    {L"tb_addaccount", 16, 16},
    {L"tb_fullscreen", 16, 16},
    {L"tb_voiceopen", 16, 16},
    {L"tb_voiceclose", 16, 16},
    {L"tb_minimize", 16, 16},
    {L"tb_tool", 16, 16},
};

Gdiplus::ARGB PixelOf(Gdiplus::Image* image, int x, int y) {
  // Draw into a bitmap: works for any image, and forces GDI+ to decode now.
  Gdiplus::Bitmap copy(static_cast<INT>(image->GetWidth()), static_cast<INT>(image->GetHeight()),
                       PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&copy);
    g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    g.DrawImage(image, 0, 0, static_cast<INT>(image->GetWidth()),
                static_cast<INT>(image->GetHeight()));
  }
  Gdiplus::Color c;
  copy.GetPixel(x, y, &c);
  return c.GetValue();
}

}  // namespace

TEST(LoadSkinImage, EveryPictureOfTheSkinLoadsWithItsSize) {
  for (const TSkinEntry& e : kSkin) {
    TGPImage image;
    LoadSkinImage(e.Name, RT_RCDATA, image);
    ASSERT_TRUE(image) << "missing skin picture";
    EXPECT_EQ(image->GetWidth(), e.Width) << std::string(e.Name, e.Name + wcslen(e.Name));
    EXPECT_EQ(image->GetHeight(), e.Height) << std::string(e.Name, e.Name + wcslen(e.Name));
    EXPECT_TRUE(image->GetPixelFormat() & PixelFormatAlpha);
  }
  for (int id = 1; id <= 6; ++id) {
    TGPImage frame;
    LoadSkinImage(MAKEINTRESOURCEW(id), RT_RCDATA, frame);
    ASSERT_TRUE(frame) << "frame " << id;
    EXPECT_EQ(frame->GetWidth(), 48u);
    EXPECT_EQ(frame->GetHeight(), 48u);
  }
}

TEST(LoadSkinImage, NamesMatchInAnyLetterCase) {
  TGPImage upper, mixed, lower;
  LoadSkinImage(L"IMG_FRMBACK", RT_RCDATA, upper);
  LoadSkinImage(L"img_Frmback", RT_RCDATA, mixed);
  LoadSkinImage(std::wstring(L"img_frmback"), RT_RCDATA, lower);
  ASSERT_TRUE(upper && mixed && lower);
  for (int y : {0, 15, 31})
    for (int x : {0, 3, 5}) {
      EXPECT_EQ(PixelOf(mixed.get(), x, y), PixelOf(upper.get(), x, y));
      EXPECT_EQ(PixelOf(lower.get(), x, y), PixelOf(upper.get(), x, y));
    }
}

TEST(LoadSkinImage, UnknownNamesLeaveTheImageAsItWas) {
  TGPImage unset;
  LoadSkinImage(L"img_tab_side", RT_RCDATA, unset);
  LoadSkinImage(L"img_tab_newtab", RT_RCDATA, unset);
  LoadSkinImage(MAKEINTRESOURCEW(7), RT_RCDATA, unset);
  EXPECT_FALSE(unset);
  // A set image stays what it was, and so does a picture of another resource type.
  TGPImage kept;
  LoadSkinImage(L"img_icon", RT_RCDATA, kept);
  ASSERT_TRUE(kept);
  Gdiplus::Image* before = kept.get();
  LoadSkinImage(L"no_such_picture", RT_RCDATA, kept);
  LoadSkinImage(L"bg", RT_BITMAP, kept);
  EXPECT_EQ(kept.get(), before);
  EXPECT_EQ(kept->GetWidth(), 48u);
}

TEST(LoadSkinImage, ImagesOutliveEveryOtherHolderAndDecodeLate) {
  // The image decodes from memory it owns: loading many others and dropping the first holder
  // must not disturb it. The start picture is transparent at its top-right corner and opaque in
  // the framed login area.
  TGPImage shared;
  {
    TGPImage first;
    LoadSkinImage(L"bg", RT_RCDATA, first);
    ASSERT_TRUE(first);
    shared = first;
  }
  for (int i = 0; i < 20; ++i) {
    TGPImage other;
    LoadSkinImage(kSkin[i % 30].Name, RT_RCDATA, other);
  }
  EXPECT_EQ(shared.use_count(), 1);
  EXPECT_EQ(PixelOf(shared.get(), 1054, 0) >> 24, 0u);
  EXPECT_EQ(PixelOf(shared.get(), 600, 400) >> 24, 255u);
}

TEST(SkinObjects, AreCreatedOnceWithTheirValues) {
  CreateSkinObjects();
  ASSERT_TRUE(SkinBorderPen);
  Gdiplus::Color c;
  SkinBorderPen->GetColor(&c);
  EXPECT_EQ(c.GetValue(), 0xC8A0B4D2u);
  EXPECT_FLOAT_EQ(SkinBorderPen->GetWidth(), 1.0f);
  EXPECT_EQ(SkinToolbarGridRect, (TRect{3, 3, 5, 21}));
  EXPECT_EQ(SkinDialogGridRect, (TRect{3, 31, 281, 45}));
  ASSERT_TRUE(SkinDialogBackImage);
  EXPECT_EQ(SkinDialogBackImage->GetWidth(), 284u);
  Gdiplus::Pen* pen = SkinBorderPen.get();
  CreateSkinObjects();
  EXPECT_EQ(SkinBorderPen.get(), pen);
  FreeSkinObjects();
  EXPECT_FALSE(SkinBorderPen);
  EXPECT_FALSE(SkinDialogBackImage);
}

namespace {

LRESULT CALLBACK PlainWndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  return DefWindowProcW(h, m, w, l);
}

// A bare layered popup of the given size at (x, y).
HWND MakeLayeredWindow(int x, int y, int w, int h) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = PlainWndProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"SkinTestLayered";
  RegisterClassW(&wc);
  return CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW, L"SkinTestLayered", L"", WS_POPUP, x,
                         y, w, h, nullptr, nullptr, wc.hInstance, nullptr);
}

uint32_t SurfacePixel(const TLayeredSurface& s, int x, int y) {
  const int w = s.Info.bmiHeader.biWidth, h = s.Info.bmiHeader.biHeight;
  return static_cast<const uint32_t*>(s.Bits)[(h - 1 - y) * w + x];  // rows bottom-up
}

COLORREF ScreenPixel(int x, int y) {
  HDC screen = GetDC(nullptr);
  COLORREF c = GetPixel(screen, x, y);
  ReleaseDC(nullptr, screen);
  return c;
}

void Pump(DWORD ms) {
  DWORD start = GetTickCount();
  MSG msg;
  while (GetTickCount() - start < ms) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(10);
  }
}

}  // namespace

TEST(LayeredSurface, PushShowsThePictureWithPremultipliedAlphaAtTheWindowPosition) {
  // A 40x30 picture: opaque red left half, half-transparent blue right half, transparent bottom.
  auto bitmap = std::make_shared<Gdiplus::Bitmap>(40, 30, PixelFormat32bppARGB);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      bitmap->SetPixel(x, y, y >= 25 ? Gdiplus::Color(0, 0, 0, 0)
                                     : (x < 20 ? Gdiplus::Color(255, 255, 0, 0)
                                               : Gdiplus::Color(128, 0, 0, 255)));
  HWND wnd = MakeLayeredWindow(100, 120, 40, 30);
  ASSERT_TRUE(wnd);
  TLayeredSurface surface;
  surface.Image = bitmap;
  SetupLayeredSurface(wnd, surface);
  ASSERT_TRUE(surface.MemDC && surface.Bitmap && surface.Bits);
  EXPECT_EQ(surface.Info.bmiHeader.biSize, 40u);
  EXPECT_EQ(surface.Info.bmiHeader.biWidth, 40);
  EXPECT_EQ(surface.Info.bmiHeader.biHeight, 30);
  EXPECT_EQ(surface.Info.bmiHeader.biBitCount, 32);
  EXPECT_EQ(surface.Info.bmiHeader.biSizeImage, 40u * 30u * 4u);
  EXPECT_EQ(surface.Blend.AlphaFormat, AC_SRC_ALPHA);
  EXPECT_EQ(surface.Blend.SourceConstantAlpha, 255);
  EXPECT_EQ(SurfacePixel(surface, 5, 5), 0u);  // a fresh DIB is transparent
  ShowWindow(wnd, SW_SHOWNOACTIVATE);
  PushLayeredSurface(wnd, surface);
  GdiFlush();
  // The surface holds premultiplied BGRA.
  EXPECT_EQ(SurfacePixel(surface, 5, 5), 0xFFFF0000u);
  uint32_t half = SurfacePixel(surface, 30, 5);
  EXPECT_NEAR(static_cast<int>(half >> 24), 128, 1);
  EXPECT_NEAR(static_cast<int>(half & 0xFF), 128, 1);
  EXPECT_EQ((half >> 8) & 0xFFFF, 0u);
  EXPECT_EQ(SurfacePixel(surface, 5, 27), 0u);
  // On screen at the window's position: the opaque part shows as it is.
  Pump(200);
  EXPECT_EQ(ScreenPixel(105, 125), RGB(255, 0, 0));
  // Set up again (the desktop icon does it every frame): a fresh transparent surface.
  SetupLayeredSurface(wnd, surface);
  EXPECT_EQ(SurfacePixel(surface, 5, 5), 0u);
  surface.Release();
  DestroyWindow(wnd);
}

TEST(SkinArt, StartPictureButtonsFillTheirHotRectanglesExactly) {
  TGPImage bg;
  LoadSkinImage(L"bg", RT_RCDATA, bg);
  ASSERT_TRUE(bg);
  Gdiplus::Bitmap copy(1055, 588, PixelFormat32bppARGB);
  {
    Gdiplus::Graphics g(&copy);
    g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    g.DrawImage(bg.get(), 0, 0, 1055, 588);
  }
  auto px = [&](int x, int y) {
    Gdiplus::Color c;
    copy.GetPixel(x, y, &c);
    return c.GetValue();
  };
  auto brightness = [&](int x, int y) {
    Gdiplus::ARGB v = px(x, y);
    return static_cast<int>((v >> 16) & 0xFF) + static_cast<int>((v >> 8) & 0xFF) +
           static_cast<int>(v & 0xFF);
  };
  // The five link buttons: their dark outline is the first and last column of each rectangle,
  // and the banner shows right beside them.
  const Gdiplus::ARGB outline = 0xFF0C3A78;
  for (int x0 : {412, 530, 648, 766, 884}) {
    const int x1 = x0 + 92, mid = 233;
    EXPECT_EQ(px(x0, mid), outline) << x0;
    EXPECT_EQ(px(x1, mid), outline) << x0;
    EXPECT_EQ(px(x0 + 46, 218), outline) << x0;
    EXPECT_EQ(px(x0 + 46, 249), outline) << x0;
    EXPECT_NE(px(x0 - 1, mid), outline) << x0;
    EXPECT_NE(px(x1 + 1, mid), outline) << x0;
    EXPECT_NE(px(x0 + 46, 217), outline) << x0;
    EXPECT_NE(px(x0 + 46, 250), outline) << x0;
  }
  // Minimise and close: a light plate over exactly their rectangles, with a white glyph inside.
  for (int x0 : {960, 988}) {
    EXPECT_GT(brightness(x0, 160), brightness(x0 - 1, 160) + 20) << x0;
    EXPECT_GT(brightness(x0 + 18, 160), brightness(x0 + 19, 160) + 20) << x0;
    EXPECT_GT(brightness(x0 + 9, 155), brightness(x0 + 9, 154) + 20) << x0;
    EXPECT_GT(brightness(x0 + 9, 172), brightness(x0 + 9, 173) + 20) << x0;
  }
  EXPECT_EQ(px(969, 165), 0xFFFFFFFFu);  // the minimise bar
  EXPECT_EQ(px(997, 164), 0xFFFFFFFFu);  // the centre of the close cross
  // The framed login area is opaque from (304, 268) to the bottom edge, and the corners of the
  // picture are transparent (its rounded edge).
  for (int y : {268, 400, 587})
    for (int x : {304, 700, 1033}) EXPECT_EQ(px(x, y) >> 24, 255u) << x << "," << y;
  EXPECT_EQ(px(0, 587) >> 24, 0u);
  EXPECT_EQ(px(1054, 587) >> 24, 0u);
  EXPECT_EQ(px(1054, 120) >> 24, 0u);
}

// The application icon: classic bitmaps for the small sizes (every loader reads them) and the
// 64- and 256-pixel images stored as PNGs (a quarter of a megabyte less in the executable), which
// the system's icon loader decodes.
TEST(AppIcon, TheLargeImagesArePngsThatLoadAsIconsOfTheirSize) {
  HMODULE self = GetModuleHandleW(nullptr);
  HRSRC groupRes = FindResourceW(self, L"MAINICON", RT_GROUP_ICON);
  ASSERT_NE(groupRes, nullptr);
  auto* group = static_cast<BYTE*>(LockResource(LoadResource(self, groupRes)));
  ASSERT_NE(group, nullptr);
  for (int size : {16, 24, 32, 48, 64, 256}) {
    SCOPED_TRACE(size);
    const int id = LookupIconIdFromDirectoryEx(group, TRUE, size, size, LR_DEFAULTCOLOR);
    HRSRC res = FindResourceW(self, MAKEINTRESOURCEW(id), RT_ICON);
    ASSERT_NE(res, nullptr);
    const DWORD bytes = SizeofResource(self, res);
    auto* data = static_cast<BYTE*>(LockResource(LoadResource(self, res)));
    ASSERT_NE(data, nullptr);
    const bool png = bytes > 8 && memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0;
    EXPECT_EQ(png, size >= 48);
    if (size >= 48) {
      EXPECT_LT(bytes, 64u * 1024u);
    }
    HICON icon = CreateIconFromResourceEx(data, bytes, TRUE, 0x00030000, size, size,
                                          LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr);
    ICONINFO info = {};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bm = {};
    GetObjectW(info.hbmColor, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, size);
    EXPECT_EQ(bm.bmHeight, size);
    // The emblem: its centre is opaque, its corner transparent.
    std::vector<DWORD> px(static_cast<size_t>(size) * size);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = size;
    bi.bmiHeader.biHeight = -size;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetDIBits(dc, info.hbmColor, 0, size, px.data(), &bi, DIB_RGB_COLORS), size);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(px[static_cast<size_t>(size / 2) * size + size / 2] >> 24, 0xFFu);
    EXPECT_LT(px[0] >> 24, 0x10u);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}
