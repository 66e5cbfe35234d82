/*
 * Reads pixels from a GDI+ image, a layered surface or a device context into one common form,
 * TPicture, and checks them against a PNG on disk or writes that PNG. MatchesGolden drives the
 * check: it asks Records whether this run writes the file, and otherwise passes the result of
 * LoadGolden to FirstDifference. A source that cannot be read comes back as a picture of size 0x0,
 * which MatchesGolden turns into a test failure. GDI+ has to be started before an image is loaded,
 * saved or read.
 */
#include "tests/win/GoldenPicture.h"

#include "platform/ScopedWin.h"
#include "tests/win/TestSupport.h"
#include "tests/win/UITestHost.h"

#include <cstdio>

namespace testsupport {

TPicture PictureOf(Gdiplus::Image* image, const TRect& r) {
  TPicture p;
  if (!image) return p;
  p.Width = r.Width();
  p.Height = r.Height();
  p.Pixels = PixelsOf(image, r);
  return p;
}

TPicture PictureOf(const TLayeredSurface& s) {
  TPicture p;
  if (!s.Bits) return p;
  p.Width = s.Info.bmiHeader.biWidth;
  p.Height = s.Info.bmiHeader.biHeight;
  const auto* bits = static_cast<const uint32_t*>(s.Bits);
  // Row 0 in memory is the bottom row, so the rows are taken last to first: with a height of 3 the
  // order is 2, 1, 0.
  for (int y = p.Height - 1; y >= 0; --y)
    for (int x = 0; x < p.Width; ++x) p.Pixels.push_back(bits[y * p.Width + x]);
  return p;
}

TPicture PictureOfDc(HDC dc, int left, int top, int width, int height) {
  if (width <= 0 || height <= 0) return TPicture{};
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // top row first
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  ScopedGdiObj<HBITMAP> dib(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  ScopedMemDC memory(dc);
  if (!dc || !dib || !bits || !memory) return TPicture{};  // no pixels: a comparison reports it
  {
    ScopedSelectObject select(memory, dib);
    BitBlt(memory, 0, 0, width, height, dc, left, top, SRCCOPY);
    // GDI may batch drawing calls; the flush makes sure the copy has reached the bitmap before its
    // memory is read directly below.
    GdiFlush();
  }
  TPicture p;
  p.Width = width;
  p.Height = height;
  const auto* px = static_cast<const uint32_t*>(bits);
  // A DC's pixels carry no alpha of their own.
  p.Pixels.reserve(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
    p.Pixels.push_back(px[i] | 0xFF000000u);
  return p;
}

TPicture ScreenPicture(const RECT& r) {
  ScopedGetDC screen(nullptr);
  return PictureOfDc(screen, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

std::string FirstDifference(const TPicture& a, const TPicture& b) {
  // Comparing the pixel counts as well keeps the loop below within both vectors.
  if (a.Width != b.Width || a.Height != b.Height || a.Pixels.size() != b.Pixels.size())
    return "size " + std::to_string(a.Width) + "x" + std::to_string(a.Height) + " against " +
           std::to_string(b.Width) + "x" + std::to_string(b.Height);
  // The counter is raised only on a mismatch, and its old value of 0 marks the first one. With a
  // width of 10, first = 23 is reported as (3, 2).
  size_t differing = 0, first = 0;
  for (size_t i = 0; i < a.Pixels.size(); ++i)
    if (a.Pixels[i] != b.Pixels[i] && differing++ == 0) first = i;
  if (differing == 0) return std::string();
  char where[128];
  std::snprintf(where, sizeof where, "%zu pixels differ, first at (%d, %d): %08lx against %08lx",
                differing, static_cast<int>(first % a.Width), static_cast<int>(first / a.Width),
                static_cast<unsigned long>(a.Pixels[first]),
                static_cast<unsigned long>(b.Pixels[first]));
  return where;
}

std::wstring GoldenPath(const std::wstring& name) {
  const std::string dir = TEST_SOURCE_DIR "/tests/win/golden/";
  return std::wstring(dir.begin(), dir.end()) + name + L".png";
}

bool Recording() {
  wchar_t v[8] = {};
  return GetEnvironmentVariableW(L"LAUNCHER_RECORD_GOLDEN", v, 8) > 0 && v[0] == L'1';
}

TPicture LoadGolden(const std::wstring& name) {
  // GDI+ keeps the file open as long as the bitmap lives; as a local it releases the file on
  // return, so the same path can be written later.
  Gdiplus::Bitmap golden(GoldenPath(name).c_str(), FALSE);
  if (golden.GetLastStatus() != Gdiplus::Ok) return TPicture{};
  return PictureOf(&golden, {0, 0, static_cast<int32_t>(golden.GetWidth()),
                             static_cast<int32_t>(golden.GetHeight())});
}

namespace {

CLSID PngEncoder() {
  UINT count = 0, size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  // The size is in bytes and exceeds count structures, because the strings they point to lie in
  // the same buffer.
  std::vector<BYTE> buffer(size);
  auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  Gdiplus::GetImageEncoders(count, size, codecs);
  for (UINT i = 0; i < count; ++i)
    if (std::wstring(codecs[i].MimeType) == L"image/png") return codecs[i].Clsid;
  return CLSID{};
}

bool Records(const std::wstring& name, TRecordAt rule) {
  if (!Recording()) return false;
  // The length test comes first because size() - 4 would wrap around for a shorter name.
  const bool of144 = name.size() > 4 && name.compare(name.size() - 4, 4, L"-144") == 0;
  switch (rule) {
    // At 144 DPI "login-144" is recorded and "login" compared; at 96 it is the reverse, and at 120
    // both are compared.
    case TRecordAt::ItsDpi: return TestDpi() == (of144 ? 144u : 96u);
    case TRecordAt::AnyDpi: return true;
    case TRecordAt::AnyDpiOnly144: return of144;
  }
  return false;
}

}  // namespace

::testing::AssertionResult MatchesGolden(const TPicture& shown, const std::wstring& name,
                                         TRecordAt rule) {
  // Checked before recording, so an unreadable source never overwrites a recorded picture.
  if (shown.Width <= 0 || shown.Height <= 0) return ::testing::AssertionFailure() << "no picture";
  const std::wstring path = GoldenPath(name);
  if (Records(name, rule)) {
    Gdiplus::Bitmap bmp(shown.Width, shown.Height, PixelFormat32bppARGB);
    for (int y = 0; y < shown.Height; ++y)
      for (int x = 0; x < shown.Width; ++x)
        bmp.SetPixel(x, y, Gdiplus::Color(shown.Pixels[y * shown.Width + x]));
    const CLSID png = PngEncoder();
    if (bmp.Save(path.c_str(), &png, nullptr) != Gdiplus::Ok)
      return ::testing::AssertionFailure() << "could not record " << Narrow(path);
    return ::testing::AssertionSuccess();
  }
  const TPicture want = LoadGolden(name);
  if (want.Width <= 0)
    return ::testing::AssertionFailure() << "no recorded picture " << Narrow(path);
  const std::string difference = FirstDifference(shown, want);
  if (difference.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Narrow(name) << " (shown against recorded): "
                                       << difference;
}

}  // namespace testsupport
