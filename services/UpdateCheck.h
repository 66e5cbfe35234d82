// The update check against the client service's version endpoint, on a thread of its own.
//
// Each check is one UpdateProcess thread: one HTTP GET of the version endpoint, then at most one
// message box (shown from that thread, without an owner window), then, when the player agrees,
// the updater's address handed to the shell. The thread frees itself; nobody waits for it. It
// shares nothing writable with the user-interface thread: everything it needs is copied into it
// when it starts, and no error leaves it.
#pragma once

#include <string>

// Starts one check and returns at once. userAsked: the check asked for from the menu, which sends
// the version as "1.10" and always answers (newer, up to date, or error); otherwise the start-up
// check, which sends "1.1" and speaks only when a newer version exists. While an asked check is
// still running (its request or its message box), a further asked check is not started.
// User-interface thread.
void StartUpdateCheck(bool userAsked);

// Checks whose thread has not ended yet.
int RunningUpdateChecks();

// The client service the checks ask, in place of ClientServiceBase() (empty: ClientServiceBase()).
// Read when a check starts; tests point it at their own server. User-interface thread.
void SetUpdateServiceBase(const std::wstring& base);
