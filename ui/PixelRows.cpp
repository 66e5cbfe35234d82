#include "ui/PixelRows.h"

// Plain loops on purpose: the rows are short (an icon is 16 pixels), and a call of the C
// library's memmove or a string instruction per row costs more than the copy itself.

void CopyRows(uint32_t* dst, size_t dstStride, const uint32_t* src, size_t srcStride,
              int32_t width, int32_t height) {
  for (int32_t y = 0; y < height; ++y, dst += dstStride, src += srcStride)
    for (int32_t x = 0; x < width; ++x) dst[x] = src[x];
}

void BlendRows(uint32_t* dst, size_t dstStride, const uint32_t* src, size_t srcStride,
               int32_t width, int32_t height) {
  for (int32_t y = 0; y < height; ++y, dst += dstStride, src += srcStride)
    for (int32_t x = 0; x < width; ++x) dst[x] = BlendOver(dst[x], src[x]);
}

void FillRows(uint32_t* dst, size_t dstStride, uint32_t value, int32_t width, int32_t height) {
  for (int32_t y = 0; y < height; ++y, dst += dstStride)
    for (int32_t x = 0; x < width; ++x) dst[x] = value;
}
