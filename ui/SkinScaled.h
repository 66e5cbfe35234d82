// Skin pictures for a display DPI. The executable carries the skin drawn at 100 %, 150 % and
// 200 % (resources/skin.rc); core/SkinScale decides which set serves a DPI and the size a picture
// takes there. At a set's own DPI (96, 144, 192) the picture is that set's, as LoadSkinImage gives
// it: at 96 exactly the picture the windows load today. At any other DPI the next larger set is
// scaled down once per picture and size, by exact area averages (ui/AreaScale), look by look (the
// looks of a button strip never bleed into each other), and the result is kept for the rest of
// the run; the 100 % set is never stretched up. Only above 192 DPI, where no larger set exists,
// the 200 % set is enlarged (GDI+ high-quality bicubic, mirrored at each look's edges).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/stdUISkin.h"

struct TSkinPictureForDpi {
  TGPImage Image;          // empty when the picture does not exist or cannot be made
  int32_t SetPercent = 0;  // the set it comes from: 100, 150 or 200
  bool Scaled = false;     // made from that set for this DPI (not the set's picture itself)
};

// The skin picture `name` (a resource name in any letter case, or MAKEINTRESOURCEW(id) for an
// animation frame) for a window at `dpi` (taken within 1..480, see SkinDpiInRange). Raises
// nothing; thread-safe.
TSkinPictureForDpi LoadSkinPictureForDpi(const wchar_t* name, int32_t dpi);
inline TGPImage LoadSkinImageForDpi(const wchar_t* name, int32_t dpi) {
  return LoadSkinPictureForDpi(name, dpi).Image;
}

// How many scaled pictures have been made in this run (each picture and size is made once).
size_t ScaledSkinPicturesMade();

// Lets go of the kept scaled pictures (FreeSkinObjects calls it, before GDI+ shuts down).
void FreeScaledSkinPictures();

// The skin picture `name` decoded to premultiplied ARGB pixels, row after row (width pixels
// apart), into `pixels`, `width` and `height`. False, with all three untouched, when the resource
// does not exist or cannot be decoded. Raises nothing.
bool ReadSkinPixels(const wchar_t* name, const wchar_t* type, std::vector<uint32_t>& pixels,
                    int& width, int& height);
