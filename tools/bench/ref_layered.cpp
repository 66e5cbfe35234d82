// Reference for the start-up benchmark: the smallest sensible Win32 program that shows the start
// window's picture as a per-pixel-alpha window (GDI+ decodes the PNG from a resource, one
// UpdateLayeredWindow). tools/bench_startup.sh compares the launcher against it. At another
// display scale it shows the picture the launcher shows there: the set drawn for 144 or 192 DPI,
// else the next larger set drawn at the size for the DPI (the 100 % size scaled, halves up).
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
    HDC screenDc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screenDc, LOGPIXELSX);
    ReleaseDC(nullptr, screenDc);
    const wchar_t* name = dpi <= 96 ? L"BG" : (dpi <= 144 ? L"BG150" : L"BG200");
    HRSRC res = FindResourceW(inst, name, MAKEINTRESOURCEW(10));
    DWORD size = SizeofResource(inst, res);
    HGLOBAL mem = GlobalAlloc(GMEM_FIXED, size);
    memcpy(mem, LockResource(LoadResource(inst, res)), size);
    IStream* stream = nullptr;
    CreateStreamOnHGlobal(mem, TRUE, &stream);
    Gdiplus::Image image(stream, FALSE);
    // The 100 % picture is 1055 x 588; every size is that scaled for the DPI, halves up.
    const int w = dpi <= 96 ? image.GetWidth() : (1055 * dpi * 2 + 96) / 192;
    const int h = dpi <= 96 ? image.GetHeight() : (588 * dpi * 2 + 96) / 192;

    WNDCLASSW wc = {};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"RefLayered";
    RegisterClassW(&wc);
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
      Gdiplus::Graphics g(mdc);
      g.DrawImage(&image, 0, 0, w, h);
    }
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    POINT dst = {x, y}, src = {0, 0};
    SIZE sz = {w, h};
    UpdateLayeredWindow(wnd, nullptr, &dst, &sz, mdc, &src, 0, &blend, ULW_ALPHA);
    ShowWindow(wnd, SW_SHOW);

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    SelectObject(mdc, old);
    DeleteObject(dib);
    DeleteDC(mdc);
    stream->Release();
  }
  Gdiplus::GdiplusShutdown(token);
  return code;
}
