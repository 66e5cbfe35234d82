#include "platform/TrayIcon.h"

#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <vector>

namespace {

// Every icon object of the process (present or not); user-interface thread only.
std::vector<TTrayIcon*>& Icons() {
  static auto* icons = new std::vector<TTrayIcon*>;  // never destroyed: used on the way out
  return *icons;
}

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
    data.hIcon = Icon;
    lstrcpynW(data.szTip, Tip.c_str(), static_cast<int>(sizeof(data.szTip) / sizeof(wchar_t)));
  }
  return Shell_NotifyIconW(op, &data) != FALSE;
}

bool TTrayIcon::Add() {
  present_ = true;
  return Notify(NIM_ADD);
}

void TTrayIcon::Remove() {
  if (!present_) return;
  present_ = false;
  Notify(NIM_DELETE);
}

bool TTrayIcon::HandleMessage(UINT msg, WPARAM wParam) {
  if (msg == TaskbarCreatedMessage() && msg != 0) {
    if (present_) Notify(NIM_ADD);
    return true;
  }
  if (msg == WM_ENDSESSION) {
    if (wParam) Remove();
    return true;
  }
  return false;
}

void TTrayIcon::RemoveAll() {
  for (TTrayIcon* icon : Icons()) icon->Remove();
}
