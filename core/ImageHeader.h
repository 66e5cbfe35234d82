// The size an image file declares, read from its header without decoding it: a picture from the
// network (a site icon) is refused by its declared size before any decoder allocates its pixels.
// Pure; reads only within the given bytes.
#pragma once

#include <cstddef>
#include <cstdint>

struct TImageExtent {
  uint32_t Width = 0;
  uint32_t Height = 0;
};

// PNG, GIF, BMP, JPEG and ICO/CUR (the largest of every entry, including a PNG or a bitmap stored
// inside an entry). False for any other format, and for a header that is cut or inconsistent.
bool ReadImageExtent(const uint8_t* data, size_t size, TImageExtent& extent);
