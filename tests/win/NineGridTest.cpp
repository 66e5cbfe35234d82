// Nine-grid and clipped drawing compared pixel by pixel on GDI+ bitmaps.
#include <gtest/gtest.h>

#include "ui/NineGrid.h"

#include <memory>

namespace {

using Gdiplus::ARGB;
using Gdiplus::Bitmap;
using Gdiplus::Color;

std::unique_ptr<Bitmap> NewBitmap(int w, int h) {
  return std::make_unique<Bitmap>(w, h, PixelFormat32bppARGB);
}

ARGB Pixel(Bitmap& b, int x, int y) {
  Color c;
  b.GetPixel(x, y, &c);
  return c.GetValue();
}

// Every pixel different: colour encodes (x, y).
std::unique_ptr<Bitmap> Gradient(int w, int h) {
  auto b = NewBitmap(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b->SetPixel(x, y, Color(255, (x * 37) & 0xFF, (y * 11) & 0xFF, (x * 5 + y * 3) & 0xFF));
  return b;
}

// A picture whose nine regions (cut at the grid) each have one flat colour, so the expected
// result of any stretch is known exactly: the region colour at every pixel.
ARGB RegionColour(int col, int row) {
  static const ARGB colours[3][3] = {{0xFF102030, 0xFF405060, 0xFF708090},
                                     {0xFFA0B0C0, 0x80D0E0F0, 0xFF112233},
                                     {0xFF445566, 0xFF778899, 0xFFAABBCC}};
  return colours[row][col];
}
int Band(int v, int first, int second) { return v < first ? 0 : (v < second ? 1 : 2); }

std::unique_ptr<Bitmap> Regions(int w, int h, const TRect& g) {
  auto b = NewBitmap(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b->SetPixel(x, y, Color(RegionColour(Band(x, g.Left, g.Right), Band(y, g.Top, g.Bottom))));
  return b;
}

// Nearest-neighbour sampling with half-pixel offsets: stretching flat regions stays exact.
std::unique_ptr<Gdiplus::Graphics> ExactGraphics(Bitmap& b) {
  auto g = std::make_unique<Gdiplus::Graphics>(&b);
  g->SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
  g->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  g->SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
  return g;
}

// Checks a nine-grid result: each destination pixel belongs to the region given by the corner
// sizes kept from the picture (W x H cut by grid).
void ExpectNineGrid(Bitmap& out, const TRect& dest, int W, int H, const TRect& grid) {
  const int rightW = W - grid.Right, bottomH = H - grid.Bottom;
  int bad = 0;
  for (int y = dest.Top; y < dest.Bottom; ++y)
    for (int x = dest.Left; x < dest.Right; ++x) {
      int col = Band(x - dest.Left, grid.Left, dest.Width() - rightW);
      int row = Band(y - dest.Top, grid.Top, dest.Height() - bottomH);
      if (Pixel(out, x, y) != RegionColour(col, row) && ++bad <= 5)
        ADD_FAILURE() << "pixel (" << x << "," << y << ") " << std::hex << Pixel(out, x, y)
                      << " expected " << RegionColour(col, row);
    }
  EXPECT_EQ(bad, 0);
}

}  // namespace

TEST(NineGrid, DestinationAsLargeAsThePictureReproducesIt) {
  const TRect grid{5, 4, 14, 9};
  auto pic = Gradient(20, 12);
  auto out = NewBitmap(20, 12);
  {
    Gdiplus::Graphics g(out.get());  // default settings, as the elements use them
    DrawNineGrid(&g, pic.get(), TRect{0, 0, 20, 12}, grid);
  }
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(Pixel(*out, x, y), Pixel(*pic, x, y)) << x << "," << y;

  // The same through a part of a wider strip (the toolbar's looks): look 2 of four.
  auto strip = Gradient(80, 12);
  auto out2 = NewBitmap(20, 12);
  {
    Gdiplus::Graphics g(out2.get());
    DrawNineGridPart(&g, strip.get(), TRect{0, 0, 20, 12}, TRect{40, 0, 60, 12}, grid);
  }
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(Pixel(*out2, x, y), Pixel(*strip, 40 + x, y));
}

TEST(NineGrid, CornersKeepTheirSizeAndEdgesStretch) {
  // Title band: 6x32 cut (2, 2, 4, 30) on 1000x32; dialog back: 284x48 cut (3, 31, 281, 45) on
  // 343x126; toolbar look 9x24 cut (3, 3, 5, 21) on 22x24; and an offset destination.
  struct Case {
    int W, H;
    TRect grid, dest;
    int outW, outH;
  } cases[] = {
      {6, 32, {2, 2, 4, 30}, {0, 0, 1000, 32}, 1000, 32},
      {284, 48, {3, 31, 281, 45}, {0, 0, 343, 126}, 343, 126},
      {9, 24, {3, 3, 5, 21}, {0, 0, 22, 24}, 22, 24},
      {9, 24, {3, 3, 5, 21}, {7, 5, 40, 61}, 50, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " on " << c.dest.Width() << "x"
                                    << c.dest.Height());
    auto pic = Regions(c.W, c.H, c.grid);
    auto out = NewBitmap(c.outW, c.outH);
    {
      auto g = ExactGraphics(*out);
      DrawNineGrid(g.get(), pic.get(), c.dest, c.grid);
    }
    ExpectNineGrid(*out, c.dest, c.W, c.H, c.grid);
    // Nothing outside the destination.
    if (c.dest.Left > 0) {
      EXPECT_EQ(Pixel(*out, c.dest.Left - 1, c.dest.Top), 0u);
    }
    if (c.dest.Bottom < c.outH) {
      EXPECT_EQ(Pixel(*out, c.dest.Left, c.dest.Bottom), 0u);
    }
  }
}

TEST(NineGrid, PartOfAStripUsesOnlyThatLook) {
  // A strip of four 9x24 looks (the toolbar's): look 2 holds the region picture, the other looks
  // a junk colour. Drawing look 2 must give what the look alone gives, without any junk.
  const TRect grid{3, 3, 5, 21};
  const ARGB junk = 0xFFFF00FF;
  auto look = Regions(9, 24, grid);
  auto strip = NewBitmap(36, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 36; ++x)
      strip->SetPixel(x, y, x / 9 == 2 ? Color(Pixel(*look, x - 18, y)) : Color(junk));
  auto fromStrip = NewBitmap(30, 40), alone = NewBitmap(30, 40);
  {
    auto g = ExactGraphics(*fromStrip);
    DrawNineGridPart(g.get(), strip.get(), TRect{0, 0, 30, 40}, TRect{18, 0, 27, 24}, grid);
  }
  {
    auto g = ExactGraphics(*alone);
    DrawNineGrid(g.get(), look.get(), TRect{0, 0, 30, 40}, grid);
  }
  // Wine's GDI+ may leave the first column of a piece stretched from inside a larger bitmap
  // transparent (float rounding at the source rectangle's edge), so that column is only checked
  // for junk.
  int junkSeen = 0, diffs = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 30; ++x) {
      if (Pixel(*fromStrip, x, y) == junk) ++junkSeen;
      if (x != grid.Left && Pixel(*fromStrip, x, y) != Pixel(*alone, x, y)) ++diffs;
    }
  EXPECT_EQ(junkSeen, 0);
  EXPECT_EQ(diffs, 0);
  // Its corners are the look's corners, unscaled.
  EXPECT_EQ(Pixel(*fromStrip, 0, 0), RegionColour(0, 0));
  EXPECT_EQ(Pixel(*fromStrip, 29, 39), RegionColour(2, 2));
  EXPECT_EQ(Pixel(*fromStrip, 26, 37), RegionColour(2, 2));
}

TEST(NineGrid, MissingGraphicsOrImageDrawsNothing) {
  auto pic = Gradient(6, 6);
  auto out = NewBitmap(6, 6);
  Gdiplus::Graphics g(out.get());
  DrawNineGrid(nullptr, pic.get(), TRect{0, 0, 6, 6}, TRect{2, 2, 4, 4});
  DrawNineGrid(&g, nullptr, TRect{0, 0, 6, 6}, TRect{2, 2, 4, 4});
  DrawNineGridPart(&g, nullptr, TRect{0, 0, 6, 6}, TRect{0, 0, 6, 6}, TRect{2, 2, 4, 4});
  // Narrower than the corners together: middle pieces are skipped, the corners still show.
  DrawNineGrid(&g, pic.get(), TRect{0, 0, 3, 6}, TRect{2, 2, 4, 4});
  g.Flush(Gdiplus::FlushIntentionSync);
  EXPECT_EQ(Pixel(*out, 5, 5), 0u);
  EXPECT_EQ(Pixel(*out, 0, 0), Pixel(*pic, 0, 0));
}

TEST(NineGrid, BltNineGridBetweenDeviceContexts) {
  const TRect grid{2, 2, 4, 30};
  auto pic = Regions(6, 32, grid);
  // Source DC: the picture drawn into a 32-bit DIB; destination DC 200x40.
  auto makeDib = [](HDC dc, int w, int h, void** bits) {
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    return CreateDIBSection(dc, &bi, DIB_RGB_COLORS, bits, nullptr, 0);
  };
  HDC screen = GetDC(nullptr);
  HDC srcDC = CreateCompatibleDC(screen), dstDC = CreateCompatibleDC(screen);
  void *srcBits = nullptr, *dstBits = nullptr;
  HBITMAP srcBmp = makeDib(screen, 6, 32, &srcBits), dstBmp = makeDib(screen, 200, 40, &dstBits);
  ReleaseDC(nullptr, screen);
  HGDIOBJ oldSrc = SelectObject(srcDC, srcBmp), oldDst = SelectObject(dstDC, dstBmp);
  auto* s = static_cast<uint32_t*>(srcBits);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 6; ++x) s[y * 6 + x] = Pixel(*pic, x, y) | 0xFF000000u;
  SetStretchBltMode(dstDC, COLORONCOLOR);
  BltNineGrid(dstDC, srcDC, TRect{10, 4, 190, 36}, TRect{0, 0, 6, 32}, grid);
  GdiFlush();
  auto* d = static_cast<uint32_t*>(dstBits);
  int bad = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) {
      uint32_t expected = 0;
      if (x >= 10 && x < 190 && y >= 4 && y < 36)
        expected = RegionColour(Band(x - 10, 2, 180 - 2), Band(y - 4, 2, 32 - 2)) | 0xFF000000u;
      if ((d[y * 200 + x] | (expected ? 0xFF000000u : 0)) != expected) ++bad;
    }
  EXPECT_EQ(bad, 0);
  SelectObject(srcDC, oldSrc);
  SelectObject(dstDC, oldDst);
  DeleteObject(srcBmp);
  DeleteObject(dstBmp);
  DeleteDC(srcDC);
  DeleteDC(dstDC);
}

