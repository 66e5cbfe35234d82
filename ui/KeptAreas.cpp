#include "ui/KeptAreas.h"

#include "ui/PixelRows.h"

#include <new>

size_t TKeptAreas::Slot(const TRect& rect, uint64_t key) const {
  // FNV-1a over the five numbers: a handful of entries per tab, nothing adversarial.
  uint32_t h = 2166136261u;
  const uint32_t parts[] = {static_cast<uint32_t>(rect.Left), static_cast<uint32_t>(rect.Top),
                            static_cast<uint32_t>(rect.Right), static_cast<uint32_t>(rect.Bottom),
                            static_cast<uint32_t>(key), static_cast<uint32_t>(key >> 32)};
  for (uint32_t p : parts) h = (h ^ p) * 16777619u;
  const size_t mask = slots_.size() - 1;
  for (size_t i = h & mask;; i = (i + 1) & mask) {
    const uint32_t at = slots_[i];
    if (!at) return i;
    const TEntry& e = entries_[at - 1];
    if (e.Key == key && e.Rect == rect) return i;
  }
}

const uint32_t* TKeptAreas::Find(const TRect& rect, uint64_t key) const {
  if (slots_.empty()) return nullptr;
  const uint32_t at = slots_[Slot(rect, key)];
  return at ? &pixels_[entries_[at - 1].Offset] : nullptr;
}

bool TKeptAreas::Keep(const TRect& rect, uint64_t key, const uint32_t* surface, size_t stride) {
  if (rect.Width() <= 0 || rect.Height() <= 0 || !surface) return false;
  const size_t w = static_cast<size_t>(rect.Width()), h = static_cast<size_t>(rect.Height());
  uint32_t at = slots_.empty() ? 0 : slots_[Slot(rect, key)];
  if (!at) {
    // w * h * 4 is compared by division first: it may not fit in a 32-bit size_t.
    if (w > kMaxBytes / 4 / h || bytes_ + w * h * 4 > kMaxBytes) return false;
    try {
      // At most half the slots in use, so every probe ends soon at an empty one.
      if ((entries_.size() + 1) * 2 > slots_.size()) {
        slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, 0);
        for (size_t i = 0; i < entries_.size(); ++i)
          slots_[Slot(entries_[i].Rect, entries_[i].Key)] = static_cast<uint32_t>(i + 1);
      }
      pixels_.resize(pixels_.size() + w * h);
      entries_.push_back({rect, key, pixels_.size() - w * h});
    } catch (const std::bad_alloc&) {
      Clear();  // a half-made entry must never be found
      return false;
    }
    at = static_cast<uint32_t>(entries_.size());
    slots_[Slot(rect, key)] = at;
    bytes_ += w * h * 4;
  }
  CopyRows(&pixels_[entries_[at - 1].Offset], w,
           surface + static_cast<size_t>(rect.Top) * stride + rect.Left, stride, rect.Width(),
           rect.Height());
  return true;
}

void TKeptAreas::Put(const TRect& rect, const uint32_t* pixels, uint32_t* surface, size_t stride) {
  CopyRows(surface + static_cast<size_t>(rect.Top) * stride + rect.Left, stride, pixels,
           static_cast<size_t>(rect.Width()), rect.Width(), rect.Height());
}

void TKeptAreas::Clear() {
  // The memory goes too: what is kept is composed again anyway.
  std::vector<TEntry>().swap(entries_);
  std::vector<uint32_t>().swap(slots_);
  std::vector<uint32_t>().swap(pixels_);
  bytes_ = 0;
}
