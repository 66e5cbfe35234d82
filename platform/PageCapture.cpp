/*
 * Renders a page into a top-down 32 bpp bitmap, then turns that bitmap into a PNG file or a
 * clipboard image. CapturePage fills the TPagePicture that SavePicturePng and
 * CopyPictureToClipboard later read through its Bits pointer, so the picture must outlive those
 * calls. The folder helpers prepare a destination, but saving does not call them: a caller makes
 * the folder first. Failures come back as false plus a text, mostly built by SystemErrorText from
 * the system's code.
 */
#include "platform/PageCapture.h"

#include "core/IntText.h"
#include "platform/GdiplusInc.h"
#include "platform/SystemDlls.h"
#include "platform/WebBrowser.h"

#include <shlobj.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// On failure Bits is null and both sizes are 0, so testing Bits alone tells whether a picture can
// be used.
bool MakePicture(HDC compatible, int width, int height, TPagePicture& picture) {
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  picture.Bitmap.reset(CreateDIBSection(compatible, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  picture.Bits = picture.Bitmap ? bits : nullptr;
  picture.Width = picture.Bits ? width : 0;
  picture.Height = picture.Bits ? height : 0;
  return picture.Bits != nullptr;
}

// The result points into the buffer, so it dies with it; PngEncoder copies the class id out before
// its buffer goes.
const Gdiplus::ImageCodecInfo* FindEncoder(const std::vector<BYTE>& buffer, UINT count,
                                           const wchar_t* mime) {
  const auto* codecs = reinterpret_cast<const Gdiplus::ImageCodecInfo*>(buffer.data());
  for (UINT i = 0; i < count; ++i)
    if (codecs[i].MimeType && wcscmp(codecs[i].MimeType, mime) == 0) return &codecs[i];
  return nullptr;
}

bool PngEncoder(CLSID& clsid) {
  UINT count = 0, size = 0;
  // The size is in bytes and also covers the strings the records point to, so it exceeds count
  // times the record size. That is why the buffer is allocated as bytes.
  if (Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
  std::vector<BYTE> buffer(size);
  if (Gdiplus::GetImageEncoders(count, size,
                                reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data())) !=
      Gdiplus::Ok)
    return false;
  const Gdiplus::ImageCodecInfo* png = FindEncoder(buffer, count, L"image/png");
  if (png) clsid = png->Clsid;
  return png != nullptr;
}

// The PNG bytes of the picture, encoded in memory (so the file is written by our own handle,
// created new).
bool EncodePng(const TPagePicture& picture, std::vector<BYTE>& out) {
  CLSID clsid;
  if (!picture.Bits || !PngEncoder(clsid)) return false;
  ComPtr<IStream> stream;
  // TRUE ties the memory block to the stream, so the last release frees it on every return path.
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()))) return false;
  {
    // The DIB's unused fourth byte is not alpha: the format that ignores it.
    Gdiplus::Bitmap bitmap(picture.Width, picture.Height, picture.Width * 4,
                           PixelFormat32bppRGB, static_cast<BYTE*>(picture.Bits));
    // The GDI+ bitmap borrows the picture's pixels without copying them. Its positive stride of
    // Width * 4 matches the top-down rows.
    if (bitmap.Save(stream.get(), &clsid, nullptr) != Gdiplus::Ok) return false;
  }
  STATSTG stat = {};
  // A size of 4 GB or more is refused, because only the low half is used for the buffer.
  if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.HighPart != 0) return false;
  out.resize(stat.cbSize.LowPart);
  LARGE_INTEGER zero = {};
  // Saving moves the stream position, so it is rewound before the bytes are read back.
  if (FAILED(stream->Seek(zero, STREAM_SEEK_SET, nullptr))) return false;
  ULONG read = 0;
  return out.empty() ||
         (SUCCEEDED(stream->Read(out.data(), static_cast<ULONG>(out.size()), &read)) &&
          read == out.size());
}

}  // namespace

