#include "ui/KeptDraws.h"

#include "ui/PixelRows.h"

#include <new>
#include <utility>

const uint32_t* TKeptDraws::Find(const TKey& key, int32_t width, int32_t height) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].Key != key || entries_[i].Width != width || entries_[i].Height != height)
      continue;
    // Moved to the front: maximise and restore keep their two draws however many others come.
    for (size_t j = i; j > 0; --j) std::swap(entries_[j], entries_[j - 1]);
    return entries_[0].Pixels.data();
  }
  return nullptr;
}

bool TKeptDraws::Keep(const TKey& key, const uint32_t* surface, size_t stride, int32_t width,
                      int32_t height) {
  if (width <= 0 || height <= 0 || !surface) return false;
  const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  // w * h * 4 is compared by division first: it may not fit in a 32-bit size_t.
  if (w > kMaxBytes / 4 / h) return false;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].Key == key && entries_[i].Width == width && entries_[i].Height == height) {
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  while (!entries_.empty() &&
         (entries_.size() >= kMaxEntries || Bytes() + w * h * 4 > kMaxBytes))
    entries_.pop_back();
  try {
    TEntry e;
    e.Key = key;
    e.Width = width;
    e.Height = height;
    e.Pixels.resize(w * h);
    CopyRows(e.Pixels.data(), w, surface, stride, width, height);
    entries_.insert(entries_.begin(), std::move(e));
  } catch (const std::bad_alloc&) {
    return false;  // nothing half made was added
  }
  return true;
}

void TKeptDraws::Clear() { std::vector<TEntry>().swap(entries_); }

size_t TKeptDraws::Bytes() const {
  size_t bytes = 0;
  for (const TEntry& e : entries_) bytes += e.Pixels.size() * 4;
  return bytes;
}
