// A stand-in for the desktop shell's icon list, for tests that read another process's list view:
// a top-level window of class "Progman" -> child "SHELLDLL_DefView" -> child "SysListView32" with
// one item per command-line argument after the first.
//
// Usage: FakeDesktop.exe [/cmd:<command> ...] <caption to report> <item> <item> ...
// Once ready, the "Progman" window's title reads "rect=L,T,R,B;width=W" for the item captioned
// like the first argument (its whole item rectangle and its caption width as the list itself
// reports them), or "rect=none" when no item has that caption. Ends on WM_CLOSE or after 60 s.
//
// Tests change the desktop with WM_COPYDATA to the "Progman" window: a UTF-16 text command
// (answer 1 when it was understood):
//   "rect I L T R B"  the list reports this whole rectangle for item I (LVM_GETITEMRECT)
//   "width W"         the list reports W as every caption's width (LVM_GETSTRINGWIDTHW)
//   "text I CAPTION"  item I is captioned CAPTION (the rest of the command; may be empty)
//   "move I X Y"      item I moves to (X, Y) in the list (as the user drags it)
//   "slow MS"         questions from other threads wait MS before the list answers (a hung shell)
//   "closelist"       the list window goes away (the shell restarts)
//   "bottom"          the window stays at the bottom of the z-order, as the real desktop does
//   "icons"           the items show the system's application icon at the system's icon size
//                     (32 x 32 at 96 DPI, 48 x 48 at 144, as a shell's desktop does; for pictures)
// Leading "/cmd:" arguments run such commands once the items are in place.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

HWND g_progman = nullptr;
HWND g_list = nullptr;
WNDPROC g_listProc = nullptr;
std::map<int, RECT> g_rects;  // reported item rectangles, by item
int g_width = -1;             // reported caption width; -1: the list's own
DWORD g_slowMs = 0;
const UINT_PTR kQuitTimer = 1, kBottomTimer = 2;

LRESULT CALLBACK ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (g_slowMs && InSendMessage()) Sleep(g_slowMs);
  if (msg == LVM_GETITEMRECT) {
    auto it = g_rects.find(static_cast<int>(wParam));
    if (it != g_rects.end() && lParam) {
      *reinterpret_cast<RECT*>(lParam) = it->second;
      return TRUE;
    }
  }
  if (msg == LVM_GETSTRINGWIDTHW && g_width >= 0) return g_width;
  return CallWindowProcW(g_listProc, hwnd, msg, wParam, lParam);
}

void SetItemText(int index, const std::wstring& text) {
  LVITEMW item = {};
  item.iSubItem = 0;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(g_list, LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

bool RunCommand(const std::wstring& command) {
  std::wistringstream in(command);
  std::wstring verb;
  in >> verb;
  int index = 0;
  if (verb == L"rect") {
    RECT r = {};
    if (!(in >> index >> r.left >> r.top >> r.right >> r.bottom)) return false;
    g_rects[index] = r;
    return true;
  }
  if (verb == L"width") return static_cast<bool>(in >> g_width);
  if (verb == L"text") {
    if (!(in >> index)) return false;
    std::wstring rest;
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == L' ') rest.erase(0, 1);
    SetItemText(index, rest);
    return true;
  }
  if (verb == L"move") {
    int x = 0, y = 0;
    if (!(in >> index >> x >> y)) return false;
    SetWindowLongPtrW(g_list, GWL_STYLE, GetWindowLongPtrW(g_list, GWL_STYLE) & ~LVS_AUTOARRANGE);
    POINT p = {x, y};
    return SendMessageW(g_list, LVM_SETITEMPOSITION32, static_cast<WPARAM>(index),
                        reinterpret_cast<LPARAM>(&p)) != 0;
  }
  if (verb == L"slow") return static_cast<bool>(in >> g_slowMs);
  if (verb == L"closelist") return DestroyWindow(g_list) != 0;
  if (verb == L"bottom") {
    SetTimer(g_progman, kBottomTimer, 15, nullptr);
    SetWindowPos(g_progman, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
  }
  if (verb == L"icons") {
    const int side = GetSystemMetrics(SM_CXICON);
    HIMAGELIST images = ImageList_Create(side, side, ILC_COLOR32 | ILC_MASK, 1, 1);
    ImageList_AddIcon(images, static_cast<HICON>(LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON,
                                                            side, side, LR_SHARED)));
    SendMessageW(g_list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    return true;
  }
  return false;
}

LRESULT CALLBACK ProgmanProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kBottomTimer) {
    SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return 0;
  }
  if (msg == WM_TIMER || msg == WM_CLOSE) {
    DestroyWindow(hwnd);
    return 0;
  }
  if (msg == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data || !data->lpData) return 0;
    std::wstring command(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
    while (!command.empty() && command.back() == L'\0') command.pop_back();
    return RunCommand(command) ? 1 : 0;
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
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &argc);
  // Commands first; then the program name is taken to stand right before the report caption.
  std::vector<std::wstring> commands;
  int skip = 0;
  while (skip + 1 < argc && wcsncmp(args[skip + 1], L"/cmd:", 5) == 0) {
    commands.push_back(args[skip + 1] + 5);
    skip++;
  }
  wchar_t** argv = args + skip;
  argc -= skip;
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
  g_progman = progman;
  HWND view = CreateWindowExW(0, L"SHELLDLL_DefView", L"", WS_CHILD | WS_VISIBLE, 0, 0, 640, 400,
                              progman, nullptr, instance, nullptr);
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, L"FolderView",
                              WS_CHILD | WS_VISIBLE | LVS_ICON | LVS_AUTOARRANGE, 0, 0, 640, 400,
                              view, nullptr, instance, nullptr);
  g_list = list;
  SendMessageW(list, LVM_SETBKCOLOR, 0, RGB(0x2F, 0x6F, 0x9F));
  SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, CLR_NONE);
  SendMessageW(list, LVM_SETTEXTCOLOR, 0, RGB(0xFF, 0xFF, 0xFF));
  for (int i = 2; i < argc; i++) {
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = i - 2;
    item.iImage = 0;
    item.pszText = argv[i];
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  g_listProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListProc)));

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
  for (const std::wstring& command : commands) RunCommand(command);
  SetTimer(progman, kQuitTimer, 60000, nullptr);  // never outlive a test for long

  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  LocalFree(args);
  return 0;
}