std::wstring SystemErrorText(DWORD code) {
  wchar_t* text = nullptr;
  // The system allocates the text, which is copied and then released with LocalFree. Inserts are
  // ignored because no arguments are passed for placeholders such as %1.
  const DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring out = n && text ? std::wstring(text, n) : std::wstring();
  if (text) LocalFree(text);
  while (!out.empty() && (out.back() == L'\r' || out.back() == L'\n' || out.back() == L' '))
    out.pop_back();
  // A code without a system message still gives a readable text that ends in its number.
  if (out.empty()) out = L"错误 " + IntToStr(code);
  return out;
}

bool CapturePage(TWebBrowser& page, TPagePicture& picture, std::wstring& error) {
  HWND host = page.Handle();
  RECT rc = {};
  // A client rectangle starts at 0,0, so right and bottom are the width and height.
  if (!host || !GetClientRect(host, &rc) || rc.right <= 0 || rc.bottom <= 0) {
    error = L"游戏页面没有可截取的区域";
    return false;
  }
  const int w = rc.right, h = rc.bottom;
  ScopedMemDC mem;
  if (!mem || !MakePicture(mem, w, h, picture)) {
    error = L"无法创建图片（" + SystemErrorText(GetLastError()) + L"）";
    return false;
  }
  ScopedSelectObject select(mem, picture.Bitmap);
  // First the document's own rendering: the page alone, whatever covers its window.
  if (SUCCEEDED(page.DrawContent(mem, w, h))) {
    // GDI may queue drawing calls; flushing completes them before anyone reads Bits directly.
    GdiFlush();
    return true;
  }
  // Else the window's pixels, children included (a DC without the clip-children style), which
  // exist only while the page is on screen.
  HWND top = GetAncestor(host, GA_ROOT);
  // A minimised top-level window still counts as visible, so it needs its own test.
  if (!IsWindowVisible(host) || (top && IsIconic(top))) {
    error = L"游戏页面不在屏幕上";
    return false;
  }
  HDC dc = GetDCEx(host, nullptr, DCX_CACHE);
  const bool copied = dc && BitBlt(mem, 0, 0, w, h, dc, 0, 0, SRCCOPY);
  // Read before ReleaseDC, which could overwrite the error of the failed copy.
  const DWORD code = GetLastError();
  if (dc) ReleaseDC(host, dc);
  if (!copied) {
    error = L"无法读取游戏页面（" + SystemErrorText(code) + L"）";
    return false;
  }
  GdiFlush();
  return true;
}

bool SavePicturePng(const TPagePicture& picture, const std::wstring& path, DWORD& code,
                    std::wstring& error) {
  code = 0;
  std::vector<BYTE> png;
  // Encoding finishes before the file is created, so a failure here leaves nothing on disk and
  // code stays 0.
  if (!EncodePng(picture, png)) {
    error = L"无法生成PNG图片";
    return false;
  }
  // CREATE_NEW makes the existence check and the creation one step, and share mode 0 keeps other
  // openers out until the handle is closed.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    code = GetLastError();
    error = SystemErrorText(code);
    return false;
  }
  DWORD written = 0;
  const bool ok = WriteFile(file, png.data(), static_cast<DWORD>(png.size()), &written, nullptr) &&
                  written == png.size();
  if (!ok) code = GetLastError();
  const bool closed = CloseHandle(file);
  // A failed close also counts as a failed save, but its code is taken only when the write
  // succeeded, so the first error is the one reported.
  if (ok && !closed) code = GetLastError();
  if (!ok || !closed) {
    // A half-written picture is of no use to anyone.
    DeleteFileW(path.c_str());
    error = SystemErrorText(code ? code : ERROR_WRITE_FAULT);
    return false;
  }
  return true;
}

