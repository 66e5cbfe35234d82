// Reference for the start-up benchmark: the smallest sensible Win32 program that shows the start
// window's picture as a per-pixel-alpha window (GDI+ decodes the PNG from a resource, one
// UpdateLayeredWindow). tools/bench_startup.sh compares the launcher against it.
#include <windows.h>
#include <objidl.h>
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

// Loads the picture, creates a hidden layered window of its size, paints the picture once into a
// 32-bit memory bitmap and hands that bitmap to the system before showing the window. After that
// WinMain only pumps messages. WndProc paints nothing, because the system keeps the layered
// content itself; its one job is to turn the window's destruction into the quit message that ends
// the loop and starts the clean-up.
static LRESULT CALLBACK WndProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(h, m, w, l);
}

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int) {
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  int code = 0;
  {
    HRSRC res = FindResourceW(inst, L"BG", MAKEINTRESOURCEW(10));
    DWORD size = SizeofResource(inst, res);
    HGLOBAL mem = GlobalAlloc(GMEM_FIXED, size);
    memcpy(mem, LockResource(LoadResource(inst, res)), size);
    IStream* stream = nullptr;
    // TRUE hands the memory block to the stream, whose last release frees it, so there is no
    // GlobalFree here.
    CreateStreamOnHGlobal(mem, TRUE, &stream);
    // Lives inside this block so that its destructor runs before GdiplusShutdown.
    Gdiplus::Image image(stream, FALSE);
    const int w = image.GetWidth(), h = image.GetHeight();

    WNDCLASSW wc = {};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"RefLayered";
    RegisterClassW(&wc);
    // Centred on the primary screen: a picture 800 wide on a 1920 screen gives x = 560.
    const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    HWND wnd = CreateWindowExW(WS_EX_LAYERED, L"RefLayered", L"ref", WS_POPUP, x, y, w, h, nullptr,
                               nullptr, inst, nullptr);

    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC screen = GetDC(wnd);
    HDC mdc = CreateCompatibleDC(screen);
    ReleaseDC(wnd, screen);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(mdc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mdc, dib);
    {
      // The inner block ends the Graphics, and with it any pending drawing, before
      // UpdateLayeredWindow reads the bitmap.
      Gdiplus::Graphics g(mdc);
      g.DrawImage(&image, 0, 0, w, h);
    }
    // A constant alpha of 255 leaves the transparency to each pixel's own alpha.
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    POINT dst = {x, y}, src = {0, 0};
    SIZE sz = {w, h};
    UpdateLayeredWindow(wnd, nullptr, &dst, &sz, mdc, &src, 0, &blend, ULW_ALPHA);
    ShowWindow(wnd, SW_SHOW);

    MSG msg;
    // Above zero rather than non-zero: GetMessageW returns 0 on quit but -1 on an error, and both
    // must end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // A bitmap has to be out of its DC before it can be deleted.
    SelectObject(mdc, old);
    DeleteObject(dib);
    DeleteDC(mdc);
    stream->Release();
  }
  Gdiplus::GdiplusShutdown(token);
  return code;
}
