// The second-account hand-over, as pure text work: the text a new launcher sends to the game
// window that asked for it (WM_COPYDATA, wParam 2050), and how the game window reads it back.
// Pure: no Windows headers (native tests, fuzz); the Windows side is core/InstanceMessages.h.
//
// Text (UTF-16, NUL-terminated in the message):
//   SendTick=<sender's tick count>|LockCaption=<account caption>|DestUrl=<game address>
// Both keys are read with GetParamValue, as every copy of the launcher reads them. The sender
// keeps both values readable exactly: the caption loses its item separators and quotes (they
// become look-alike full-width characters), and an address that a separator would cut is not
// handed over at all (the sender opens it itself). SendTick lets the receiver refuse a message it
// gets only after the sender stopped waiting, so a game never opens in both processes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// wParam of the hand-over message: the mark of this protocol, not a window handle.
constexpr uint32_t kHandOverMark = 2050;
// The largest block a receiver reads, in bytes.
constexpr uint64_t kHandOverMaxBytes = 64 * 1024;
// How long a sender waits for the answer, in milliseconds.
constexpr uint32_t kHandOverTimeoutMs = 5000;
// A receiver takes only texts sent less than this long ago, which leaves the answer a second to
// reach the sender before it stops waiting.
constexpr uint32_t kHandOverFreshMs = 4000;

// The caption as the hand-over carries it: `|` -> U+FF5C, `"` -> U+FF02, `'` -> U+FF07, and every
// control character (below U+0020) -> a space. Everything else is kept.
std::wstring HandOverCaption(const std::wstring& caption);

// The hand-over text for a caption and a game address. False (text untouched) when the address
// would not come back exactly (it holds `|`, CR, LF or NUL) or the text with its NUL would exceed
// kHandOverMaxBytes.
bool BuildHandOverText(const std::wstring& caption, const std::wstring& address,
                       uint32_t sendTick, std::wstring& text);

struct THandOver {
  std::wstring Caption;  // LockCaption, empty when absent
  std::wstring DestUrl;  // empty when absent
  bool HasSendTick = false;
  bool SendTickValid = false;  // a decimal number within 32 bits
  uint32_t SendTick = 0;
};

// Reads the keys of a hand-over text (GetParamValue: key case ignored, first occurrence wins).
THandOver ParseHandOverText(const std::wstring& text);

// The text of a WM_COPYDATA block of cbData bytes at data, read within those bytes only: up to
// the first NUL, or all of it when there is none. False for a block that cannot be a hand-over:
// no data, a size of zero, an odd size or more than kHandOverMaxBytes.
bool ReadHandOverBlock(const void* data, uint64_t cbData, std::wstring& text);

enum class THandOverVerdict {
  Accept,         // open DestUrl as a locked tab titled Caption, answer 1
  BadBlock,       // not readable as a hand-over text: answer 0
  NotWebAddress,  // DestUrl is not an http or https address (IsHttpAddress): answer 0
  Stale,          // the sender has stopped waiting (or the tick is malformed): answer 0
};

// The receiver's whole decision for a block, at tick count `now`. Texts without SendTick (from a
// launcher that does not send one) are taken as fresh.
THandOverVerdict CheckHandOver(const void* data, uint64_t cbData, uint32_t now, THandOver& out);
