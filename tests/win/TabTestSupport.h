// Shared by the tab-set and tab-bar tests: a game window stand-in and solid test pictures.
#pragma once

#include "platform/Form.h"
#include "platform/GdiplusInc.h"

#include <memory>
#include <string>

// A visible-capable top-level window like the game window (pages become its children).
class TTestGameForm : public TForm {
 public:
  TTestGameForm() : TForm(L"TTestGameForm") {}

 protected:
  void CreateParams(TCreateParams& p) override {
    TForm::CreateParams(p);
    p.Style = WS_POPUP | WS_CLIPCHILDREN;
    p.X = 0;
    p.Y = 0;
    p.Width = 1040;
    p.Height = 300;
  }
};

// A width x height picture of one ARGB colour.
inline std::shared_ptr<Gdiplus::Image> MakeSolidImage(int width, int height, Gdiplus::ARGB color) {
  auto bmp = std::make_shared<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
  Gdiplus::Graphics g(bmp.get());
  g.Clear(Gdiplus::Color(color));
  return bmp;
}

// The picture encoded as PNG bytes (what a site would serve as its icon).
inline std::string EncodePng(Gdiplus::Image* image) {
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  std::string buffer(size, '\0');
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(&buffer[0]);
  Gdiplus::GetImageEncoders(count, size, codecs);
  CLSID png = {};
  for (UINT i = 0; i < count; ++i)
    if (std::wstring(codecs[i].MimeType) == L"image/png") png = codecs[i].Clsid;
  IStream* stream = nullptr;
  std::string out;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) return out;
  if (image->Save(stream, &png, nullptr) == Gdiplus::Ok) {
    HGLOBAL mem = nullptr;
    GetHGlobalFromStream(stream, &mem);
    STATSTG st = {};
    stream->Stat(&st, STATFLAG_NONAME);
    if (void* p = GlobalLock(mem)) {
      out.assign(static_cast<const char*>(p), static_cast<size_t>(st.cbSize.QuadPart));
      GlobalUnlock(mem);
    }
  }
  stream->Release();
  return out;
}
