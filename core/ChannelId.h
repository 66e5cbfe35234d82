// Which channel ids a setup may be built for. One setup is built per channel; it writes the id
// into Config.ini as SrcID, and the launcher reads it back through CleanSourceId and appends it,
// unescaped, to the portal's addresses. An id that would come back changed, or that would change
// the address it is appended to, is refused when the setup is built rather than found out from
// the portal's figures.
#pragma once

#include <string>

// Longest id the launcher reads back whole (it reads SrcID into 2048 characters).
constexpr size_t kMaxChannelIdLength = 2047;

// Empty when `id` can be a setup's channel; otherwise why not (English, for the build's output).
// Allowed: 1 to kMaxChannelIdLength ASCII letters, digits, '-', '_' and '~' (the characters an
// address carries unescaped), and nothing CleanSourceId would cut.
std::string ChannelIdProblem(const std::wstring& id);
