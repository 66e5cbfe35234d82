// Shared helpers of the Windows tests: paths between Linux and Wine, the demo portal fixture,
// message pumping and watching other processes from outside.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// UTF-8 (or ASCII) to UTF-16.
std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);  // to UTF-8
// `text` (bytes, UTF-8 for the wide form) percent-encoded for a query value of the demo portal's
// control addresses: letters, digits and - _ . ~ / stay, every other byte becomes %XX.
std::wstring PercentEncode(const std::string& text);
inline std::wstring PercentEncode(const std::wstring& text) { return PercentEncode(Narrow(text)); }

// A path of the build machine as this process sees it: a Linux path ("/work/x") becomes the
// Wine drive path ("Z:\work\x"); a Windows path stays as it is.
std::wstring HostPath(const std::string& path);
bool RunningUnderWine();

// Base address ("http://127.0.0.1:PORT") of a demo portal for this test build: reuses the one
// named in <build>/tests/demo_portal.url when it answers, else starts tools/demo_portal.py on a
// free loopback port (it ends itself after a minute without requests). Empty when it cannot be
// started; the reason is in `error`.
std::wstring DemoPortalBase(std::string* error = nullptr);

// Handles this thread's messages for `ms` milliseconds.
void PumpFor(DWORD ms);
// Messages posted to `hwnd` and still waiting, taken from the queue (nothing is dispatched).
std::vector<MSG> TakePosted(HWND hwnd);
// Waits for `handle` while handling this thread's messages; true when it was signalled.
bool WaitPumping(HANDLE handle, DWORD ms);

// A seconds-precise stopwatch.
class TStopwatch {
 public:
  TStopwatch();
  double Ms() const;

 private:
  LARGE_INTEGER start_, freq_;
};

struct TWindowInfo {
  HWND handle;
  std::wstring className;
  std::wstring title;
  bool visible;
};

// Top-level windows of a process (hidden ones included), in the system's order.
std::vector<TWindowInfo> WindowsOfProcess(DWORD processId);
// Top-level windows of a class, in any process.
std::vector<HWND> WindowsOfClass(const wchar_t* className);

// CreateProcessW, tried again (up to three times, 200 ms apart) when it fails with
// ERROR_INTERNAL_ERROR: Wine's answer when the new process died while it was still starting (seen
// now and then on loaded machines), which says nothing about the program started. Other errors
// are returned at once.
BOOL CreateProcessRetrying(const wchar_t* application, std::wstring& commandLine, BOOL inherit,
                           DWORD flags, STARTUPINFOW* startup, PROCESS_INFORMATION* info);

// A program started by a test and always ended with the test: on destruction a still running
// process gets WM_CLOSE for its windows and is terminated when it does not end within 3 s.
class TChildProcess {
 public:
  TChildProcess() = default;
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  // Starts `exe` with the command line "<exe>" + (params empty ? "" : " " + params).
  bool Start(const std::wstring& exe, const std::wstring& params, DWORD* error = nullptr);
  // Waits for the end (pumping this thread's messages); true when it ended.
  bool WaitExit(DWORD ms);
  bool Running() const;
  DWORD ExitCode() const;
  DWORD Id() const { return info_.dwProcessId; }
  HANDLE Handle() const { return info_.hProcess; }
  // Waits until the process has a top-level window of `className`; null on time-out or end.
  HWND WaitForWindow(const wchar_t* className, DWORD ms);
  std::vector<TWindowInfo> Windows() const { return WindowsOfProcess(info_.dwProcessId); }
  // Asks every top-level window to close, then waits; terminates after `ms`.
  void End(DWORD ms = 3000);

 private:
  PROCESS_INFORMATION info_ = {};
};

// Removes the signed update's download folders ("OrvaneUpdate-*" in the temp folder, with the
// files in them) that are not in `keep`: what a started stand-in setup runs from, or what a test
// that failed half-way left. Other prefixes are copied from the test prefix, so nothing may stay.
void RemoveUpdateFolders(const std::vector<std::wstring>& keep = {});
// The names of the download folders there now.
std::vector<std::wstring> UpdateFolderNames();

// The display scaling this test runs at: LAUNCHER_TEST_DPI, which ctest gives the suites named
// Dpi* (run in a prefix made for that DPI, see tests/CMakeLists.txt); 96 for every other suite.
uint32_t TestDpi();

// The launcher built with these tests (Windows path).
std::wstring LauncherExe();

// A fresh empty folder under the temp folder, removed with its files and folders at destruction.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  const std::wstring& Path() const { return path_; }  // with a trailing `\`

 private:
  std::wstring path_;
};

// Saves a window's client area as it shows on the screen (hwnd null: the whole screen) as PNG.
bool SaveWindowPng(HWND hwnd, const std::wstring& path);

bool WriteFileBytes(const std::wstring& path, const std::string& bytes);
std::string ReadFileBytes(const std::wstring& path);

// ---- message boxes ------------------------------------------------------------------------------

// A message box (a "#32770" dialog) as the player sees it.
struct TMessageBoxView {
  HWND handle = nullptr;  // null: no box came
  std::wstring caption;
  std::wstring text;
  bool hasIcon = false;     // an icon is shown beside the text
  bool informationIcon = false;  // it is the system's information icon
  std::vector<int> buttons;  // the command ids of its visible buttons (IDOK, IDCANCEL, ...)
  HWND owner = nullptr;
};

// The visible message box with `caption` (any process, any thread; an empty caption: any box of
// this process), read once it is there; handle null after `ms`. `stop`, when set, ends the wait
// early.
TMessageBoxView WaitMessageBox(const std::wstring& caption, DWORD ms,
                               const std::atomic<bool>* stop = nullptr);
// Presses button `id` of a message box, as a click does.
void AnswerMessageBox(HWND box, int id);

// Answers, from a thread of its own, the next message box with `caption` (empty: any box of this
// process): for boxes shown modally on the test's own thread. Seen() ends the wait (at once, when no box came) and tells what it saw.
class TMessageBoxAnswerer {
 public:
  TMessageBoxAnswerer(std::wstring caption, int answer, DWORD ms = 20000);
  ~TMessageBoxAnswerer();
  TMessageBoxAnswerer(const TMessageBoxAnswerer&) = delete;
  TMessageBoxAnswerer& operator=(const TMessageBoxAnswerer&) = delete;
  TMessageBoxView Seen();

 private:
  std::atomic<bool> stop_{false};
  TMessageBoxView seen_;
  std::thread thread_;
};

// Puts a small file into the URL cache under `address` with the entry type `type`, as if it had
// been downloaded.
bool PutInCache(const std::wstring& address, DWORD type = 0x00000001 /* NORMAL_CACHE_ENTRY */);

// ---- the browser cache folder ---------------------------------------------------------------------

// Sets, and at destruction restores, the value "Cache" of the user's shell folders (the browser
// cache folder the launcher reads), or another value of that key (`name`, as "Personal").
class TCacheFolderValue {
 public:
  explicit TCacheFolderValue(const wchar_t* name = L"Cache");
  ~TCacheFolderValue();
  TCacheFolderValue(const TCacheFolderValue&) = delete;
  TCacheFolderValue& operator=(const TCacheFolderValue&) = delete;
  void Set(DWORD type, const std::wstring& value);
  void Delete();

 private:
  std::wstring name_;
  HKEY key_ = nullptr;
  bool had_ = false;
  DWORD oldType_ = 0;
  DWORD oldSize_ = 0;
  BYTE old_[4096] = {};
};

}  // namespace testsupport
