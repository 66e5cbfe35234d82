// The site-icon worker's queue, as plain logic (the worker in stdBrowser.cpp guards it with its
// lock). What a page's navigation can make the worker download is kept small and harmless:
//  - only http/https sites: a file:// or \\host\share page must not make the worker contact that
//    host (over SMB that hands out the user's credentials);
//  - at most one pending download per site (its icon address, ASCII case ignored), counting the
//    one being downloaded, so a page that keeps navigating to a dead host queues it once;
//  - at most `capacity` addresses waiting; further ones are dropped (a later navigation to the
//    site queues it again).
// First in, first out.
#pragma once

#include <cstddef>
#include <deque>
#include <set>
#include <string>

class TIconRequestQueue {
 public:
  static constexpr size_t kDefaultCapacity = 16;
  explicit TIconRequestQueue(size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

  // The site icon a page's address asks for: its scheme and host followed by "/favicon.ico";
  // empty when that is not an http/https address with a host.
  static std::wstring IconAddressOf(const std::wstring& pageUrl);

  enum class TPush { Queued, NotHttp, AlreadyPending, Full };
  TPush Push(const std::wstring& pageUrl);

  // The oldest waiting icon address; its site stays pending until Done is called for it.
  bool TakeFirst(std::wstring& iconAddress);
  void Done(const std::wstring& iconAddress);

  size_t Count() const { return queue_.size(); }  // waiting, not counting one being downloaded

 private:
  size_t capacity_;
  std::deque<std::wstring> queue_;  // icon addresses
  std::set<std::wstring> pending_;  // lower-cased icon addresses waiting or being downloaded
};
