// Declared image sizes read from headers: every format a site icon comes in, the largest entry of
// an icon file (also when the picture inside an entry claims more than the entry), and cut or
// foreign data refused.
#include <gtest/gtest.h>

#include "core/ImageHeader.h"

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Low byte first, as GIF, BMP and ICO store numbers. Bits above the lowest 16 are dropped.
void Le16(Bytes& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Le32(Bytes& b, uint32_t v) {
  Le16(b, v & 0xFFFF);
  Le16(b, v >> 16);
}
// High byte first, as PNG stores numbers: 7000 is 0x1B58 and becomes 00 00 1B 58.
void Be32(Bytes& b, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back((v >> shift) & 0xFF);
}
void Text(Bytes& b, const char* s) {
  for (; *s; ++s) b.push_back(static_cast<uint8_t>(*s));
}

// Signature and IHDR chunk only, 33 bytes in all. Width starts at byte 16 and height at byte 20,
// so the row cut to 20 bytes keeps the width and loses the height. The CRC is left zero, so the
// reader has to accept a header without a valid one.
Bytes Png(uint32_t w, uint32_t h) {
  Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Be32(b, 13);
  Text(b, "IHDR");
  Be32(b, w);
  Be32(b, h);
  for (int i = 0; i < 9; i++) b.push_back(0);  // depth, colour type... and a CRC
  return b;
}

Bytes Gif(uint32_t w, uint32_t h) {
  Bytes b;
  Text(b, "GIF89a");
  Le16(b, w);
  Le16(b, h);
  b.push_back(0);
  return b;
}

// A 40-byte bitmap header without pixels. A negative height, which marks rows stored top-down,
// goes through the cast as its two's complement bits.
Bytes Dib(int32_t w, int32_t h) {
  Bytes b;
  Le32(b, 40);
  Le32(b, static_cast<uint32_t>(w));
  Le32(b, static_cast<uint32_t>(h));
  Le16(b, 1);
  Le16(b, 32);
  for (int i = 0; i < 24; i++) b.push_back(0);
  return b;
}

// The 14-byte file header carries only its `BM` mark; its size and pixel offset fields stay zero.
Bytes Bmp(int32_t w, int32_t h) {
  Bytes b = {'B', 'M'};
  for (int i = 0; i < 12; i++) b.push_back(0);
  Bytes dib = Dib(w, h);
  b.insert(b.end(), dib.begin(), dib.end());
  return b;
}

// The extra 0xFF before 0xC2 is a fill byte the reader must skip. The frame stores height before
// width, at bytes 14 and 16, so the row cut to 16 bytes has a height but no width.
Bytes Jpeg(uint32_t w, uint32_t h) {
  Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 'J', 'F', 0xFF, 0xFF, 0xC2, 0x00, 0x11, 0x08};
  b.push_back(h >> 8);
  b.push_back(h & 0xFF);
  b.push_back(w >> 8);
  b.push_back(w & 0xFF);
  for (int i = 0; i < 10; i++) b.push_back(0);
  return b;
}

// An icon file: each entry names `entrySide` in its directory and holds `picture`.
Bytes Ico(const std::vector<std::pair<uint8_t, Bytes>>& entries) {
  Bytes b;
  Le16(b, 0);
  Le16(b, 1);
  Le16(b, static_cast<uint32_t>(entries.size()));
  // Pictures follow the 6-byte header and one 16-byte directory entry each. With two entries the
  // first picture starts at 38, and after a 40-byte bitmap the second starts at 78.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(entries.size());
  for (const auto& e : entries) {
    b.push_back(e.first);
    b.push_back(e.first);
    for (int i = 0; i < 6; i++) b.push_back(0);
    Le32(b, static_cast<uint32_t>(e.second.size()));
    Le32(b, offset);
    offset += static_cast<uint32_t>(e.second.size());
  }
  for (const auto& e : entries) b.insert(b.end(), e.second.begin(), e.second.end());
  return b;
}

// `n` must not exceed the size, or resize would pad with zeros instead of cutting.
Bytes Cut(Bytes b, size_t n) {
  b.resize(n);
  return b;
}

struct ExtentCase {
  const char* name;
  Bytes bytes;
  bool ok;
  uint32_t width, height;
};

TEST(ReadImageExtent, ReadsTheDeclaredSizeOfEveryIconFormatAndRefusesTheRest) {
  // A bitmap inside an icon declares twice its visible height, because a mask follows the picture:
  // 32 x 64 reads as 32 x 32. The height INT32_MIN has the magnitude 0x80000000, which only the
  // unsigned field can hold.
  const ExtentCase cases[] = {
      {"png", Png(16, 16), true, 16, 16},
      {"png declaring 7000x7000", Png(7000, 7000), true, 7000, 7000},
      {"gif", Gif(32, 24), true, 32, 24},
      {"bmp bottom-up", Bmp(48, 40), true, 48, 40},
      {"bmp top-down", Bmp(48, -40), true, 48, 40},
      {"bmp with the smallest height", Bmp(1, INT32_MIN), true, 1, 0x80000000u},
      {"jpeg after an APP0 segment and fill bytes", Jpeg(640, 480), true, 640, 480},
      {"ico of two bitmaps", Ico({{16, Dib(16, 32)}, {32, Dib(32, 64)}}), true, 32, 32},
      {"ico entry of 0 means 256", Ico({{0, Png(256, 256)}}), true, 256, 256},
      {"ico whose png claims more than its entry", Ico({{16, Png(7000, 7000)}}), true, 7000, 7000},
      {"ico whose bitmap claims more than its entry", Ico({{16, Dib(9000, 18000)}}), true, 9000, 9000},
      {"ico entry pointing past the end", Cut(Ico({{16, Png(16, 16)}}), 6 + 16 + 10), false, 0, 0},
      {"ico without entries", Ico({}), false, 0, 0},
      {"cut png", Cut(Png(16, 16), 20), false, 0, 0},
      {"cut jpeg", Cut(Jpeg(16, 16), 16), false, 0, 0},
      {"jpeg scan before a frame", Bytes{0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 0, 0}, false, 0, 0},
      {"jpeg segment of length 0", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 0, 0, 0}, false, 0, 0},
      {"webp", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'}, false, 0, 0},
      {"html error page", Bytes{'<', 'h', 't', 'm', 'l', '>'}, false, 0, 0},
      {"empty", Bytes{}, false, 0, 0},
  };
  for (const ExtentCase& c : cases) {
    TImageExtent extent;
    // The planted 99 shows that a refusal clears the width instead of leaving the caller's old
    // value.
    extent.Width = 99;
    EXPECT_EQ(ReadImageExtent(c.bytes.data(), c.bytes.size(), extent), c.ok) << c.name;
    EXPECT_EQ(extent.Width, c.width) << c.name;
    EXPECT_EQ(extent.Height, c.height) << c.name;
  }
  TImageExtent extent;
  // The length claims 10 bytes, so the null pointer itself has to be checked before anything is
  // read.
  EXPECT_FALSE(ReadImageExtent(nullptr, 10, extent));
}

}  // namespace
