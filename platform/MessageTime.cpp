/*
 * Both clocks are read through a replaceable function, and an empty one falls through to the
 * system call; no lock guards the swap.
 */
#include "platform/MessageTime.h"

#include <windows.h>

#include <utility>

namespace {
// Built on first use, so a setter called during static initialisation still finds it.
std::function<int32_t()>& Source() {
  static std::function<int32_t()> source;
  return source;
}
std::function<uint32_t()>& TickSource() {
  static std::function<uint32_t()> source;
  return source;
}
}  // namespace

int32_t CurrentMessageTime() {
  if (Source()) return Source()();
  return static_cast<int32_t>(GetMessageTime());
}

void SetMessageTimeSource(std::function<int32_t()> source) { Source() = std::move(source); }

uint32_t CurrentTickCount() {
  if (TickSource()) return TickSource()();
  return static_cast<uint32_t>(GetTickCount());
}

void SetTickCountSource(std::function<uint32_t()> source) { TickSource() = std::move(source); }
