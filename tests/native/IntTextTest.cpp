/*
 * Compares IntToStr with the expected decimal text from zero to both ends of long long, including
 * LLONG_MIN, whose magnitude no long long can hold.
 */
#include <gtest/gtest.h>

#include "core/IntText.h"

#include <climits>

TEST(IntToStr, DigitsAndSignForEveryMagnitude) {
  const struct {
    long long value;
    const wchar_t* text;
  } cases[] = {
      {0, L"0"},
      {7, L"7"},
      {-7, L"-7"},
      {10, L"10"},
      {4294967295ll, L"4294967295"},
      {-1000000, L"-1000000"},
      {LLONG_MAX, L"9223372036854775807"},
      {LLONG_MIN, L"-9223372036854775808"},
  };
  for (const auto& c : cases) EXPECT_EQ(IntToStr(c.value), c.text) << c.value;
}
