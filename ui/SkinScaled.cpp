#include "ui/SkinScaled.h"

#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/IntText.h"
#include "core/SkinScale.h"
#include "platform/ScopedWin.h"
#include "platform/Threads.h"
#include "ui/AreaScale.h"

namespace {

struct TScaledStore {
  TLock Lock;
  // By picture and size; a few dozen at most (the skin's pictures at the DPIs of the monitors).
  std::vector<std::pair<std::wstring, TGPImage>> Kept;
  size_t Made = 0;
};

TScaledStore& Store() {
  static TScaledStore store;
  return store;
}

std::wstring UpperAscii(const wchar_t* name) {
  std::wstring s(name);
  for (auto& c : s)
    if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
  return s;
}

// The source picture scaled (up) into a new width x height bitmap, each of `looks` equal looks into
// its own part. Mirroring at the source rectangle's edges (WrapModeTileFlipXY) keeps the filter
// from pulling transparent pixels from outside a look into its border.
TGPImage ScaleLooks(Gdiplus::Image* source, int32_t looks, const TSkinSize& size) {
  const INT sw = static_cast<INT>(source->GetWidth());
  const INT sh = static_cast<INT>(source->GetHeight());
  if (looks < 1 || sw % looks != 0 || size.Width % looks != 0) looks = 1;
  auto bitmap = std::make_shared<Gdiplus::Bitmap>(size.Width, size.Height, PixelFormat32bppARGB);
  if (bitmap->GetLastStatus() != Gdiplus::Ok) return TGPImage();
  {
    Gdiplus::Graphics g(bitmap.get());
    if (g.GetLastStatus() != Gdiplus::Ok) return TGPImage();
    g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHighQuality);
    g.SetSmoothingMode(Gdiplus::SmoothingModeNone);
    Gdiplus::ImageAttributes edges;
    edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    const INT srcLook = sw / looks;
    const INT dstLook = size.Width / looks;
    for (INT i = 0; i < looks; ++i) {
      const Gdiplus::Rect dest(i * dstLook, 0, dstLook, size.Height);
      if (g.DrawImage(source, dest, i * srcLook, 0, srcLook, sh, Gdiplus::UnitPixel, &edges) !=
          Gdiplus::Ok)
        return TGPImage();
    }
  }
  return bitmap;
}

// The same by area (ui/AreaScale): exact averages, and fast enough under Wine; only a reduction.
// Empty when the picture cannot be read or would grow.
TGPImage ScaleLooksDown(const wchar_t* setResource, int32_t looks, const TSkinSize& size) {
  std::vector<uint32_t> pixels;
  int sw = 0, sh = 0;
  if (!ReadSkinPixels(setResource, RT_RCDATA, pixels, sw, sh)) return TGPImage();
  if (looks < 1 || sw % looks != 0 || size.Width % looks != 0) looks = 1;
  const int32_t srcLook = sw / looks;
  const int32_t dstLook = size.Width / looks;
  if (dstLook > srcLook || size.Height > sh) return TGPImage();
  auto bitmap = std::make_shared<Gdiplus::Bitmap>(size.Width, size.Height, PixelFormat32bppARGB);
  if (bitmap->GetLastStatus() != Gdiplus::Ok) return TGPImage();
  Gdiplus::Rect all(0, 0, size.Width, size.Height);
  Gdiplus::BitmapData data = {};
  // Written premultiplied; GDI+ keeps the picture as plain ARGB, as every decoded skin picture is.
  if (bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppPARGB, &data) !=
      Gdiplus::Ok)
    return TGPImage();
  bool done = data.Stride >= size.Width * 4;
  for (int32_t i = 0; done && i < looks; ++i)
    done = ScaleDownByArea(pixels.data() + static_cast<size_t>(i) * srcLook, srcLook, sh,
                           static_cast<size_t>(sw),
                           static_cast<uint32_t*>(data.Scan0) + static_cast<size_t>(i) * dstLook,
                           dstLook, size.Height, static_cast<size_t>(data.Stride) / 4);
  bitmap->UnlockBits(&data);
  return done ? TGPImage(bitmap) : TGPImage();
}

}  // namespace

