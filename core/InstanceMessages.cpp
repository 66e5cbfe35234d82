#include "core/InstanceMessages.h"

#include <vector>

namespace {
const wchar_t kGameWindowClass[] = L"TFFrmBrowser";
}  // namespace

bool IsHandOverTarget(HWND window) {
  // HWND_BROADCAST would reach every top-level window; IsWindow refuses it, but say so plainly.
  if (!window || window == HWND_BROADCAST || !IsWindow(window)) return false;
  wchar_t name[64] = {};
  const int length = GetClassNameW(window, name, 64);
  return length > 0 && std::wstring(name, static_cast<size_t>(length)) == kGameWindowClass;
}

bool SendHandOver(HWND target, const std::wstring& caption, const std::wstring& address) {
  if (!IsHandOverTarget(target)) return false;
  std::wstring text;
  if (!BuildHandOverText(caption, address, GetTickCount(), text)) return false;
  // A zero-filled block of exactly cbData bytes: the text and its NUL, released on every path.
  std::vector<wchar_t> block(text.size() + 1, L'\0');
  text.copy(block.data(), text.size());
  COPYDATASTRUCT data = {};
  data.dwData = reinterpret_cast<ULONG_PTR>(target) + 1;  // not examined by the receiver
  data.cbData = static_cast<DWORD>(block.size() * sizeof(wchar_t));
  data.lpData = block.data();
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(target, WM_COPYDATA, kHandOverMark, reinterpret_cast<LPARAM>(&data),
                           SMTO_ABORTIFHUNG, kHandOverTimeoutMs, &answer))
    return false;
  return answer == 1;
}

THandOverVerdict ReadHandOverMessage(WPARAM wParam, LPARAM lParam, THandOver& handOver) {
  if (wParam != kHandOverMark || !lParam) return THandOverVerdict::BadBlock;
  const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  return CheckHandOver(data->lpData, data->cbData, GetTickCount(), handOver);
}
