#include "FakeDesktopClient.h"

#include <cstdio>

#include "platform/SysUtils.h"

namespace testsupport {

const char* NativeShellFakeDesktopExe() {
  return DesktopListLayout() == TListViewLayout::Win64 ? FAKE_DESKTOP64_EXE : FAKE_DESKTOP32_EXE;
}

bool TFakeDesktop::Start(const std::vector<std::wstring>& items, const wchar_t* reportCaption,
                         const char* unixPath) {
  if (!*unixPath) {
    cannotRun_ = true;
    failure_ = "this fake desktop was not built (no compiler for it)";
    return false;
  }
  // The report caption goes first and the items follow, each in quotes so that spaces stay inside
  // one argument.
  std::wstring params = L"\"" + std::wstring(reportCaption) + L"\"";
  for (const std::wstring& item : items) params += L" \"" + item + L"\"";
  DWORD error = 0;
  if (!process_.Start(HostPath(unixPath), params, &error)) {
    cannotRun_ = true;
    failure_ = "this system cannot run the fake desktop " + std::string(unixPath) +
               " (CreateProcess error " + std::to_string(error) +
               "); on a machine without 32-bit support that is expected";
    return false;
  }
  progman_ = process_.WaitForWindow(L"Progman", 10000);
  if (!progman_) {
    failure_ = "the fake desktop did not start (exit code " + std::to_string(process_.ExitCode()) + ")";
    return false;
  }
  // Its title reports what the list itself says about the item.
  wchar_t title[128] = {};
  // Polls up to 500 times, pumping for 10 ms between tries. "rect=none" also ends the wait, as it
  // has the same prefix.
  for (int i = 0; i < 500 && wcsncmp(title, L"rect=", 5) != 0; i++) {
    GetWindowTextW(progman_, title, 128);
    if (wcsncmp(title, L"rect=", 5) != 0) PumpFor(10);
  }
  int l, t, r, b, w;
  // "rect=1,2,33,44;width=30" fills all five values. "rect=none" is accepted too and leaves the
  // expected width as it was.
  if (swscanf(title, L"rect=%d,%d,%d,%d;width=%d", &l, &t, &r, &b, &w) == 5) {
    expectedRect_ = {l, t, r, b};
    expectedWidth_ = w;
  } else if (wcscmp(title, L"rect=none") != 0) {
    failure_ = "the fake desktop did not report its items";
    return false;
  }
  HWND view = GetWindow(progman_, GW_CHILD);
  list_ = view ? GetWindow(view, GW_CHILD) : nullptr;
  if (!list_) failure_ = "the fake desktop has no list";
  return list_ != nullptr;
}

bool TFakeDesktop::Command(const std::wstring& command) {
  COPYDATASTRUCT data = {};
  // Size in bytes with the closing null: a three-letter command gives (3 + 1) * 2 = 8.
  data.cbData = static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t));
  data.lpData = const_cast<wchar_t*>(command.c_str());
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(progman_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                           SMTO_ABORTIFHUNG, 5000, &answer))
    return false;
  return answer == 1;
}

TRect TFakeDesktop::ToScreen(const TRect& listRect) const {
  POINT p = {listRect.Left, listRect.Top};
  ClientToScreen(list_, &p);
  // Only the top left corner is converted and its shift moves both corners, so the size stays.
  // With the list's client area at (100, 50), {10, 20, 30, 40} becomes {110, 70, 130, 90}.
  const int dx = p.x - listRect.Left, dy = p.y - listRect.Top;
  return {listRect.Left + dx, listRect.Top + dy, listRect.Right + dx, listRect.Bottom + dy};
}

}  // namespace testsupport