bool CopyPictureToClipboard(const TPagePicture& picture, HWND owner, std::wstring& error) {
  if (!picture.Bits) {
    error = L"没有图片";
    return false;
  }
  const size_t row = static_cast<size_t>(picture.Width) * 4;
  const size_t bytes = sizeof(BITMAPINFOHEADER) + row * picture.Height;
  // The clipboard takes only movable global memory. The block holds the header directly followed
  // by the pixels.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  auto* p = memory ? static_cast<BYTE*>(GlobalLock(memory)) : nullptr;
  if (!p) {
    if (memory) GlobalFree(memory);
    error = L"内存不足";
    return false;
  }
  BITMAPINFOHEADER header = {};
  header.biSize = sizeof(header);
  header.biWidth = picture.Width;
  header.biHeight = picture.Height;  // bottom-up: what every reader of CF_DIB takes
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>(row * picture.Height);
  memcpy(p, &header, sizeof(header));
  const BYTE* src = static_cast<const BYTE*>(picture.Bits);
  // Rows are reversed: with a height of 3, source row 0 lands in slot 2 and row 2 in slot 0. At 32
  // bpp rows need no padding, so both sides share one row size.
  for (int y = 0; y < picture.Height; ++y)
    memcpy(p + sizeof(header) + row * (picture.Height - 1 - y), src + row * y, row);
  // GDI leaves the fourth byte 0, and some readers take a 32 bpp DIB's fourth byte for alpha: the
  // picture is made opaque, so it never pastes as a transparent one.
  for (size_t i = sizeof(header) + 3; i < bytes; i += 4) p[i] = 0xFF;
  // The block must be unlocked before it is handed to the clipboard.
  GlobalUnlock(memory);
  // Another program may hold the clipboard for a moment: a few short tries, never a long wait.
  bool open = false;
  // Five failed tries cost about 100 ms of sleep on the calling thread.
  for (int attempt = 0; attempt < 5 && !(open = OpenClipboard(owner)); ++attempt) Sleep(20);
  if (!open) {
    const DWORD code = GetLastError();
    GlobalFree(memory);
    error = L"剪贴板被占用（" + SystemErrorText(code) + L"）";
    return false;
  }
  // Besides discarding the old contents, this makes the window the clipboard's owner, which
  // SetClipboardData relies on.
  EmptyClipboard();
  // On success the system owns the block, and it must be neither freed nor written here.
  const bool set = SetClipboardData(CF_DIB, memory) != nullptr;
  const DWORD code = GetLastError();
  CloseClipboard();
  if (!set) {
    GlobalFree(memory);  // still ours: the clipboard did not take it
    error = L"无法写入剪贴板（" + SystemErrorText(code) + L"）";
    return false;
  }
  return true;
}

std::wstring UserPicturesFolder() {
  wchar_t path[MAX_PATH] = {};
  const TShellApi* shell = Shell32();
  // Only S_OK counts; any other result, S_FALSE included, gives an empty path.
  if (!shell || shell->SHGetFolderPathW(nullptr, CSIDL_MYPICTURES | CSIDL_FLAG_CREATE, nullptr,
                                        SHGFP_TYPE_CURRENT, path) != S_OK)
    return std::wstring();
  return path;
}

// Tries the deepest level first and climbs only when its parent is missing. For C:\a\b\c with only
// C:\a present, creating c fails, the recursive call makes C:\a\b, and c is then tried again.
bool EnsureFolder(const std::wstring& path, std::wstring& error) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return true;
  DWORD code = attributes != INVALID_FILE_ATTRIBUTES ? ERROR_DIRECTORY : 0;  // a file of that name
  if (!code && !CreateDirectoryW(path.c_str(), nullptr)) {
    code = GetLastError();
    if (code == ERROR_PATH_NOT_FOUND) {
      // The parent is missing too: make it, then this level.
      const size_t slash = path.find_last_of(L"\\/");
      // A path without a separator, or with its only one at the very start, has no parent to make,
      // which ends the recursion.
      if (slash != std::wstring::npos && slash > 0 &&
          EnsureFolder(path.substr(0, slash), error))
        code = CreateDirectoryW(path.c_str(), nullptr) ? 0 : GetLastError();
      else if (!error.empty())
        return false;
    }
    if (code == ERROR_ALREADY_EXISTS) code = 0;  // made meanwhile by someone else
  }
  if (code) error = L"无法创建文件夹 " + path + L"（" + SystemErrorText(code) + L"）";
  return code == 0;
}
