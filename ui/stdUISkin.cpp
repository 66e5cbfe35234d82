#include "ui/stdUISkin.h"

#include "core/ImageHeader.h"
#include "platform/ScopedWin.h"
#include "ui/stdUIFont.h"

#include <cstring>
#include <new>

std::unique_ptr<Gdiplus::Pen> SkinBorderPen;
TRect SkinToolbarGridRect;
TGPImage SkinDialogBackImage;
TRect SkinDialogGridRect;

namespace {

// A decoded skin image together with the bytes it decodes from. GDI+ reads the stream lazily, so
// the memory block is freed only after the image itself is gone.
struct TSkinImageHolder {
  HGLOBAL Memory = nullptr;               // owned; the resource bytes
  std::unique_ptr<Gdiplus::Image> Image;  // reads from a stream over Memory
  ~TSkinImageHolder() {
    Image.reset();
    if (Memory) GlobalFree(Memory);
  }
};

// Resource names are stored in upper case; compare ASCII letters only, as everywhere else.
std::wstring UpperAscii(const wchar_t* name) {
  std::wstring s(name);
  for (auto& c : s)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return s;
}

}  // namespace

bool FindSkinBytes(const wchar_t* name, const wchar_t* type, const void*& bytes, DWORD& size) {
  if (!name) return false;
  HMODULE module = GetModuleHandleW(nullptr);
  std::wstring upper;
  if (!IS_INTRESOURCE(name)) {
    upper = UpperAscii(name);
    name = upper.c_str();
  }
  HRSRC res = FindResourceW(module, name, type);
  if (!res) return false;
  size = SizeofResource(module, res);
  HGLOBAL loaded = LoadResource(module, res);
  if (!loaded || size == 0) return false;
  bytes = LockResource(loaded);
  return bytes != nullptr;
}

bool SkinImageExtent(const wchar_t* name, const wchar_t* type, int& width, int& height) {
  const void* bytes = nullptr;
  DWORD size = 0;
  TImageExtent extent;
  if (!FindSkinBytes(name, type, bytes, size) ||
      !ReadImageExtent(static_cast<const uint8_t*>(bytes), size, extent))
    return false;
  width = static_cast<int>(extent.Width);
  height = static_cast<int>(extent.Height);
  return true;
}

void LoadSkinImage(const wchar_t* name, const wchar_t* type, TGPImage& image) {
  const void* bytes = nullptr;
  DWORD size = 0;
  if (!FindSkinBytes(name, type, bytes, size)) return;
  try {
    auto holder = std::make_shared<TSkinImageHolder>();
    holder->Memory = GlobalAlloc(GMEM_FIXED, size);
    if (!holder->Memory) return;
    memcpy(holder->Memory, bytes, size);  // a GMEM_FIXED handle is the block's address
    ComPtr<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(holder->Memory, FALSE, stream.put()))) return;
    // The image keeps its own reference to the stream.
    holder->Image.reset(Gdiplus::Image::FromStream(stream.get(), FALSE));
    if (!holder->Image || holder->Image->GetLastStatus() != Gdiplus::Ok) return;
    image = TGPImage(holder, holder->Image.get());
  } catch (const std::bad_alloc&) {
    // Out of memory: the caller's image stays as it was.
  }
}

namespace {
void (*g_releaseKeptPictures)() = nullptr;
}  // namespace

void SetSkinPictureRelease(void (*release)()) { g_releaseKeptPictures = release; }

void CreateSkinObjects() {
  if (SkinBorderPen) return;
  SkinBorderPen = std::make_unique<Gdiplus::Pen>(Gdiplus::Color(0xC8A0B4D2), 1.0f);
  SkinToolbarGridRect = TRect{3, 3, 5, 21};
  LoadSkinImage(L"img_pub_frmback", RT_RCDATA, SkinDialogBackImage);
  SkinDialogGridRect = TRect{3, 31, 281, 45};
}

void FreeSkinObjects() {
  SkinBorderPen.reset();
  SkinDialogBackImage.reset();
  if (g_releaseKeptPictures) g_releaseKeptPictures();
  ReleaseResolvedFonts();  // the shared font families go with the other shared objects
}

void TLayeredSurface::Release() {
  Graphics.reset();
  if (MemDC) {
    if (OldBitmap) SelectObject(MemDC, OldBitmap);
    DeleteDC(MemDC);
  }
  if (Bitmap) DeleteObject(Bitmap);
  MemDC = nullptr;
  Bitmap = nullptr;
  OldBitmap = nullptr;
  Bits = nullptr;
}

void SetupLayeredSurface(HWND window, TLayeredSurface& surface) {
  surface.Release();
  RECT r = {};
  GetWindowRect(window, &r);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;

  BITMAPINFOHEADER& h = surface.Info.bmiHeader;
  surface.Info = {};
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = width;
  h.biHeight = height;  // positive: rows bottom-up
  h.biPlanes = 1;
  h.biBitCount = 32;
  h.biCompression = BI_RGB;
  h.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;

  {
    ScopedGetDC windowDC(window);
    surface.MemDC = CreateCompatibleDC(windowDC);
  }
  surface.Bitmap =
      CreateDIBSection(surface.MemDC, &surface.Info, DIB_RGB_COLORS, &surface.Bits, nullptr, 0);
  // The DC's original 1x1 bitmap is a stock object; it goes back in before the DC is deleted.
  surface.OldBitmap = SelectObject(surface.MemDC, surface.Bitmap);

  surface.Blend.BlendOp = AC_SRC_OVER;
  surface.Blend.BlendFlags = 0;
  surface.Blend.SourceConstantAlpha = 255;
  surface.Blend.AlphaFormat = AC_SRC_ALPHA;
}

void PushLayeredSurface(HWND window, TLayeredSurface& surface) {
  int w = 0, h = 0;
  if (surface.Image) {
    w = static_cast<int>(surface.Image->GetWidth());
    h = static_cast<int>(surface.Image->GetHeight());
  }
  PushLayeredSurface(window, surface, w, h);
}

void PushLayeredSurface(HWND window, TLayeredSurface& surface, int width, int height) {
  if (!surface.MemDC) return;
  surface.Graphics.reset();
  surface.Graphics = std::make_unique<Gdiplus::Graphics>(surface.MemDC);
  if (surface.Image && width > 0 && height > 0) {
    surface.Graphics->DrawImage(surface.Image.get(), Gdiplus::Rect(0, 0, width, height), 0, 0,
                                static_cast<INT>(surface.Image->GetWidth()),
                                static_cast<INT>(surface.Image->GetHeight()), Gdiplus::UnitPixel);
    surface.Graphics->Flush(Gdiplus::FlushIntentionSync);
  }
  RECT r = {};
  GetWindowRect(window, &r);
  POINT dest = {r.left, r.top};
  SIZE size = {r.right - r.left, r.bottom - r.top};
  POINT src = {0, 0};
  UpdateLayeredWindow(window, nullptr, &dest, &size, surface.MemDC, &src, 0, &surface.Blend,
                      ULW_ALPHA);
}
