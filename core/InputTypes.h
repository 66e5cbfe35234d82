// Mouse and keyboard vocabulary shared by the window layer and the skinned elements: which button,
// which modifiers, and one mouse message as a window procedure received it. Pure.
#pragma once

#include <cstdint>

enum TMouseButton : int32_t { mbLeft = 0, mbRight = 1, mbMiddle = 2 };

// A set of modifier and button flags (TShiftState); combine with |, test with Has.
enum TShiftFlag : uint32_t {
  ssShift = 1u << 0,
  ssAlt = 1u << 1,
  ssCtrl = 1u << 2,
  ssLeft = 1u << 3,
  ssRight = 1u << 4,
  ssMiddle = 1u << 5,
  ssDouble = 1u << 6,  // never set by the framework
};
struct TShiftState {
  uint32_t Bits = 0;
  bool Has(TShiftFlag f) const { return (Bits & f) != 0; }
  bool operator==(const TShiftState& o) const { return Bits == o.Bits; }
};

// Shift state from the MK_ key flags of a mouse message; altDown: the Alt key is down right now.
inline TShiftState ShiftStateFromKeys(uint32_t keys, bool altDown) {
  TShiftState s;
  if (keys & 0x0004) s.Bits |= ssShift;   // MK_SHIFT
  if (keys & 0x0008) s.Bits |= ssCtrl;    // MK_CONTROL
  if (keys & 0x0001) s.Bits |= ssLeft;    // MK_LBUTTON
  if (keys & 0x0002) s.Bits |= ssRight;   // MK_RBUTTON
  if (keys & 0x0010) s.Bits |= ssMiddle;  // MK_MBUTTON
  if (altDown) s.Bits |= ssAlt;
  return s;
}

// One mouse message as the window procedure received it.
struct TWMMouse {
  uint32_t Msg = 0;
  uint16_t Keys = 0;   // MK_ flags (low word of wParam)
  int16_t XPos = 0;    // client coordinates from lParam
  int16_t YPos = 0;
  int32_t Result = 0;
};
