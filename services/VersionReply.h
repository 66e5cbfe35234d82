// Reading the version endpoint's reply and the texts of the update check. Pure.
//
// The reply is a `|`-separated key and value text: "version" is the current version, a decimal
// number written with `.`; "url" is the address that starts the updater. Versions are compared
// in single precision, so 1.1 and 1.10 are the same version. "sig", when there, is the publisher's
// signature of the file at "url" (read by core/UpdateSignature.h).
#pragma once

#include <string>

enum class TVersionVerdict {
  NotANumber,  // "version" is missing or not a decimal number: the check failed
  UpToDate,    // not newer, or newer without an updater address
  Newer,       // newer, with an http/https updater address
  // Newer, but its updater address is no http/https address or holds characters no URL holds
  // as they are (HasOnlyUrlCharacters): the check failed.
  RefusedUpdater,
};

struct TVersionReply {
  TVersionVerdict Verdict = TVersionVerdict::NotANumber;
  float Version = 0;        // the reply's version (meaningless for NotANumber)
  std::wstring UpdaterUrl;  // "url" when it is a well-formed http/https address, else empty
  std::wstring Signature;   // "sig" as it came, empty when the reply has none
};

// Reads a reply against the own version.
TVersionReply ReadVersionReply(const std::wstring& reply, double ownVersion);

// A decimal number with `.` as separator, whatever the regional settings: spaces around it, an
// optional sign, digits with an optional fraction, an optional exponent. False for anything else
// and for values that do not fit a single-precision number.
bool ParseVersionNumber(const std::wstring& text, float& value);

// The texts of the check's message boxes.
std::wstring NewerVersionQuestion(float version);  // "检测到新版本V1.20，确定要立即启动更新吗？"
std::wstring UpToDateNotice(double ownVersion);  // "当前为最新版本：V1.10，无需更新！"
extern const wchar_t kVersionErrorText[];        // "获取版本信息出错，请稍后重试！"
