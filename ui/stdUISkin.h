// Skin resources and per-pixel-alpha ("layered") windows.
//
// Image ownership: every GDI+ image of the program is a shared reference, TGPImage
// (std::shared_ptr<Gdiplus::Image>). Elements, forms and the shared skin objects hold the same
// image by copying the pointer; the image is deleted with its last holder. An empty TGPImage is an
// unset image: whoever draws it draws nothing. Images from LoadSkinImage also own the memory they
// were decoded from (GDI+ decodes lazily from that memory), so nothing else has to keep it alive.
// GDI+ must still be running when the last holder lets go: release long-lived images before
// GdiplusShutdown (see ScopedSkinObjects).
//
// Skin pictures are PNG resources of type RT_RCDATA carried by the executable (resources/skin.rc);
// names match without regard to letter case (ASCII letters), numeric ids are passed as
// MAKEINTRESOURCEW(id).
//
// Layered windows: a window that shows a PNG with soft edges keeps a TLayeredSurface (a 32-bit
// DIB section in a memory DC plus the picture), sets it up for its size with SetupLayeredSurface
// and hands the picture to the system with PushLayeredSurface (UpdateLayeredWindow, per-pixel
// alpha). The system keeps the pushed content, so moving the window needs no new push.
#pragma once

#include "platform/GdiplusInc.h"

#include "core/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A shared reference to a GDI+ image; empty means "unset".
using TGPImage = std::shared_ptr<Gdiplus::Image>;

// Loads the resource `name` of type `type` (RT_RCDATA in every call of the program) from the
// executable into `image`. Leaves `image` untouched when the resource does not exist or cannot be
// decoded; raises nothing. `name` is a resource name (any letter case) or MAKEINTRESOURCEW(id).
void LoadSkinImage(const wchar_t* name, const wchar_t* type, TGPImage& image);
inline void LoadSkinImage(const std::wstring& name, const wchar_t* type, TGPImage& image) {
  LoadSkinImage(name.c_str(), type, image);
}

// The bytes of the skin resource `name` (any letter case, or an id) in the executable; false when
// it does not exist or is empty. The bytes live as long as the module.
bool FindSkinBytes(const wchar_t* name, const wchar_t* type, const void*& bytes, DWORD& size);

// The width and height the skin picture `name` declares in its header, read without decoding it
// (a window that stays hidden takes its size from the picture it will show). False, with both
// untouched, when the resource does not exist or its header cannot be read.
bool SkinImageExtent(const wchar_t* name, const wchar_t* type, int& width, int& height);

// ---- Shared skin objects: created once before the first window, read-only afterwards. --------

extern std::unique_ptr<Gdiplus::Pen> SkinBorderPen;  // ARGB 0xC8A0B4D2, width 1.0
extern TRect SkinToolbarGridRect;                    // (3, 3, 5, 21): toolbar item backgrounds
extern TGPImage SkinDialogBackImage;                 // "img_pub_frmback", dialog background
extern TRect SkinDialogGridRect;                     // (3, 31, 281, 45): its nine-grid cut

// Creates the shared skin objects (GDI+ must be running). Calling it again does nothing.
void CreateSkinObjects();
// Releases the pen, the image, the resolved font families and the skin pictures kept scaled for
// a DPI (ui/SkinScaled.h); call before GDI+ shuts down.
void FreeSkinObjects();
// The function FreeSkinObjects calls to let go of pictures kept elsewhere (ui/SkinScaled sets it
// once it keeps one), so a program that never scales a picture links none of that code.
void SetSkinPictureRelease(void (*release)());

// The shared skin objects for the life of the holder: create after ScopedGdiplus, so they are
// released before GDI+ shuts down.
class ScopedSkinObjects {
 public:
  ScopedSkinObjects() { CreateSkinObjects(); }
  ~ScopedSkinObjects() { FreeSkinObjects(); }
  ScopedSkinObjects(const ScopedSkinObjects&) = delete;
  ScopedSkinObjects& operator=(const ScopedSkinObjects&) = delete;
};

// ---- Layered windows --------------------------------------------------------------------------

// What a layered window keeps to show its picture. Owns its memory DC, DIB section and graphics.
struct TLayeredSurface {
  TLayeredSurface() = default;
  ~TLayeredSurface() { Release(); }
  TLayeredSurface(const TLayeredSurface&) = delete;
  TLayeredSurface& operator=(const TLayeredSurface&) = delete;

  // Deletes the graphics, the memory DC and then the DIB section (the image is kept).
  void Release();

  HDC MemDC = nullptr;          // owned; compatible with the window's DC
  HBITMAP Bitmap = nullptr;     // owned; 32-bit bottom-up DIB section selected into MemDC
  HGDIOBJ OldBitmap = nullptr;  // what MemDC held before (a 1x1 stock bitmap; not owned)
  void* Bits = nullptr;         // pixels of Bitmap (premultiplied BGRA), owned by Bitmap
  BITMAPINFO Info = {};
  BLENDFUNCTION Blend = {};
  std::unique_ptr<Gdiplus::Graphics> Graphics;  // made anew at each push, kept until the next
  TGPImage Image;                               // the picture that is pushed
};

// (Re)creates the surface for the window's current width and height: a fresh, all-transparent
// DIB. Releases what the surface held before.
void SetupLayeredSurface(HWND window, TLayeredSurface& surface);

// Draws surface.Image at (0, 0) at its own size into the surface and shows the surface as the
// window's content at the window's current position (UpdateLayeredWindow, ULW_ALPHA). The window
// must carry WS_EX_LAYERED.
void PushLayeredSurface(HWND window, TLayeredSurface& surface);
// The same, with the picture scaled into (0, 0, width, height) (the desktop icon's small frames).
void PushLayeredSurface(HWND window, TLayeredSurface& surface, int width, int height);
