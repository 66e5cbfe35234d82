#include "ui/AreaScale.h"

#include <algorithm>
#include <new>
#include <vector>

namespace {

// So that a channel's sum over a new pixel, at most 255.5 times the picture's area, fits 32 bits.
constexpr uint64_t kMaxArea = 16000000;

// Which old pixels a new one covers along one axis, and by how much. In units where an old pixel
// is `target` long and a new one `source` long, new pixel j spans [j * source, (j + 1) * source)
// and old pixel i spans [i * target, (i + 1) * target): the overlaps are whole numbers and a new
// pixel's add up to `source`.
struct TSpan {
  int32_t First = 0;            // the first old pixel it covers
  std::vector<uint32_t> Parts;  // the overlap with First, First + 1, ...
};

std::vector<TSpan> Spans(int32_t source, int32_t target) {
  std::vector<TSpan> spans(static_cast<size_t>(target));
  for (int32_t j = 0; j < target; ++j) {
    const int64_t begin = static_cast<int64_t>(j) * source;
    const int64_t end = begin + source;
    TSpan& s = spans[static_cast<size_t>(j)];
    s.First = static_cast<int32_t>(begin / target);
    for (int64_t i = s.First; i < source && i * target < end; ++i) {
      const int64_t lo = i * target > begin ? i * target : begin;
      const int64_t hi = (i + 1) * target < end ? (i + 1) * target : end;
      s.Parts.push_back(static_cast<uint32_t>(hi - lo));
    }
  }
  return spans;
}

// n / d rounded down, for a quotient of 0..255 and n < 2^32. A division per channel and pixel
// costs more than the whole rest of the work; the floating-point estimate is off by at most one,
// and the remainder puts it right, so the result is exact on every compiler.
uint32_t Quotient(uint32_t n, uint32_t d, double inverse) {
  uint32_t q = static_cast<uint32_t>(static_cast<double>(n) * inverse);
  if (q > 255) q = 255;
  if (q > 0 && static_cast<uint64_t>(q) * d > n) --q;
  if (n - q * d >= d) ++q;
  return q;
}

}  // namespace

bool ScaleDownByArea(const uint32_t* source, int32_t sourceWidth, int32_t sourceHeight,
                     size_t sourceStride, uint32_t* target, int32_t targetWidth,
                     int32_t targetHeight, size_t targetStride) {
  if (!source || !target || targetWidth < 1 || targetHeight < 1 || targetWidth > sourceWidth ||
      targetHeight > sourceHeight ||
      static_cast<uint64_t>(sourceWidth) * static_cast<uint64_t>(sourceHeight) > kMaxArea ||
      sourceStride < static_cast<size_t>(sourceWidth) ||
      targetStride < static_cast<size_t>(targetWidth))
    return false;
  try {
    const std::vector<TSpan> across = Spans(sourceWidth, targetWidth);
    const std::vector<TSpan> down = Spans(sourceHeight, targetHeight);
    // One row at a time: the old rows a new row covers, each reduced across and added with its
    // overlap. A channel's sum is at most 255 * sourceWidth * sourceHeight.
    std::vector<uint32_t> sums(static_cast<size_t>(targetWidth) * 4);
    const uint32_t whole = static_cast<uint32_t>(sourceWidth) * static_cast<uint32_t>(sourceHeight);
    const uint32_t half = whole / 2;  // halves round up
    const double inverse = 1.0 / static_cast<double>(whole);
    for (int32_t y = 0; y < targetHeight; ++y) {
      const TSpan& dy = down[static_cast<size_t>(y)];
      std::fill(sums.begin(), sums.end(), 0);
      for (size_t k = 0; k < dy.Parts.size(); ++k) {
        const uint32_t* in =
            source + static_cast<size_t>(dy.First + static_cast<int32_t>(k)) * sourceStride;
        for (int32_t x = 0; x < targetWidth; ++x) {
          const TSpan& dx = across[static_cast<size_t>(x)];
          uint32_t a = 0, r = 0, g = 0, b = 0;  // at most 255 * sourceWidth each
          for (size_t m = 0; m < dx.Parts.size(); ++m) {
            const uint32_t p = in[static_cast<size_t>(dx.First) + m];
            const uint32_t w = dx.Parts[m];
            a += (p >> 24) * w;
            r += ((p >> 16) & 0xFF) * w;
            g += ((p >> 8) & 0xFF) * w;
            b += (p & 0xFF) * w;
          }
          uint32_t* s = &sums[static_cast<size_t>(x) * 4];
          const uint32_t w = dy.Parts[k];
          s[0] += a * w;
          s[1] += r * w;
          s[2] += g * w;
          s[3] += b * w;
        }
      }
      uint32_t* out = target + static_cast<size_t>(y) * targetStride;
      for (int32_t x = 0; x < targetWidth; ++x) {
        const uint32_t* s = &sums[static_cast<size_t>(x) * 4];
        auto average = [&](uint32_t v) { return Quotient(v + half, whole, inverse); };
        out[x] =
            (average(s[0]) << 24) | (average(s[1]) << 16) | (average(s[2]) << 8) | average(s[3]);
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}
