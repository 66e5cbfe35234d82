// Staging for the README pictures taken by the demo programs' shot scripts: a program announces a
// stage by writing DIR\<stage>.ready, the script takes the screenshot and writes
// DIR\<stage>.taken, and the program goes on. Messages keep being handled while it waits.
// Tool code, never part of the product.
#pragma once

#include <windows.h>

#include <string>

#include "platform/Application.h"
#include "platform/PopupMenu.h"

namespace shots {

// Handles the thread's messages for about `ms` milliseconds.
inline void PumpFor(DWORD ms) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    Application.ProcessMessages();
    Sleep(5);
  }
}

inline bool FileExists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline void TouchFile(const std::wstring& path) {
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

// Announces a stage and handles messages until its picture is taken (or about 30 s passed).
inline void Stage(const std::wstring& dir, const wchar_t* name) {
  TouchFile(dir + L"\\" + name + L".ready");
  for (int i = 0; i < 3000 && !FileExists(dir + L"\\" + name + L".taken"); ++i) {
    Application.ProcessMessages();
    Sleep(10);
  }
}

struct TMenuStage {
  std::wstring dir;
  int readyTicks = 0;
  int ticks = 0;
};
inline TMenuStage& CurrentMenuStage() {
  static TMenuStage stage;
  return stage;
}
inline VOID CALLBACK MenuStageTick(HWND, UINT, UINT_PTR, DWORD) {
  HWND menu = FindWindowW(L"#32768", nullptr);
  if (!menu || !IsWindowVisible(menu)) return;
  TMenuStage& stage = CurrentMenuStage();
  ++stage.ticks;
  if (stage.ticks == 2) PostMessageW(TPopupMenu::OwnerWindow(), WM_KEYDOWN, VK_DOWN, 0);
  if (stage.ticks == stage.readyTicks) TouchFile(stage.dir + L"\\menu.ready");
  if (stage.ticks > stage.readyTicks && FileExists(stage.dir + L"\\menu.taken"))
    PostMessageW(TPopupMenu::OwnerWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
}

// The "menu" stage, for a popup menu that runs its own message loop: while `open` (which opens
// the menu and returns once it has closed) runs, a thread timer selects the first entry,
// announces the stage once the menu has been shown for `readyTicks` ticks of 80 ms, and closes
// the menu when the picture has been taken.
template <typename OpenMenu>
void MenuStage(const std::wstring& dir, int readyTicks, OpenMenu open) {
  CurrentMenuStage() = {dir, readyTicks, 0};
  const UINT_PTR timer = SetTimer(nullptr, 0, 80, MenuStageTick);
  open();
  KillTimer(nullptr, timer);
}

}  // namespace shots
