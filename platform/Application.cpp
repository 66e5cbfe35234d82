#include "platform/Application.h"

#include "platform/Form.h"

#include <commctrl.h>

#include <cstdio>

TApplication Application;

void EndProcess(int code) {
  std::fflush(nullptr);
  ExitProcess(static_cast<UINT>(code));
}

namespace {

const wchar_t kAppWindowClass[] = L"TApplication";

std::wstring Widen(const char* text) {
  if (!text) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, &out[0], n);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

}  // namespace

TApplication::TApplication() = default;

TApplication::~TApplication() {
  // Forms go first, the newest first, while the application window still exists.
  while (!forms_.empty()) forms_.pop_back();
  if (handle_) DestroyWindow(handle_);
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) forms_.pop_back();
  mainForm_ = nullptr;
}

void TApplication::Initialize(bool commonControlsLater) {
  if (!commonControlsLater) LoadCommonControls();
  if (handle_) return;
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = kAppWindowClass;
  RegisterClassExW(&wc);
  // Hidden and never shown: it carries the title and owns the forms.
  handle_ = CreateWindowExW(0, kAppWindowClass, title_.c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                            nullptr, wc.hInstance, nullptr);
}

void TApplication::LoadCommonControls() {
  if (commonControlsLoaded_) return;
  commonControlsLoaded_ = true;
  // Looked up rather than imported, so that the library is loaded only when it is wanted: its
  // start-up is slow on some systems (a third of a second and 2 MB under Wine) and the start
  // window uses none of it. Kept loaded for the life of the process, like an import.
  HMODULE library = LoadLibraryW(L"comctl32.dll");
  using TInitCommonControlsEx = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  auto init = library ? reinterpret_cast<TInitCommonControlsEx>(reinterpret_cast<void*>(
                            GetProcAddress(library, "InitCommonControlsEx")))
                      : nullptr;
  INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
  if (init) init(&icc);
}

void TApplication::SetTitle(const std::wstring& title) {
  title_ = title;
  if (handle_) SetWindowTextW(handle_, title_.c_str());
}

void TApplication::CreateFormWindow(TForm* form) {
  Guard([form] { form->Create(); });
}

void TApplication::Run() {
  if (ShowMainForm && mainForm_) mainForm_->Show();
  MSG msg;
  while (!terminated_) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0 || got == -1) break;  // WM_QUIT or a broken queue
    HandleMessage(msg);
  }
  terminated_ = true;
}

void TApplication::Terminate() {
  if (!terminated_) PostQuitMessage(0);
  terminated_ = true;
}

void TApplication::HandleMessage(MSG& msg) {
  bool handled = false;
  if (OnMessage) Guard([&] { OnMessage(msg, handled); });
  const bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
  if (!handled && OnShortCut && keyDown) Guard([&] { OnShortCut(msg, handled); });
  // Then the active form's own shortcuts, when the key is meant for a window of that form (a
  // hidden form is never the active one).
  if (!handled && keyDown) {
    HWND active = GetActiveWindow();
    TForm* form = TForm::FromHandle(active);
    if (form && IsWindowVisible(active) && msg.hwnd &&
        (msg.hwnd == active || IsChild(active, msg.hwnd)))
      Guard([&] { form->IsShortCut(msg, handled); });
  }
  if (handled) return;
  TranslateMessage(&msg);
  DispatchMessageW(&msg);
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Keep the quit request for the main loop.
      terminated_ = true;
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    HandleMessage(msg);
  }
}

void TApplication::HandleException(const std::exception* error) {
  if (OnException) {
    // The handler itself must not throw into a system frame either.
    try {
      OnException(error);
    } catch (...) {
    }
    return;
  }
  std::wstring text = error ? Widen(error->what()) : std::wstring(L"Unknown error");
  MessageBoxW(nullptr, text.c_str(), title_.c_str(), MB_OK | MB_ICONERROR);
}