TEST(DrawImageClipped, FullClipEqualsAPlainDrawAndPartsAddUp) {
  auto pic = Gradient(40, 30);
  const TRect full{5, 3, 85, 63};      // 80x60: the 20x15 part below doubled
  const TRect source{10, 8, 30, 23};
  auto plain = NewBitmap(90, 70), clipped = NewBitmap(90, 70), halves = NewBitmap(90, 70);
  {
    auto g = ExactGraphics(*plain);
    g->DrawImage(pic.get(), Gdiplus::RectF(5, 3, 80, 60), 10, 8, 20, 15, Gdiplus::UnitPixel);
  }
  {
    auto g = ExactGraphics(*clipped);
    DrawImageClipped(g.get(), pic.get(), full, source, full);
  }
  {
    // Two halves split on an even boundary give the same picture as one draw.
    auto g = ExactGraphics(*halves);
    DrawImageClipped(g.get(), pic.get(), full, source, TRect{5, 3, 45, 63});
    DrawImageClipped(g.get(), pic.get(), full, source, TRect{45, 3, 85, 63});
  }
  int diffs = 0, halfDiffs = 0, drawn = 0;
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 90; ++x) {
      ARGB p = Pixel(*plain, x, y);
      if (p) ++drawn;
      if (Pixel(*clipped, x, y) != p) ++diffs;
      if (Pixel(*halves, x, y) != p) ++halfDiffs;
    }
  EXPECT_EQ(drawn, 80 * 60);
  EXPECT_EQ(diffs, 0);
  EXPECT_EQ(halfDiffs, 0);
  EXPECT_EQ(Pixel(*clipped, 5, 3), Pixel(*pic, 10, 8));
  EXPECT_EQ(Pixel(*clipped, 84, 62), Pixel(*pic, 29, 22));

  // An empty clip draws nothing.
  auto none = NewBitmap(90, 70);
  {
    auto g = ExactGraphics(*none);
    DrawImageClipped(g.get(), pic.get(), full, source, TRect{20, 20, 20, 40});
  }
  EXPECT_EQ(Pixel(*none, 20, 20), 0u);
}

TEST(IconTitleFont, GivesAFaceNameAndAPositiveHeight) {
  std::wstring face = L"unset";
  int32_t height = -1;
  ASSERT_TRUE(GetIconTitleFont(face, height));
  EXPECT_FALSE(face.empty());
  EXPECT_LE(face.size(), 32u);
  EXPECT_GT(height, 0);
}
