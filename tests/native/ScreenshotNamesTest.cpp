/*
 * Pins down how a caption becomes a folder name and a capture time becomes a PNG file name. The
 * folder cases compare exact results from a table, then try captions built around
 * kMaxFolderNameLength, and end with properties that hold for whatever name comes back. The file
 * name cases reuse one time value, changing its fields between checks.
 */
#include <gtest/gtest.h>

#include "core/ScreenshotNames.h"

// A device name counts in either case and also before an extension, so "Con.txt" gains an
// underscore while "COM10" does not. Leading dots stay, but a caption trimmed to nothing becomes
// "_".
TEST(SafeFolderName, ForbiddenCharactersReservedNamesAndTrailingDots) {
  const struct {
    const wchar_t* caption;
    const wchar_t* folder;
  } cases[] = {
      {L"玩家一号", L"玩家一号"},
      {L"a\\b/c:d*e?f\"g<h>i|j", L"a_b_c_d_e_f_g_h_i_j"},
      {L"..\\..\\Windows", L".._.._Windows"},
      {L"CON", L"_CON"},
      {L"con", L"_con"},
      {L"Con.txt", L"_Con.txt"},
      {L"CON .log", L"_CON .log"},
      {L"nul", L"_nul"},
      {L"COM1", L"_COM1"},
      {L"lpt9", L"_lpt9"},
      {L"COM0", L"COM0"},    // not a device
      {L"COM10", L"COM10"},  // not a device
      {L"CONSOLE", L"CONSOLE"},
      {L"name...", L"name"},
      {L"name. . ", L"name"},
      {L"  padded  ", L"padded"},
      {L"...", L"_"},
      {L"", L"_"},
      {L"a\tb\nc", L"a_b_c"},
      {L"CON...", L"_CON"},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeFolderName(c.caption), c.folder) << c.caption;
}

TEST(SafeFolderName, LongCaptionIsCutWithoutBreakingAPairOrEndingOnADot) {
  EXPECT_EQ(SafeFolderName(std::wstring(200, L'x')), std::wstring(kMaxFolderNameLength, L'x'));
  // A surrogate pair across the cut goes whole.
  std::wstring pair = std::wstring(kMaxFolderNameLength - 1, L'y') + L"\xD83D\xDE00" + L"zz";
  // The first half of the pair would be the last unit to fit, so the result is one unit short of
  // the limit.
  EXPECT_EQ(SafeFolderName(pair), std::wstring(kMaxFolderNameLength - 1, L'y'));
  // A cut that leaves a trailing dot drops it.
  std::wstring dotted = std::wstring(kMaxFolderNameLength - 1, L'q') + L".tail";
  EXPECT_EQ(SafeFolderName(dotted), std::wstring(kMaxFolderNameLength - 1, L'q'));
  // Every result is a usable name: no forbidden character, no trailing dot or space, not empty.
  for (const std::wstring& s : {pair, dotted, std::wstring(L"|||...   "), std::wstring(L"AUX")}) {
    const std::wstring n = SafeFolderName(s);
    // Must stop the test here, since back() on an empty string is undefined.
    ASSERT_FALSE(n.empty());
    EXPECT_LE(n.size(), kMaxFolderNameLength);
    EXPECT_EQ(n.find_first_of(L"\\/:*?\"<>|"), std::wstring::npos) << n;
    EXPECT_NE(n.back(), L'.');
    EXPECT_NE(n.back(), L' ');
  }
}

TEST(ScreenshotFileName, DigitsArePaddedAndAttemptsAddASuffix) {
  TCaptureTime t;
  t.Year = 2026, t.Month = 3, t.Day = 7, t.Hour = 9, t.Minute = 5, t.Second = 4;
  t.Milliseconds = 21;
  EXPECT_EQ(ScreenshotFileName(t), L"20260307_090504_021.png");
  EXPECT_EQ(ScreenshotFileName(t, 2), L"20260307_090504_021_2.png");
  t.Month = 12, t.Day = 31, t.Hour = 23, t.Minute = 59, t.Second = 59, t.Milliseconds = 999;
  EXPECT_EQ(ScreenshotFileName(t), L"20261231_235959_999.png");
  t.Milliseconds = 0;
  // Attempt 1 adds no suffix; attempt 2 above appends "_2".
  EXPECT_EQ(ScreenshotFileName(t, 1), L"20261231_235959_000.png");
}
