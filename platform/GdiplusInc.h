// Includes GDI+ the way every unit of this program needs it: Windows headers first, and the
// min/max that GDI+'s headers expect even though the build defines NOMINMAX.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <algorithm>

namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus

#include <gdiplus.h>
