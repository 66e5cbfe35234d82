/*
 * Keeps icon addresses in arrival order, plus a lower-cased key for each that Push adds, TakeFirst
 * leaves in place and Done removes.
 */
#include "browser/IconRequestQueue.h"

#include "core/Params.h"

std::wstring TIconRequestQueue::IconAddressOf(const std::wstring& pageUrl) {
  // GetUrlHost reads backslashes as slashes, so "\\host\share" has no scheme and is refused here.
  const std::wstring icon = GetUrlHost(pageUrl, true) + L"/favicon.ico";
  return IsHttpAddress(icon) ? icon : std::wstring();
}

TIconRequestQueue::TPush TIconRequestQueue::Push(const std::wstring& pageUrl) {
  const std::wstring icon = IconAddressOf(pageUrl);
  if (icon.empty()) return TPush::NotHttp;
  const std::wstring key = AsciiLower(icon);
  // Tested before the capacity, so a repeated site reports AlreadyPending even when the queue is
  // full.
  if (pending_.count(key)) return TPush::AlreadyPending;
  if (queue_.size() >= capacity_) return TPush::Full;
  queue_.push_back(icon);
  pending_.insert(key);
  return TPush::Queued;
}

bool TIconRequestQueue::TakeFirst(std::wstring& iconAddress) {
  if (queue_.empty()) return false;
  iconAddress = std::move(queue_.front());
  queue_.pop_front();
  return true;
}

void TIconRequestQueue::Done(const std::wstring& iconAddress) {
  // Lowered as in Push, so the address still matches its key.
  pending_.erase(AsciiLower(iconAddress));
}
