#include "ui/SkinScaled.h"

#include "core/IntText.h"
#include "core/SkinScale.h"

#include <mutex>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TScaledStore {
  std::mutex Lock;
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

// The source picture scaled into a new width x height bitmap, each of `looks` equal looks into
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

}  // namespace

TSkinPictureForDpi LoadSkinPictureForDpi(const wchar_t* name, int32_t dpi) {
  TSkinPictureForDpi out;
  if (!name) return out;
  try {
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
    std::lock_guard<std::mutex> hold(store.Lock);
    for (const auto& kept : store.Kept)
      if (kept.first == key) {
        out.Image = kept.second;
        return out;
      }
    TGPImage source;
    LoadSkinImage(setResource, RT_RCDATA, source);
    if (!source) return out;
    out.Image = ScaleLooks(source.get(), looks, size);
    if (out.Image) {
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
  std::lock_guard<std::mutex> hold(store.Lock);
  return store.Made;
}

void FreeScaledSkinPictures() {
  TScaledStore& store = Store();
  std::lock_guard<std::mutex> hold(store.Lock);
  store.Kept.clear();
}
