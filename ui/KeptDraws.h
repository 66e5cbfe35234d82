// Whole draws of one element kept by everything that decides their pixels, so drawing the element
// the same way again is a copy of what that draw gave (the game window's band background at the
// widths the window has had: maximised and restored, or a width it comes back to). Pure code:
// 32 bpp pixels in rows, no drawing.
//
// The key is the caller's promise: equal keys stand for equal pixels. The store holds a few
// draws, the most recently used first; beyond kMaxEntries or kMaxBytes the least recently used
// goes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class TKeptDraws {
 public:
  static constexpr size_t kMaxEntries = 4;
  static constexpr size_t kMaxBytes = 2u << 20;
  using TKey = std::array<int64_t, 20>;

  // The kept pixels under key (width x height, rows top to bottom), which become the most
  // recently used; null when none. Valid until the next Keep or Clear.
  const uint32_t* Find(const TKey& key, int32_t width, int32_t height);
  // Keeps the width x height block read from a surface whose rows lie `stride` pixels apart.
  // False, with nothing kept, for an empty block or one larger than kMaxBytes.
  bool Keep(const TKey& key, const uint32_t* surface, size_t stride, int32_t width, int32_t height);
  void Clear();
  size_t Count() const { return entries_.size(); }
  size_t Bytes() const;

 private:
  struct TEntry {
    TKey Key;
    int32_t Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;
  };
  std::vector<TEntry> entries_;  // the most recently used first
};
