// What the setup tests (tests/setup/setup_test.sh) need to see and do inside Wine, one command
// per run; output is UTF-8, one "key=value" per line. Arguments may write non-ASCII characters as
// \uXXXX, so that the shell never has to hand Wine text in some locale's encoding.
//   lnk PATH                 the shortcut's target, working folder and arguments (IShellLinkW)
//   open PATH                opens a file through the shell (verb "open"), as a double click does
//   start EXE                starts a program, prints its pid, does not wait for it
//   kill PID                 ends a process
//   window CLASS SECONDS     waits for a top-level window of that class; prints its process's pid
//                            and executable; exit 1 when none came
//   nowindow CLASS SECONDS   waits until no window of that class is left; exit 1 when one stays
//   lock PATH SECONDS        holds the file open with no sharing for that long
//   fakewindow CLASS SECONDS shows a window of that class for that long (a stand-in launcher)
// Never shipped.
#include <windows.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::wstring Unescape(const wchar_t* text) {
  std::wstring out;
  for (const wchar_t* p = text; *p; ++p) {
    if (p[0] == L'\\' && p[1] == L'u' && iswxdigit(p[2]) && iswxdigit(p[3]) && iswxdigit(p[4]) &&
        iswxdigit(p[5])) {
      out += static_cast<wchar_t>(wcstoul(std::wstring(p + 2, 4).c_str(), nullptr, 16));
      p += 5;
    } else {
      out += *p;
    }
  }
  return out;
}

void Print(const wchar_t* key, const std::wstring& value) {
  const std::wstring line = std::wstring(key) + L"=" + value + L"\n";
  const int n = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                    nullptr, 0, nullptr, nullptr);
  std::string bytes(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), &bytes[0], n,
                      nullptr, nullptr);
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
            &written, nullptr);
}

struct ScopedHandle {
  HANDLE h;
  explicit ScopedHandle(HANDLE handle) : h(handle) {}
  ~ScopedHandle() {
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
};

int ReadShortcut(const std::wstring& path) {
  if (FAILED(CoInitialize(nullptr))) return 2;
  int rc = 1;
  IShellLinkW* link = nullptr;
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                 reinterpret_cast<void**>(&link)))) {
    IPersistFile* file = nullptr;
    if (SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))) {
      if (SUCCEEDED(file->Load(path.c_str(), STGM_READ))) {
        wchar_t target[MAX_PATH] = {}, folder[MAX_PATH] = {}, args[1024] = {};
        link->GetPath(target, MAX_PATH, nullptr, SLGP_RAWPATH);
        link->GetWorkingDirectory(folder, MAX_PATH);
        link->GetArguments(args, 1024);
        Print(L"target", target);
        Print(L"workdir", folder);
        Print(L"args", args);
        rc = 0;
      }
      file->Release();
    }
    link->Release();
  }
  CoUninitialize();
  return rc;
}

std::wstring ProcessImage(DWORD pid) {
  ScopedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!process.h) return std::wstring();
  wchar_t path[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  return QueryFullProcessImageNameW(process.h, 0, path, &size) ? std::wstring(path, size)
                                                               : std::wstring();
}

int WaitWindow(const std::wstring& className, int seconds, bool present) {
  const DWORD until = GetTickCount() + seconds * 1000u;
  for (;;) {
    HWND window = FindWindowW(className.c_str(), nullptr);
    if (present && window) {
      DWORD pid = 0;
      GetWindowThreadProcessId(window, &pid);
      Print(L"pid", std::to_wstring(pid));
      Print(L"exe", ProcessImage(pid));
      return 0;
    }
    if (!present && !window) return 0;
    if (static_cast<int>(GetTickCount() - until) >= 0) return 1;
    Sleep(100);
  }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const std::wstring command = argv[1];
  const std::wstring arg = Unescape(argv[2]);
  const int seconds = argc > 3 ? _wtoi(argv[3]) : 0;
  if (command == L"lnk") return ReadShortcut(arg);
  if (command == L"open") {
    const INT_PTR result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", arg.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return result > 32 ? 0 : 1;
  }
  if (command == L"start") {
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    std::wstring line = L"\"" + arg + L"\"";
    if (!CreateProcessW(arg.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi))
      return 1;
    Print(L"pid", std::to_wstring(pi.dwProcessId));
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return 0;
  }
  if (command == L"kill") {
    ScopedHandle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, _wtoi(arg.c_str())));
    if (!process.h || !TerminateProcess(process.h, 9)) return 1;
    return WaitForSingleObject(process.h, 10000) == WAIT_OBJECT_0 ? 0 : 1;
  }
  if (command == L"window") return WaitWindow(arg, seconds, true);
  if (command == L"nowindow") return WaitWindow(arg, seconds, false);
  if (command == L"fakewindow") {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = arg.c_str();
    if (!RegisterClassW(&wc)) return 1;
    HWND window = CreateWindowExW(WS_EX_TOOLWINDOW, arg.c_str(), L"", WS_POPUP, 0, 0, 10, 10,
                                  nullptr, nullptr, wc.hInstance, nullptr);
    if (!window) return 1;
    Print(L"pid", std::to_wstring(GetCurrentProcessId()));
    const DWORD until = GetTickCount() + seconds * 1000u;
    while (static_cast<int>(GetTickCount() - until) < 0) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    }
    DestroyWindow(window);
    return 0;
  }
  if (command == L"lock") {
    ScopedHandle file(CreateFileW(arg.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (file.h == INVALID_HANDLE_VALUE) return 1;
    Print(L"locked", arg);
    Sleep(seconds * 1000u);
    return 0;
  }
  return 2;
}
