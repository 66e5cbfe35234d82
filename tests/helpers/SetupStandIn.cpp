// Stands in for the setup a signed update starts: writes how it was started to the file named by
// LAUNCHER_TEST_STANDIN_RECORD, one item a line:
//   the whole command line
//   the working folder
//   "ended" when the process named by /WAITPID= ended within LAUNCHER_TEST_STANDIN_WAIT_MS
//   (default 30 s), else "running"
// then ends. Started with "/WINDOW=<class>" instead it stands in for another launcher process:
// it shows a window of that class titled "KelmoOrvane登陆器" until the window is closed (with
// "/KEEP" it ignores WM_CLOSE, as a hung one would) and records nothing. Never shipped.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {

std::wstring Environment(const wchar_t* name) {
  wchar_t buffer[4096] = {};
  const DWORD n = GetEnvironmentVariableW(name, buffer, 4096);
  return n > 0 && n < 4096 ? std::wstring(buffer, n) : std::wstring();
}

std::string Utf8(const std::wstring& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string out(n > 0 ? n : 0, '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], n,
                        nullptr, nullptr);
  return out;
}

bool g_keep = false;

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CLOSE && g_keep) return 0;
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

int RunWindow(const std::wstring& className) {
  WNDCLASSW wc = {};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = className.c_str();
  RegisterClassW(&wc);
  CreateWindowExW(WS_EX_TOOLWINDOW, className.c_str(), L"KelmoOrvane登陆器", WS_POPUP | WS_VISIBLE,
                  0, 0, 48, 48, nullptr, nullptr, wc.hInstance, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  const std::wstring line = GetCommandLineW();
  const size_t window = line.find(L"/WINDOW=");
  if (window != std::wstring::npos) {
    g_keep = line.find(L"/KEEP") != std::wstring::npos;
    const size_t start = window + 8;
    return RunWindow(line.substr(start, line.find(L' ', start) - start));
  }
  wchar_t folder[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, folder);
  std::wstring waited = L"running";
  const size_t at = line.find(L"/WAITPID=");
  if (at != std::wstring::npos) {
    const DWORD pid = wcstoul(line.c_str() + at + 9, nullptr, 10);
    if (HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid)) {
      const std::wstring wait = Environment(L"LAUNCHER_TEST_STANDIN_WAIT_MS");
      const DWORD ms = wait.empty() ? 30000 : wcstoul(wait.c_str(), nullptr, 10);
      if (WaitForSingleObject(process, ms) == WAIT_OBJECT_0) waited = L"ended";
      CloseHandle(process);
    } else {
      waited = L"ended";  // gone already
    }
  }
  const std::wstring record = Environment(L"LAUNCHER_TEST_STANDIN_RECORD");
  if (record.empty()) return 1;
  const std::string text = Utf8(line + L"\n" + folder + L"\n" + waited + L"\n");
  HANDLE file = CreateFileW((record + L".tmp").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(file);
  MoveFileExW((record + L".tmp").c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING);
  return 0;
}
