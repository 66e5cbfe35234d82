// Names of the screenshot files: the folder made from an account caption and the file name made
// from the moment of capture. Pure text work, so it is tested natively.
#pragma once

#include <string>

// A single folder name from any caption: the characters Windows forbids in names (\ / : * ? " <
// > | and control characters) become '_', trailing dots and spaces go, a reserved device name
// (CON, PRN, AUX, NUL, COM1-9, LPT1-9, also with an extension such as "con.txt") gets a '_' in
// front, the result is at most kMaxFolderNameLength characters, and an empty result is "_".
constexpr size_t kMaxFolderNameLength = 64;
std::wstring SafeFolderName(const std::wstring& caption);

// Local time of a capture.
struct TCaptureTime {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, Milliseconds = 0;
};

// "yyyyMMdd_HHmmss_fff.png"; attempt > 1 adds "_<attempt>" before the extension (a second
// capture within the same millisecond never overwrites the first).
std::wstring ScreenshotFileName(const TCaptureTime& t, int attempt = 1);
