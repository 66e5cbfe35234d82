// The update check against the client service's version endpoint, on a thread of its own.
//
// Each check is one UpdateProcess thread: one HTTP GET of the version endpoint, then at most one
// message box (shown from that thread, without an owner window), then, when the player agrees,
// the updater's address handed to the shell. The thread frees itself; nobody waits for it. It
// shares nothing writable with the user-interface thread: everything it needs is copied into it
// when it starts, and no error leaves it.
//
// A signed update: when the build carries the publisher's key (UpdatePublicKeyText) and the reply
// a "sig", the player's OK does not hand the address to the shell. A signature that is not 64
// bytes of base64 is refused with a message box; a well-formed one goes, with the address, to
// the signed-update handler on the user-interface thread (the launcher's download dialog), which
// downloads the file, checks it and starts it. Without a key or without "sig" the address goes
// to the shell as before.
#pragma once

#include <functional>
#include <string>

#include "services/SignedUpdate.h"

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

// Where a signed update the player agreed to goes, on the user-interface thread (null: nowhere,
// the offer is dropped). Call it on the user-interface thread, before the checks that should use
// it start.
using TSignedUpdateHandler = std::function<void(const TSignedUpdateOffer& offer)>;
void SetSignedUpdateHandler(TSignedUpdateHandler handler);

// The update key later checks use, in place of the build's (empty: the build's). Tests only.
void SetUpdatePublicKeyForTest(const std::wstring& hex);

// The texts of the signed update's message boxes (caption "系统提示", information icon).
extern const wchar_t kUpdateBadSignatureFormatText[];
