// Reducing a picture by area: exact averages of what each new pixel covers, within the given
// rectangle only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ui/AreaScale.h"

namespace {

uint32_t Grey(uint32_t v, uint32_t a = 255) { return (a << 24) | (v << 16) | (v << 8) | v; }

std::vector<uint32_t> Scale(const std::vector<uint32_t>& in, int32_t w, int32_t h, int32_t tw,
                            int32_t th) {
  std::vector<uint32_t> out(static_cast<size_t>(tw) * th, 0xDEADBEEF);
  EXPECT_TRUE(ScaleDownByArea(in.data(), w, h, static_cast<size_t>(w), out.data(), tw, th,
                              static_cast<size_t>(tw)));
  return out;
}

}  // namespace

TEST(AreaScale, TheSameSizeGivesThePictureBack) {
  std::vector<uint32_t> in;
  for (uint32_t i = 0; i < 35; ++i) in.push_back(Grey(i * 7, 255 - i));
  for (auto& p : in) p = (p & 0xFF000000u) | (((p >> 16) & 0xFF) * (p >> 24) / 255 * 0x010101u);
  EXPECT_EQ(Scale(in, 7, 5, 7, 5), in);
}

TEST(AreaScale, EachNewPixelIsTheAverageOfWhatItCovers) {
  struct {
    std::vector<uint32_t> row;  // one row of grey levels
    int32_t target;
    std::vector<uint32_t> out;
  } cases[] = {
      {{10, 20, 30, 40}, 2, {15, 35}},               // 2:1, halves round up: 15, 35
      {{0, 90, 180}, 2, {30, 150}},                  // 3:2: (0 + 45) / 1.5, (45 + 180) / 1.5
      {{0, 255, 0, 255, 0}, 4, {51, 153, 153, 51}},  // 5:4: 255 * 1/4 / 5/4, 255 * 3/4 / 5/4
      {{11, 12, 13}, 1, {12}},
      {{1, 2}, 1, {2}},  // 1.5 rounds up
  };
  for (const auto& c : cases) {
    std::vector<uint32_t> in, want;
    for (uint32_t v : c.row) in.push_back(Grey(v));
    for (uint32_t v : c.out) want.push_back(Grey(v));
    EXPECT_EQ(Scale(in, static_cast<int32_t>(in.size()), 1, c.target, 1), want)
        << c.row.size() << " -> " << c.target;
    // The same along the other axis.
    EXPECT_EQ(Scale(in, 1, static_cast<int32_t>(in.size()), 1, c.target), want);
  }
}

TEST(AreaScale, AFlatPictureStaysFlatAndTransparencyAveragesPremultiplied) {
  std::vector<uint32_t> flat(1583 * 3, 0xC0406080u);
  for (uint32_t p : Scale(flat, 1583, 3, 1319, 2)) ASSERT_EQ(p, 0xC0406080u);
  // Opaque red beside transparent: half-covered red, premultiplied (colour never above alpha).
  const std::vector<uint32_t> edge = {0x00000000u, 0xFFFF0000u};
  EXPECT_EQ(Scale(edge, 2, 1, 1, 1), std::vector<uint32_t>{0x80800000u});
}

TEST(AreaScale, NothingOutsideTheRectangleIsRead) {
  // A 4 x 2 look inside rows 10 pixels apart, surrounded by bright junk; the look is dark.
  std::vector<uint32_t> strip(10 * 2, 0xFFFFFFFFu);
  for (int y = 0; y < 2; ++y)
    for (int x = 3; x < 7; ++x) strip[y * 10 + x] = Grey(20);
  std::vector<uint32_t> out(3 * 2, 0);
  ASSERT_TRUE(ScaleDownByArea(strip.data() + 3, 4, 2, 10, out.data(), 3, 2, 3));
  for (uint32_t p : out) EXPECT_EQ(p, Grey(20));
}

TEST(AreaScale, OnlyReductionsOfSaneSizesAreDone) {
  std::vector<uint32_t> in(16, Grey(1)), out(16, 7);
  struct {
    int32_t w, h, tw, th;
    size_t stride, targetStride;
  } refused[] = {
      {4, 4, 5, 4, 4, 5}, {4, 4, 4, 5, 4, 4},  {4, 4, 0, 2, 4, 4},
      {4, 4, 2, 0, 4, 4}, {4, 4, -1, 2, 4, 4}, {0, 0, 0, 0, 0, 0},
      {4, 4, 2, 2, 3, 2}, {4, 4, 2, 2, 4, 1},  {4001, 4000, 1, 1, 4001, 1},
  };
  for (const auto& c : refused) {
    EXPECT_FALSE(
        ScaleDownByArea(in.data(), c.w, c.h, c.stride, out.data(), c.tw, c.th, c.targetStride))
        << c.w << "x" << c.h << " -> " << c.tw << "x" << c.th;
  }
  for (uint32_t p : out) EXPECT_EQ(p, 7u);
  EXPECT_FALSE(ScaleDownByArea(nullptr, 4, 4, 4, out.data(), 2, 2, 2));
  EXPECT_FALSE(ScaleDownByArea(in.data(), 4, 4, 4, nullptr, 2, 2, 2));
}

TEST(AreaScale, MatchesAPlainAreaAverageOnRandomPictures) {
  // The reference works each new pixel out from every old one, in 64 bits: the overlap of new
  // pixel (X, Y) with old pixel (x, y), in units where an old pixel is tw x th and a new one
  // w x h.
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  struct {
    int32_t w, h, tw, th;
  } sizes[] = {
      {37, 23, 29, 17}, {59, 22, 49, 18}, {16, 16, 15, 15}, {9, 24, 8, 21}, {40, 3, 13, 1}};
  for (const auto& s : sizes) {
    std::vector<uint32_t> in(static_cast<size_t>(s.w) * s.h);
    for (auto& p : in) {
      const uint32_t a = next() & 0xFF;
      p = (a << 24) | ((next() % (a + 1)) << 16) | ((next() % (a + 1)) << 8) | (next() % (a + 1));
    }
    const std::vector<uint32_t> got = Scale(in, s.w, s.h, s.tw, s.th);
    auto overlap = [](int64_t i, int64_t j, int64_t source, int64_t target) {
      const int64_t lo = std::max(i * target, j * source),
                    hi = std::min((i + 1) * target, (j + 1) * source);
      return hi > lo ? hi - lo : 0;
    };
    for (int32_t Y = 0; Y < s.th; ++Y)
      for (int32_t X = 0; X < s.tw; ++X) {
        uint64_t sum[4] = {};
        for (int32_t y = 0; y < s.h; ++y)
          for (int32_t x = 0; x < s.w; ++x) {
            const uint64_t w = overlap(x, X, s.w, s.tw) * overlap(y, Y, s.h, s.th);
            const uint32_t p = in[static_cast<size_t>(y) * s.w + x];
            for (int c = 0; c < 4; ++c) sum[c] += ((p >> (24 - 8 * c)) & 0xFF) * w;
          }
        const uint64_t whole = static_cast<uint64_t>(s.w) * s.h;
        uint32_t want = 0;
        for (int c = 0; c < 4; ++c)
          want |= static_cast<uint32_t>((sum[c] + whole / 2) / whole) << (24 - 8 * c);
        ASSERT_EQ(got[static_cast<size_t>(Y) * s.tw + X], want)
            << s.w << "x" << s.h << " (" << X << ", " << Y << ")";
      }
  }
}
