// Messages between running copies of the launcher: the Windows side of the second-account
// hand-over (the text itself is core/HandOver.h).
//
// A new launcher started for a second account hands its game to the game window that started it
// with a synchronous WM_COPYDATA (wParam 2050). The sender only ever sends to a live window of
// class "TFFrmBrowser" (window handles are reused; a stale or made-up handle must not receive
// anything) and waits at most kHandOverTimeoutMs, giving up at once on a hung window. Only the
// answer 1 means the game window took the game; on anything else the sender opens it itself.
#pragma once

#include <windows.h>

#include <string>

#include "core/HandOver.h"

// True when `window` may receive a hand-over: a live window whose class is "TFFrmBrowser".
// Never for null, -1, HWND_BROADCAST or any other value that is no window.
bool IsHandOverTarget(HWND window);

// Sends the hand-over of `address` with `caption` to `target` and waits for the answer (at most
// kHandOverTimeoutMs, less when the target is hung). True only for the answer 1. Nothing is sent
// (false) when the target is no hand-over target or the address cannot be carried exactly.
bool SendHandOver(HWND target, const std::wstring& caption, const std::wstring& address);

// The receiver's reading of a WM_COPYDATA: wParam must be kHandOverMark and lParam a
// COPYDATASTRUCT whose block is read within its cbData (core/HandOver.h, CheckHandOver), at the
// current tick count. Accept fills handOver; every other verdict means: answer 0, open nothing.
THandOverVerdict ReadHandOverMessage(WPARAM wParam, LPARAM lParam, THandOver& handOver);
