/*
 * Feeds mouse-message key flags to ShiftStateFromKeys and compares the whole bit set, so a stray
 * bit fails too; Alt is a separate argument because those flags carry none.
 */
#include <gtest/gtest.h>

#include "ui/stdUItype.h"

TEST(UIType, ShiftStateFollowsTheMessageKeyFlags) {
  struct Case {
    uint32_t keys;
    bool alt;
    uint32_t bits;
  } cases[] = {
      {0x0000, false, 0},
      {0x0001, false, ssLeft},
      {0x0002 | 0x0004, false, ssRight | ssShift},
      {0x0008 | 0x0010, true, ssCtrl | ssMiddle | ssAlt},
      {0x0020 | 0x0040, false, 0},  // the X buttons are not part of the set
  };
  for (const auto& c : cases) {
    TShiftState s = ShiftStateFromKeys(c.keys, c.alt);
    EXPECT_EQ(s.Bits, c.bits) << std::hex << c.keys;
    EXPECT_FALSE(s.Has(ssDouble));
  }
}
