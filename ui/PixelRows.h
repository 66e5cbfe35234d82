// Rows of 32 bpp ARGB pixels (the pixel is the ARGB value, not premultiplied), copied and
// blended in place. Pure code: what a GDI+ draw of a bitmap at its own size does, without
// GDI+'s cost per pixel under Wine.
#pragma once

#include <cstddef>
#include <cstdint>

// x / 255 for 0 <= x <= 255 * 255, without a division.
inline uint32_t DivideBy255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// For a = 1..255, 2^24 / a rounded up: (s * Of[a]) >> 24 equals s / a for every s <= 255 * a
// (checked for all of them), a multiplication where a division costs several times more.
struct TReciprocals {
  uint32_t Of[256];
  constexpr TReciprocals() : Of() {
    for (uint32_t a = 1; a < 256; ++a) Of[a] = ((1u << 24) + a - 1) / a;
  }
};
inline constexpr TReciprocals kReciprocals{};

// `above` drawn over `below` (source over), with the integer steps GDI+ takes under Wine for a
// bitmap drawn at its own size: the pixels equal such a draw's, bit for bit.
inline uint32_t BlendOver(uint32_t below, uint32_t above) {
  const uint32_t fa = above >> 24;
  if (fa == 255) return above;
  if (fa == 0) return below;
  if ((below >> 24) == 255) {
    // Over an opaque pixel (the band under the tab bar): the result is opaque and each channel is
    // (below * (255 - fa) + above * fa) / 255, red and blue worked out together in the two
    // halves of one number (no half exceeds 16 bits on the way).
    const uint32_t rb = (below & 0xFF00FF) * (255 - fa) + (above & 0xFF00FF) * fa;
    const uint32_t g = ((below >> 8) & 0xFF) * (255 - fa) + ((above >> 8) & 0xFF) * fa;
    const uint32_t rb255 = ((rb + 0x10001 + ((rb >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    return 0xFF000000 | rb255 | DivideBy255(g) << 8;
  }
  const uint32_t ba = DivideBy255((below >> 24) * (255 - fa));
  if (ba == 0) return above;
  const uint32_t a = ba + fa;
  auto channel = [&](int shift) {
    const uint32_t sum = ((below >> shift) & 0xFF) * ba + ((above >> shift) & 0xFF) * fa;
    return static_cast<uint32_t>((static_cast<uint64_t>(sum) * kReciprocals.Of[a]) >> 24);
  };
  return a << 24 | channel(16) << 16 | channel(8) << 8 | channel(0);
}

// The block loops, out of line in a file built for speed (the rest of the program is built for
// size, and these loops run for every pixel of an animation tick). Blocks are width x height
// pixels; rows lie dstStride and srcStride pixels apart.

// Copies the block.
void CopyRows(uint32_t* dst, size_t dstStride, const uint32_t* src, size_t srcStride,
              int32_t width, int32_t height);
// Blends src over dst (BlendOver for each pixel).
void BlendRows(uint32_t* dst, size_t dstStride, const uint32_t* src, size_t srcStride,
               int32_t width, int32_t height);
// Sets every pixel of the block to value.
void FillRows(uint32_t* dst, size_t dstStride, uint32_t value, int32_t width, int32_t height);
