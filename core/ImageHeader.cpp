#include "core/ImageHeader.h"

#include <cstring>

namespace {

uint32_t Be16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) << 8 | p[1]; }
uint32_t Le16(const uint8_t* p) { return static_cast<uint32_t>(p[1]) << 8 | p[0]; }
uint32_t Be32(const uint8_t* p) { return Be16(p) << 16 | Be16(p + 2); }
uint32_t Le32(const uint8_t* p) { return Le16(p + 2) << 16 | Le16(p); }

// A signed 32-bit size as its magnitude (bitmaps store the height negative when top-down).
uint32_t Magnitude(uint32_t raw) {
  return raw & 0x80000000u ? 0u - raw : raw;
}

void Grow(TImageExtent& extent, uint32_t width, uint32_t height) {
  if (width > extent.Width) extent.Width = width;
  if (height > extent.Height) extent.Height = height;
}

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(const uint8_t* data, size_t size) {
  return size >= 8 && std::memcmp(data, kPngSignature, 8) == 0;
}

bool ReadPng(const uint8_t* data, size_t size, TImageExtent& extent) {
  // Signature, then the IHDR chunk: length, type, width, height (big-endian).
  if (!IsPng(data, size) || size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
  Grow(extent, Be32(data + 16), Be32(data + 20));
  return true;
}

bool ReadGif(const uint8_t* data, size_t size, TImageExtent& extent) {
  if (size < 10 || (std::memcmp(data, "GIF87a", 6) != 0 && std::memcmp(data, "GIF89a", 6) != 0))
    return false;
  Grow(extent, Le16(data + 6), Le16(data + 8));
  return true;
}

// A device-independent bitmap's header (as in a .bmp after its file header, or in an icon entry).
bool ReadDibHeader(const uint8_t* data, size_t size, bool iconEntry, TImageExtent& extent) {
  if (size < 12) return false;
  const uint32_t headerSize = Le32(data);
  uint32_t width, height;
  if (headerSize == 12) {
    width = Le16(data + 4);
    height = Le16(data + 6);
  } else if (headerSize >= 40 && size >= 16) {
    width = Magnitude(Le32(data + 4));
    height = Magnitude(Le32(data + 8));
  } else {
    return false;
  }
  if (iconEntry) height /= 2;  // an icon's bitmap holds the picture and its mask
  Grow(extent, width, height);
  return true;
}

bool ReadBmp(const uint8_t* data, size_t size, TImageExtent& extent) {
  if (size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return false;
  return ReadDibHeader(data + 14, size - 14, false, extent);
}

bool ReadJpeg(const uint8_t* data, size_t size, TImageExtent& extent) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  size_t i = 2;
  while (i + 4 <= size) {
    if (data[i] != 0xFF) return false;
    const uint8_t marker = data[i + 1];
    if (marker == 0xFF) {  // fill byte
      i++;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
      i += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return false;  // end or scan data before any frame
    const size_t length = Be16(data + i + 2);
    if (length < 2) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC;
    if (frame) {
      // Length, precision, height, width.
      if (length < 7 || i + 9 > size) return false;
      Grow(extent, Be16(data + i + 7), Be16(data + i + 5));
      return true;
    }
    i += 2 + length;
  }
  return false;
}

bool ReadIco(const uint8_t* data, size_t size, TImageExtent& extent) {
  if (size < 6 || Le16(data) != 0 || (Le16(data + 2) != 1 && Le16(data + 2) != 2)) return false;
  const size_t count = Le16(data + 4);
  if (count == 0 || 6 + count * 16 > size) return false;
  for (size_t n = 0; n < count; n++) {
    const uint8_t* entry = data + 6 + n * 16;
    Grow(extent, entry[0] ? entry[0] : 256u, entry[1] ? entry[1] : 256u);
    // The picture itself declares the size a decoder will use: PNG or a bitmap header.
    const size_t bytes = Le32(entry + 8);
    const size_t offset = Le32(entry + 12);
    if (offset >= size || bytes > size - offset) return false;
    const uint8_t* picture = data + offset;
    if (IsPng(picture, bytes)) {
      if (!ReadPng(picture, bytes, extent)) return false;
    } else if (!ReadDibHeader(picture, bytes, true, extent)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool ReadImageExtent(const uint8_t* data, size_t size, TImageExtent& extent) {
  extent = TImageExtent();
  if (!data) return false;
  TImageExtent found;
  const bool ok = ReadPng(data, size, found) || ReadGif(data, size, found) ||
                  ReadBmp(data, size, found) || ReadJpeg(data, size, found) ||
                  ReadIco(data, size, found);
  if (ok) extent = found;
  return ok;
}
