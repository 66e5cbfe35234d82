#include "platform/TrayIcon.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "platform/AppIcon.h"
#include "platform/Dpi.h"
#include "platform/SystemDlls.h"

namespace {

// Every icon object of the process (present or not); user-interface thread only.
std::vector<TTrayIcon*>& Icons() {
  static auto* icons = new std::vector<TTrayIcon*>;  // never destroyed: used on the way out
  return *icons;
}

BOOL WINAPI SystemShellNotifyIcon(DWORD op, NOTIFYICONDATAW* data) {
  const TShellApi* shell = Shell32();
  if (!shell) return FALSE;  // no shell: no notification area either
  return shell->Shell_NotifyIconW(op, data);
}
TTrayIcon::TShellNotifyIcon g_shellNotifyIcon = SystemShellNotifyIcon;

LPTOP_LEVEL_EXCEPTION_FILTER g_previousFilter = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

LONG WINAPI RemoveIconsOnCrash(EXCEPTION_POINTERS* info) {
  TTrayIcon::RemoveAll();
  return g_previousFilter ? g_previousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
}

void RemoveIconsOnTerminate() {
  TTrayIcon::RemoveAll();
  if (g_previousTerminate) g_previousTerminate();
  std::abort();
}

// Once per process, with the first icon: the ways out that skip destructors.
void InstallExitHooks() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  g_previousFilter = SetUnhandledExceptionFilter(RemoveIconsOnCrash);
  g_previousTerminate = std::set_terminate(RemoveIconsOnTerminate);
}

}  // namespace

TTrayIcon::TTrayIcon() {
  InstallExitHooks();
  Icons().push_back(this);
}

TTrayIcon::~TTrayIcon() {
  Remove();
  auto& icons = Icons();
  icons.erase(std::remove(icons.begin(), icons.end(), this), icons.end());
}

UINT TTrayIcon::TaskbarCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

bool TTrayIcon::Notify(DWORD op) {
  NOTIFYICONDATAW data = {};
  data.cbSize = sizeof(data);
  data.hWnd = Owner;
  data.uID = Id;
  if (op != NIM_DELETE) {
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = CallbackMessage;
    data.hIcon = Icon ? Icon
                      : AppIconForDpi(TAppIconKind::Small, dpi_ ? dpi_ : WindowDpi(Owner));
    lstrcpynW(data.szTip, Tip.c_str(), static_cast<int>(sizeof(data.szTip) / sizeof(wchar_t)));
  }
  return g_shellNotifyIcon(op, &data) != FALSE;
}

void TTrayIcon::SetShellNotifyIcon(TShellNotifyIcon call) {
  g_shellNotifyIcon = call ? call : SystemShellNotifyIcon;
}

bool TTrayIcon::Add() {
  if (present_) return true;
  // A busy shell may refuse an add, or time out on one it still makes: clear and try again once.
  present_ = Notify(NIM_ADD);
  if (!present_) {
    Notify(NIM_DELETE);
    present_ = Notify(NIM_ADD);
    if (!present_) Notify(NIM_DELETE);  // leave no icon that nothing here would remove
  }
  return present_;
}

void TTrayIcon::Remove() {
  if (!present_) return;
  present_ = false;
  Notify(NIM_DELETE);
}

bool TTrayIcon::HandleMessage(UINT msg, WPARAM wParam) {
  if (msg == TaskbarCreatedMessage() && msg != 0) {
    if (present_) {
      present_ = false;
      Add();
    }
    return true;
  }
  if (msg == WM_ENDSESSION) {
    if (wParam) Remove();
    return true;
  }
  if (msg == WM_DPICHANGED) {
    dpi_ = LOWORD(wParam);
    if (present_ && !Icon) Notify(NIM_MODIFY);
    return true;
  }
  return false;
}

void TTrayIcon::RemoveAll() {
  for (TTrayIcon* icon : Icons()) icon->Remove();
}
