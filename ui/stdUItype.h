// The skinned framework's vocabulary: mouse types, the image draw style and the event signatures
// shared by every element. Free of Windows headers (pure), so element logic can be tested natively.
//
// Events are optional callbacks bound to an object (std::function); "assigned" means the function
// is set, and an unassigned event is skipped. Every element report carries Sender (the reporting
// element or container) and ctlName (its Name).
#pragma once

#include "core/Geometry.h"
#include "core/InputTypes.h"

#include <cstdint>
#include <functional>
#include <string>

class TstdUIBase;  // the element contract (stdUIContainer.h)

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
