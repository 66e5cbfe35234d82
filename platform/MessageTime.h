// The time stamp of the message being handled, in milliseconds (GetMessageTime by default), and
// the system tick count (GetTickCount by default).
//
// The skinned elements time clicks (a press less than 800 ms before the release), hover fades and
// tips from message times. They all read this one source, so a test can drive it and check the
// exact edges (799 ms and 800 ms) instead of racing the clock.
#pragma once

#include <cstdint>
#include <functional>

// GetMessageTime(), or the source a test installed.
int32_t CurrentMessageTime();

// Installs a replacement source; an empty function restores GetMessageTime. For tests only.
void SetMessageTimeSource(std::function<int32_t()> source);

// GetTickCount(), or the source a test installed.
uint32_t CurrentTickCount();

// Installs a replacement tick source; an empty function restores GetTickCount. For tests only.
void SetTickCountSource(std::function<uint32_t()> source);

// Milliseconds from `earlier` to `later`, correct across the 49.7-day wrap of the message clock.
// A negative span (earlier lies after later) comes out as a huge value, never as "just now".
inline uint32_t MessageTimeSpan(int32_t later, int32_t earlier) {
  return static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier);
}
