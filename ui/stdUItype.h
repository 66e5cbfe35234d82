// The skinned framework's vocabulary: mouse types, the image draw style and the event signatures
// shared by every element. Free of Windows headers (pure), so element logic can be tested natively.
//
// Events are optional callbacks bound to an object (std::function); "assigned" means the function
// is set, and an unassigned event is skipped. Every element report carries Sender (the reporting
// element or container) and ctlName (its Name).
#pragma once

#include "core/Geometry.h"

#include <cstdint>
#include <functional>
#include <string>

class TstdUIBase;  // the element contract (stdUIContainer.h)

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

// How an image element draws its picture.
enum TstdUIImageDrawStyle : int32_t {
  Enumartwork = 0,  // at its own size
  EnumTilesMap = 1, // tiled
  EnumStretch = 2,  // stretched to the bounds
  EnumGrid = 3,     // as a nine-grid
};

using TOnClick = std::function<void(TstdUIBase* Sender, const std::wstring& ctlName)>;
using TOnDbClick = std::function<void(TstdUIBase* Sender, const std::wstring& ctlName)>;
using TOnMouseDown = std::function<void(TstdUIBase* Sender, const std::wstring& ctlName,
                                        TMouseButton Button, TShiftState Shift, int32_t X,
                                        int32_t Y)>;
using TOnMouseUp = TOnMouseDown;
using TOnMouseMove = std::function<void(TstdUIBase* Sender, const std::wstring& ctlName,
                                        TShiftState Shift, int32_t X, int32_t Y)>;
using TOnMouseEnter = std::function<void(TstdUIBase* Sender, const std::wstring& ctlName)>;
using TOnMouseLeave = std::function<void(TstdUIBase* Sender, const std::wstring& ctlName)>;
using TOnRedraw = std::function<void(TstdUIBase* Sender)>;
using TOnRectRedraw = std::function<void(TstdUIBase* Sender, const TRect& destRect)>;
using TOnRefresh = std::function<void(TstdUIBase* Sender)>;
using TOnRectRefresh = std::function<void(TstdUIBase* Sender, const TRect& destRect)>;
using TOnEventMouseMsg = std::function<void(TWMMouse& pMouse)>;
using TOnMove = std::function<void(int32_t aLeft, int32_t aTop, int32_t aWidth, int32_t aHeight,
                                   bool bRefresh)>;
using TOnVisible = std::function<void(TstdUIBase* Sender)>;
using TNotifyEvent = std::function<void(TstdUIBase* Sender)>;
