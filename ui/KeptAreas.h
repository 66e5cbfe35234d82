// Composed pixels of small surface areas, kept under a key chosen by the caller, so an area that
// shows one of a few looks over and over (a loading tab's icon: 16 frames) is copied back instead
// of composed again. Pure code: 32 bpp pixels in rows, no drawing.
//
// What a key means is the caller's business: the same rectangle and key must stand for the same
// pixels for as long as the caller keeps the entries. The store is bounded: once kMaxBytes are
// held, nothing more is kept (the caller composes those areas every time).
#pragma once

#include "core/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TKeptAreas {
 public:
  static constexpr size_t kMaxBytes = 2u << 20;

  // The kept pixels of rect under key, rect.Width() per row, rows top to bottom; null when none.
  // Valid until the next Keep or Clear.
  const uint32_t* Find(const TRect& rect, uint64_t key) const;
  // Keeps rect's pixels read from a surface whose rows lie `stride` pixels apart (rect must lie
  // inside it). False, with nothing kept, for an empty rect or when the bound is reached.
  bool Keep(const TRect& rect, uint64_t key, const uint32_t* surface, size_t stride);
  // Writes pixels that Find returned for rect into a surface (rows `stride` pixels apart).
  static void Put(const TRect& rect, const uint32_t* pixels, uint32_t* surface, size_t stride);
  void Clear();
  size_t Bytes() const { return bytes_; }
  size_t Count() const { return entries_.size(); }

 private:
  struct TEntry {
    TRect Rect;
    uint64_t Key;
    size_t Offset;  // of its pixels in pixels_
  };
  // The entry of (rect, key) or of an empty slot, in slots_ (open addressing, linear probing).
  size_t Slot(const TRect& rect, uint64_t key) const;
  std::vector<TEntry> entries_;
  std::vector<uint32_t> slots_;  // 0: empty; else an index into entries_ plus one
  std::vector<uint32_t> pixels_;
  size_t bytes_ = 0;
};
