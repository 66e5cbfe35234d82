// A stand-in for the desktop shell's icon list, for tests that read another process's list view:
// a top-level window of class "Progman" -> child "SHELLDLL_DefView" -> child "SysListView32" with
// one item per command-line argument after the first.
//
// Usage: FakeDesktop.exe <caption to report> <item> <item> ...
// Once ready, the "Progman" window's title reads "rect=L,T,R,B;width=W" for the item captioned
// like the first argument (its whole item rectangle and its caption width as the list itself
// reports them), or "rect=none" when no item has that caption. Ends on WM_CLOSE or after 60 s.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

LRESULT CALLBACK ProgmanProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER || msg == WM_CLOSE) {
    DestroyWindow(hwnd);
    return 0;
  }
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&icc);

  WNDCLASSW wc = {};
  wc.lpfnWndProc = ProgmanProc;
  wc.hInstance = instance;
  wc.lpszClassName = L"Progman";
  RegisterClassW(&wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"SHELLDLL_DefView";
  RegisterClassW(&wc);

  HWND progman = CreateWindowExW(WS_EX_TOOLWINDOW, L"Progman", L"Program Manager",
                                 WS_POPUP | WS_VISIBLE, 0, 0, 640, 400, nullptr, nullptr, instance,
                                 nullptr);
  HWND view = CreateWindowExW(0, L"SHELLDLL_DefView", L"", WS_CHILD | WS_VISIBLE, 0, 0, 640, 400,
                              progman, nullptr, instance, nullptr);
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"FolderView",
                              WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_AUTOARRANGE, 0, 0, 640, 400,
                              view, nullptr, instance, nullptr);
  for (int i = 2; i < argc; i++) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT;
    item.iItem = i - 2;
    item.pszText = argv[i];
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }

  std::wstring report = L"rect=none";
  for (int i = 2; argc > 1 && i < argc; i++) {
    if (wcscmp(argv[i], argv[1]) != 0) continue;
    RECT r = {};
    r.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(i - 2), reinterpret_cast<LPARAM>(&r));
    const int width = static_cast<int>(
        SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(argv[i])));
    wchar_t text[128];
    swprintf(text, 128, L"rect=%ld,%ld,%ld,%ld;width=%d", r.left, r.top, r.right, r.bottom, width);
    report = text;
    break;
  }
  SetWindowTextW(progman, report.c_str());
  SetTimer(progman, 1, 60000, nullptr);  // never outlive a test for long

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  LocalFree(argv);
  return 0;
}
