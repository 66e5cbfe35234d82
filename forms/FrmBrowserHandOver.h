// The game window's side of the second-account hand-over: a new launcher process that logged in
// another account sends its game here (WM_COPYDATA, core/InstanceMessages.h) and this window opens
// it as a new, active tab locked to the account's caption.
#pragma once

#include <windows.h>

#include <functional>

class TstdBrowser;

// Handles one WM_COPYDATA for the tab set `tabs` (not owned; may be null) and returns its answer:
// 1 when the hand-over was taken (answered at once through ReplyMessage, before the page is
// opened, so the sender never waits for the page), 0 for anything that is not a fresh hand-over
// of an http or https address, which opens nothing. `beforeOpen` (may be empty) runs once a
// hand-over is taken, just before its page is added: the window presents itself there.
LRESULT ReceiveHandOver(TstdBrowser* tabs, WPARAM wParam, LPARAM lParam,
                        const std::function<void()>& beforeOpen = nullptr);