TSkinPictureForDpi LoadSkinPictureForDpi(const wchar_t* name, int32_t dpi) {
  TSkinPictureForDpi out;
  if (!name) return out;
  try {
    dpi = SkinDpiInRange(dpi);
    const bool byId = IS_INTRESOURCE(name);
    const int32_t id = byId ? static_cast<int32_t>(reinterpret_cast<ULONG_PTR>(name)) : 0;
    const TSkinSetChoice choice = ChooseSkinSet(dpi);
    std::wstring setName;
    const wchar_t* setResource = nullptr;
    if (byId) {
      const int32_t setId = SkinSetResourceId(id, choice.Percent);
      if (setId == 0) return out;
      setResource = MAKEINTRESOURCEW(setId);
    } else {
      setName = SkinSetResourceName(name, choice.Percent);
      setResource = setName.c_str();
    }
    out.SetPercent = choice.Percent;
    if (choice.Exact) {
      LoadSkinImage(setResource, RT_RCDATA, out.Image);
      return out;
    }

    // The size follows from the 100 % picture, as every other size of the program does.
    int width = 0, height = 0;
    if (!SkinImageExtent(name, RT_RCDATA, width, height)) return out;
    const int32_t looks = byId ? 1 : SkinPictureLooks(name);
    const TSkinSize size = SkinPictureSize(width, height, looks, dpi);
    const std::wstring key = (byId ? L"#" + IntToStr(id) : UpperAscii(name)) + L"@" +
                             IntToStr(size.Width) + L"x" + IntToStr(size.Height);
    out.Scaled = true;

    TScaledStore& store = Store();
    TLockHold hold(store.Lock);
    for (const auto& kept : store.Kept)
      if (kept.first == key) {
        out.Image = kept.second;
        return out;
      }
    // Below a set's DPI (nearly always) the set is reduced by area; only above 192 DPI, where no
    // larger set exists, the 200 % set is enlarged, with GDI+'s bicubic filter.
    out.Image = ScaleLooksDown(setResource, looks, size);
    if (!out.Image) {
      TGPImage source;
      LoadSkinImage(setResource, RT_RCDATA, source);
      if (!source) return out;
      out.Image = ScaleLooks(source.get(), looks, size);
    }
    if (out.Image) {
      SetSkinPictureRelease(FreeScaledSkinPictures);  // before GDI+ shuts down
      store.Kept.emplace_back(key, out.Image);
      ++store.Made;
    }
  } catch (const std::bad_alloc&) {
    out.Image.reset();
  }
  return out;
}

size_t ScaledSkinPicturesMade() {
  TScaledStore& store = Store();
  TLockHold hold(store.Lock);
  return store.Made;
}

void FreeScaledSkinPictures() {
  TScaledStore& store = Store();
  TLockHold hold(store.Lock);
  store.Kept.clear();
}

bool ReadSkinPixels(const wchar_t* name, const wchar_t* type, std::vector<uint32_t>& pixels,
                    int& width, int& height) {
  const void* bytes = nullptr;
  DWORD size = 0;
  if (!FindSkinBytes(name, type, bytes, size)) return false;
  try {
    HGLOBAL memory = GlobalAlloc(GMEM_FIXED, size);
    if (!memory) return false;
    memcpy(memory, bytes, size);  // a GMEM_FIXED handle is the block's address
    ComPtr<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, stream.put()))) {  // the stream frees it
      GlobalFree(memory);
      return false;
    }
    Gdiplus::Bitmap bitmap(stream.get(), FALSE);
    if (bitmap.GetLastStatus() != Gdiplus::Ok) return false;
    const INT w = static_cast<INT>(bitmap.GetWidth()), h = static_cast<INT>(bitmap.GetHeight());
    if (w < 1 || h < 1) return false;
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData data = {};
    if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) !=
        Gdiplus::Ok)
      return false;
    std::vector<uint32_t> out;
    if (data.Stride >= w * 4) {
      out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
      for (INT y = 0; y < h; ++y)
        memcpy(&out[static_cast<size_t>(y) * w],
               static_cast<const uint8_t*>(data.Scan0) + static_cast<size_t>(y) * data.Stride,
               static_cast<size_t>(w) * 4);
    }
    bitmap.UnlockBits(&data);
    if (out.empty()) return false;
    pixels.swap(out);
    width = w;
    height = h;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}
