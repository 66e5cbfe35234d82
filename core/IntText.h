// Whole numbers as decimal text.
//
// std::to_wstring goes through the C library's wide printf, and with MinGW that brings its whole
// formatting engine (floating point included, some 20 KB) into the executable for nothing but
// integers; these few lines do the same job.
#pragma once

#include <string>

// "-123", "0", "9223372036854775807": the digits of `value`, a minus sign when negative.
std::wstring IntToStr(long long value);
