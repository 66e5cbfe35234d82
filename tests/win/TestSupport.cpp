/*
 * Gives the Windows tests their surroundings: text and path conversion, a local demo portal,
 * message pumping, child processes, scratch files, window pictures, message box answers, and cache
 * and registry set-up. The waiting helpers measure time with TStopwatch, and those that wait on
 * the test's own thread keep handling its messages so its windows stay alive. DemoPortalBase and
 * TChildProcess start programs; the portal is left running for later callers, while a child is
 * ended with its object. State that outlives a call sits in objects whose destructors undo it:
 * processes, temp folders, answering threads and a registry value.
 */
#include "TestSupport.h"

#include <wininet.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/Application.h"
#include "platform/GdiplusInc.h"
#include "platform/HttpClient.h"

namespace testsupport {

// Converts in two passes: the first call only counts the UTF-16 units, the second fills the
// string. The length is passed explicitly, so no terminator is counted. Empty text returns early
// because the API treats a length of 0 as an error.
std::wstring Widen(const std::string& text) {
  if (text.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n);
  return out;
}

std::string Narrow(const std::wstring& text) {
  if (text.empty()) return std::string();
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr,
                      nullptr);
  return out;
}

// Works on bytes, so a UTF-8 character gives one escape per byte: a space (0x20) becomes %20, and
// the two bytes C3 A9 become %C3%A9. The unsigned char keeps bytes above 127 from reaching
// isalnum, or the hex index, as negative numbers.
std::wstring PercentEncode(const std::string& text) {
  static const char hex[] = "0123456789ABCDEF";
  std::wstring out;
  for (unsigned char c : text) {
    if (isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
      out += static_cast<wchar_t>(c);
    } else {
      out += L'%';
      out += static_cast<wchar_t>(hex[c >> 4]);
      out += static_cast<wchar_t>(hex[c & 15]);
    }
  }
  return out;
}

// Wine's ntdll exports wine_get_version and the one of Windows does not, so the lookup alone tells
// them apart.
bool RunningUnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The drive is added before the slashes are turned, because the test for a Linux path looks for a
// leading '/'. "C:/a/b" gets no drive and becomes "C:\a\b".
std::wstring HostPath(const std::string& path) {
  std::wstring out = Widen(path);
  if (!out.empty() && out[0] == L'/') out = L"Z:" + out;
  for (wchar_t& c : out)
    if (c == L'/') c = L'\\';
  return out;
}

// atoi gives 0 for text that is not a number, so an unset, unreadable, zero or negative value ends
// up as 96.
uint32_t TestDpi() {
  const char* text = getenv("LAUNCHER_TEST_DPI");
  const int dpi = text ? atoi(text) : 0;
  return dpi > 0 ? static_cast<uint32_t>(dpi) : 96u;
}

std::wstring LauncherExe() { return HostPath(LAUNCHER_EXE_PATH); }

namespace {
std::wstring TempFolderPath() {
  wchar_t path[MAX_PATH + 1] = {};
  std::wstring out(path, GetTempPathW(MAX_PATH + 1, path));
  if (!out.empty() && out.back() != L'\\') out += L'\\';
  return out;
}
}  // namespace

// Returns bare names without the folder, the same form RemoveUpdateFolders compares with `keep`.
// No match gives an empty list.
std::vector<std::wstring> UpdateFolderNames() {
  std::vector<std::wstring> out;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((TempFolderPath() + L"OrvaneUpdate-*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return out;
  do out.push_back(data.cFileName);
  while (FindNextFileW(find, &data));
  FindClose(find);
  return out;
}

// Works from a finished list of names, so deleting does not disturb the search that found them.
// Only files directly inside a folder are deleted; a folder with subfolders stays, as
// RemoveDirectoryW takes empty ones only.
void RemoveUpdateFolders(const std::vector<std::wstring>& keep) {
  for (const std::wstring& name : UpdateFolderNames()) {
    if (std::find(keep.begin(), keep.end(), name) != keep.end()) continue;
    const std::wstring folder = TempFolderPath() + name;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
          DeleteFileW((folder + L"\\" + data.cFileName).c_str());
      } while (FindNextFileW(find, &data));
      // The search must be closed first: its open handle on the folder would hold up the removal
      // below.
      FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
  }
}

// ---- demo portal ------------------------------------------------------------------------------

namespace {

// Compares the whole reply, so another server that now uses the same port is not taken for the
// portal. A failed request that throws counts as no answer.
bool PortalAnswers(const std::wstring& base) {
  try {
    THttpClient client;
    return client.Get(base + L"/test/text") == L"hello from the demo portal";
  } catch (const std::exception&) {
    return false;
  }
}

// A missing file reads as empty, so callers see "no address yet" and "no file" alike. Trailing
// line ends and spaces go, since the test path is appended directly to the result.
std::wstring ReadUrlFile(const std::wstring& path) {
  std::string text = ReadFileBytes(path);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
    text.pop_back();
  return Widen(text);
}

}  // namespace

// Tries the cheapest source first: the address remembered in this process, then the one in the URL
// file, then a new portal. An address is returned only after it has answered, and only such an
// address is remembered.
std::wstring DemoPortalBase(std::string* error) {
  static std::wstring cached;
  // The remembered address is asked again on every call, because an idle portal ends itself
  // between tests.
  if (!cached.empty() && PortalAnswers(cached)) return cached;
  // Two forms of one path: under Wine the Linux Python gets the first, while this process opens
  // the second.
  const std::string urlFileUnix = std::string(TEST_CURRENT_BINARY_DIR) + "/demo_portal.url";
  const std::wstring urlFile = HostPath(urlFileUnix);
  std::wstring base = ReadUrlFile(urlFile);
  if (!base.empty() && PortalAnswers(base)) return cached = base;
  // The old address must go before the start, or the loop below could keep reading it instead of
  // waiting for the new one.
  DeleteFileW(urlFile.c_str());

  // Under Wine a Linux program is started by its Linux path (Wine runs it natively); on Windows
  // the Python launcher takes Windows paths.
  std::wstring command;
  const std::string script = std::string(TEST_SOURCE_DIR) + "/tools/demo_portal.py";
  if (RunningUnderWine()) {
    const char* python = GetFileAttributesW(L"Z:\\usr\\bin\\python3") != INVALID_FILE_ATTRIBUTES
                             ? "/usr/bin/python3"
                             : "python3";
    command = Widen(std::string(python) + " " + script + " --port 0 --quiet --idle-exit 60" +
                    " --url-file " + urlFileUnix);
  } else {
    command = L"python \"" + HostPath(script) + L"\" --port 0 --quiet --idle-exit 60 --url-file \"" +
              urlFile + L"\"";
  }
  STARTUPINFOW si = {sizeof(si)};
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &si, &pi)) {
    if (error) *error = "cannot start the demo portal (error " + std::to_string(GetLastError()) + ")";
    return std::wstring();
  }
  // Closing the handles does not end the portal; it runs on, so later test programs can find it
  // through the URL file.
  if (pi.hThread) CloseHandle(pi.hThread);
  if (pi.hProcess) CloseHandle(pi.hProcess);
  for (int i = 0; i < 200; i++) {  // at most 10 s
    base = ReadUrlFile(urlFile);
    if (!base.empty() && PortalAnswers(base)) return cached = base;
    Sleep(50);
  }
  if (error) *error = "the demo portal did not come up within 10 s";
  return std::wstring();
}

// ---- messages and time ------------------------------------------------------------------------

void PumpFor(DWORD ms) {
  TStopwatch watch;
  while (watch.Ms() < ms) {
    Application.ProcessMessages();
    // Sleeps until a message arrives, but at most 5 ms, so the elapsed time is checked again even
    // when the queue stays quiet.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

std::vector<MSG> TakePosted(HWND hwnd) {
  std::vector<MSG> out;
  MSG msg;
  // Posted messages only: a pending WM_PAINT would be returned again and again.
  while (PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE | PM_NOYIELD | PM_QS_POSTMESSAGE))
    out.push_back(msg);
  return out;
}

// Returns true as soon as the handle is signalled, even with messages still waiting. With `ms` 0
// it only looks at the handle and handles no messages.
bool WaitPumping(HANDLE handle, DWORD ms) {
  TStopwatch watch;
  for (;;) {
    const double left = ms - watch.Ms();
    if (left <= 0) return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
    // The cast drops the fraction, so 1 is added: with 0.4 ms left this waits 1 ms instead of
    // spinning with a time-out of 0.
    DWORD r = MsgWaitForMultipleObjects(1, &handle, FALSE, static_cast<DWORD>(left) + 1, QS_ALLINPUT);
    if (r == WAIT_OBJECT_0) return true;
    Application.ProcessMessages();
  }
}

TStopwatch::TStopwatch() {
  QueryPerformanceFrequency(&freq_);
  QueryPerformanceCounter(&start_);
}

double TStopwatch::Ms() const {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  // Multiplying by 1000.0 moves the sum to floating point before the division, so parts of a
  // millisecond survive: 25000 ticks at 10000000 per second give 2.5.
  return (now.QuadPart - start_.QuadPart) * 1000.0 / freq_.QuadPart;
}

// ---- windows and processes --------------------------------------------------------------------

namespace {

// Carries one of two searches through EnumWindows: `windows` set collects by process, `handles`
// set collects by class. The unused list is null, and className is read only for the class search.
struct EnumState {
  DWORD processId;
  const wchar_t* className;
  std::vector<TWindowInfo>* windows;
  std::vector<HWND>* handles;
};

// Returns TRUE even for windows that do not match, since FALSE would end the enumeration.
BOOL CALLBACK CollectWindow(HWND hwnd, LPARAM param) {
  auto* state = reinterpret_cast<EnumState*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  wchar_t cls[256] = {};
  GetClassNameW(hwnd, cls, 256);
  if (state->windows && pid == state->processId) {
    wchar_t title[512] = {};
    GetWindowTextW(hwnd, title, 512);
    state->windows->push_back({hwnd, cls, title, IsWindowVisible(hwnd) != FALSE});
  }
  if (state->handles && wcscmp(cls, state->className) == 0) state->handles->push_back(hwnd);
  return TRUE;
}

}  // namespace

std::vector<TWindowInfo> WindowsOfProcess(DWORD processId) {
  std::vector<TWindowInfo> windows;
  EnumState state = {processId, nullptr, &windows, nullptr};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&state));
  return windows;
}

std::vector<HWND> WindowsOfClass(const wchar_t* className) {
  std::vector<HWND> handles;
  EnumState state = {0, className, nullptr, &handles};
  EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&state));
  return handles;
}

// End needs the process handle to wait and terminate, so it runs before the handle is closed.
// After a failed start both handles are null and nothing happens.
TChildProcess::~TChildProcess() {
  if (info_.hProcess) {
    End();
    CloseHandle(info_.hProcess);
  }
  if (info_.hThread) CloseHandle(info_.hThread);
}

BOOL CreateProcessRetrying(const wchar_t* application, std::wstring& commandLine, BOOL inherit,
                           DWORD flags, STARTUPINFOW* startup, PROCESS_INFORMATION* info) {
  for (int attempt = 1;; attempt++) {
    // CreateProcessW may write into the command line, so every attempt gets a fresh copy.
    std::wstring line = commandLine;
    if (CreateProcessW(application, &line[0], nullptr, nullptr, inherit, flags, nullptr, nullptr,
                       startup, info))
      return TRUE;
    const DWORD error = GetLastError();
    // Sleeps follow the first and second attempts only, so repeated failure adds about 400 ms. The
    // saved error is set again for callers that read GetLastError.
    if (error != ERROR_INTERNAL_ERROR || attempt == 3) {
      SetLastError(error);
      return FALSE;
    }
    Sleep(200);
  }
}

bool TChildProcess::Start(const std::wstring& exe, const std::wstring& params, DWORD* error) {
  // The quotes keep a path with spaces together as the program's first argument.
  std::wstring command = L"\"" + exe + L"\"";
  if (!params.empty()) command += L" " + params;
  STARTUPINFOW si = {sizeof(si)};
  if (!CreateProcessRetrying(exe.c_str(), command, FALSE, 0, &si, &info_)) {
    if (error) *error = GetLastError();
    // Cleared so that Running, WaitExit and the destructor see no process.
    info_ = {};
    return false;
  }
  return true;
}

bool TChildProcess::WaitExit(DWORD ms) { return info_.hProcess && WaitPumping(info_.hProcess, ms); }

bool TChildProcess::Running() const {
  return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT;
}

// Gives STILL_ACTIVE (259) while the process runs and also when none was started, so wait with
// WaitExit before relying on the code.
DWORD TChildProcess::ExitCode() const {
  DWORD code = STILL_ACTIVE;
  if (info_.hProcess) GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

// Looks for the window before checking the process or the time, so even `ms` 0 gets one look.
// Hidden windows count too. Pumping between looks keeps this thread's own windows responsive.
HWND TChildProcess::WaitForWindow(const wchar_t* className, DWORD ms) {
  TStopwatch watch;
  for (;;) {
    for (const TWindowInfo& w : Windows())
      if (w.className == className) return w.handle;
    if (!Running() || watch.Ms() > ms) return nullptr;
    PumpFor(20);
  }
}

void TChildProcess::End(DWORD ms) {
  if (!Running()) return;
  // Posted rather than sent, so a child that no longer handles messages cannot block the test
  // here.
  for (const TWindowInfo& w : Windows()) PostMessageW(w.handle, WM_CLOSE, 0, 0);
  if (!WaitExit(ms)) {
    TerminateProcess(info_.hProcess, 1);
    // TerminateProcess only starts the ending; this wait lets the process go, and release its
    // files, before the test continues.
    WaitForSingleObject(info_.hProcess, 3000);
  }
}

// ---- files ------------------------------------------------------------------------------------

TTempDir::TTempDir() {
  wchar_t temp[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temp);
  // The process id separates test programs running at once, and the atomic counter separates
  // folders within one: the third folder of process 1234 is "launcher-test-1234-3\".
  static LONG counter = 0;
  wchar_t name[64];
  swprintf(name, 64, L"launcher-test-%lu-%ld\\", GetCurrentProcessId(),
           InterlockedIncrement(&counter));
  path_ = std::wstring(temp) + name;
  CreateDirectoryW(path_.c_str(), nullptr);
}

namespace {
// Empties a folder and removes it, subfolders included (links are removed, never entered).
void RemoveTree(const std::wstring& folder) {
  // `folder` must end with a backslash, because the pattern and the names are appended directly.
  // TTempDir's path and the recursive call both supply it.
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + L"*").c_str(), &data);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = data.cFileName;
      // Without this skip, ".." would lead the removal up into the parent folder.
      if (name == L"." || name == L"..") continue;
      const DWORD a = data.dwFileAttributes;
      if ((a & FILE_ATTRIBUTE_DIRECTORY) && !(a & FILE_ATTRIBUTE_REPARSE_POINT))
        RemoveTree(folder + name + L"\\");
      else if (a & FILE_ATTRIBUTE_DIRECTORY)
        RemoveDirectoryW((folder + name).c_str());
      else
        DeleteFileW((folder + name).c_str());
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}
}  // namespace

TTempDir::~TTempDir() { RemoveTree(path_); }

// Replaces an existing file. True means every byte was written, so empty `bytes` leave an empty
// file and still succeed.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

// Sharing for writing lets it read a file another process still has open, such as the portal's URL
// file. A file that cannot be opened gives the same empty string as an empty one.
std::string ReadFileBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::string();
  std::string out;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) out.append(buffer, read);
  CloseHandle(file);
  return out;
}

// ---- pictures -----------------------------------------------------------------------------------

bool SaveWindowPng(HWND hwnd, const std::wstring& path) {
  RECT rc;
  if (hwnd) {
    // A client rectangle starts at 0,0, so right and bottom serve as width and height below.
    GetClientRect(hwnd, &rc);
  } else {
    rc = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  HDC wdc = GetDC(hwnd);
  HDC mem = CreateCompatibleDC(wdc);
  HBITMAP bmp = CreateCompatibleBitmap(wdc, rc.right, rc.bottom);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, rc.right, rc.bottom, wdc, 0, 0, SRCCOPY);
  // GDI+ must not read a bitmap that is still selected into a device context, so it is taken out
  // before `shot` is made.
  SelectObject(mem, old);
  bool ok = false;
  {
    Gdiplus::Bitmap shot(bmp, nullptr);
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    // The size covers the codec records and the strings they point to, such as MimeType, so the
    // buffer has to live as long as `codecs` is used.
    std::string buffer(size, '\0');
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(&buffer[0]);
    Gdiplus::GetImageEncoders(count, size, codecs);
    for (UINT i = 0; i < count; ++i)
      if (std::wstring(codecs[i].MimeType) == L"image/png")
        ok = shot.Save(path.c_str(), &codecs[i].Clsid, nullptr) == Gdiplus::Ok;
  }
  // `shot` has ended with its block by now, so the GDI bitmap is deleted after its GDI+ user.
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(hwnd, wdc);
  return ok;
}


// ---- message boxes ------------------------------------------------------------------------------

namespace {

BOOL CALLBACK FindShownIcon(HWND child, LPARAM param) {
  wchar_t cls[32] = {};
  GetClassNameW(child, cls, 32);
  const LONG style = GetWindowLongW(child, GWL_STYLE);
  // The static control's kind is a value in the low style bits, so it is masked out before
  // comparing; other style flags may be set beside it.
  if (_wcsicmp(cls, L"Static") == 0 && (style & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child)) {
    HICON icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
    if (icon) {
      *reinterpret_cast<HICON*>(param) = icon;
      // Ends the enumeration at the first icon. When none is found, the caller's handle stays
      // null.
      return FALSE;
    }
  }
  return TRUE;
}

TMessageBoxView ReadMessageBox(HWND box) {
  TMessageBoxView view;
  view.handle = box;
  wchar_t text[1024] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 1024);  // the message box's text control
  view.text = text;
  HICON icon = nullptr;
  EnumChildWindows(box, FindShownIcon, reinterpret_cast<LPARAM>(&icon));
  view.hasIcon = icon != nullptr;
  // The system hands out one shared handle for this icon, so comparing handles is enough.
  view.informationIcon = icon && icon == LoadIconW(nullptr, IDI_INFORMATION);
  // The ids come out in this list's order, not in the order on screen: a Yes/No/Cancel box gives
  // IDCANCEL, IDYES, IDNO.
  for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO}) {
    HWND button = GetDlgItem(box, id);
    if (button && IsWindowVisible(button)) view.buttons.push_back(id);
  }
  view.owner = GetWindow(box, GW_OWNER);
  return view;
}

}  // namespace

// Checks at least once, even with `ms` 0 or `stop` already set. It sleeps without handling
// messages, so a box shown by the calling thread itself has to be awaited from another thread.
TMessageBoxView WaitMessageBox(const std::wstring& caption, DWORD ms,
                               const std::atomic<bool>* stop) {
  TStopwatch watch;
  do {
    // Passing the last box as the starting point moves the search on to the next dialog; "#32770"
    // is the class of ordinary dialogs too, hence the checks that follow.
    for (HWND box = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); box;
         box = FindWindowExW(nullptr, box, L"#32770", nullptr)) {
      DWORD pid = 0;
      GetWindowThreadProcessId(box, &pid);
      wchar_t title[256] = {};
      GetWindowTextW(box, title, 256);
      const bool wanted = caption.empty() ? pid == GetCurrentProcessId() : caption == title;
      if (!wanted || !IsWindowVisible(box)) continue;
      Sleep(50);  // let it finish its set-up (text, icon, buttons)
      TMessageBoxView view = ReadMessageBox(box);
      view.caption = title;
      return view;
    }
    Sleep(20);
  } while (watch.Ms() < ms && !(stop && *stop));
  return TMessageBoxView();
}

void AnswerMessageBox(HWND box, int id) {
  // Posted, so the call returns without waiting for the box to close. The id goes in the low word
  // and the click code in the high word, as a real button sends them.
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

// The thread uses stop_ and seen_ at once, so thread_ must stay declared after them: members are
// built in declaration order. The caption is captured by copy because the parameter ends with the
// constructor.
TMessageBoxAnswerer::TMessageBoxAnswerer(std::wstring caption, int answer, DWORD ms)
    : thread_([this, caption, answer, ms] {
        seen_ = WaitMessageBox(caption, ms, &stop_);
        if (seen_.handle) AnswerMessageBox(seen_.handle, answer);
      }) {}

// A std::thread destroyed while still joinable ends the program, so the destructor joins through
// Seen.
TMessageBoxAnswerer::~TMessageBoxAnswerer() { Seen(); }

// Call it after the modal call has returned; earlier, it may stop the wait before the box appears.
// seen_ needs no lock because it is read only after the join, and later calls return the same
// view.
TMessageBoxView TMessageBoxAnswerer::Seen() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  return seen_;
}

// The cache first chooses a local file name, the file is filled, and only the commit makes the
// entry findable under the address.
bool PutInCache(const std::wstring& address, DWORD type) {
  wchar_t file[MAX_PATH] = {};
  if (!CreateUrlCacheEntryW(address.c_str(), 0, L"ico", file, 0)) return false;
  if (!WriteFileBytes(file, "icon")) return false;
  FILETIME never = {};
  return CommitUrlCacheEntryW(address.c_str(), file, never, never, type, nullptr, 0, nullptr,
                              nullptr) != FALSE;
}

// ---- the browser cache folder ---------------------------------------------------------------------

namespace {
const wchar_t kShellFoldersKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
}

TCacheFolderValue::TCacheFolderValue(const wchar_t* name) : name_(name) {
  RegCreateKeyExW(HKEY_CURRENT_USER, kShellFoldersKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                  &key_, nullptr);
  // In: the room in old_. Out: the bytes the value really takes, kept for writing it back
  // unchanged.
  DWORD size = sizeof(old_);
  had_ = RegQueryValueExW(key_, name_.c_str(), nullptr, &oldType_, old_, &size) == ERROR_SUCCESS;
  oldSize_ = size;
}

// Restores type and bytes alike, so an expandable string does not come back as a plain one. A
// value that was not there before is deleted again.
TCacheFolderValue::~TCacheFolderValue() {
  if (had_)
    RegSetValueExW(key_, name_.c_str(), 0, oldType_, old_, oldSize_);
  else
    RegDeleteValueW(key_, name_.c_str());
  RegCloseKey(key_);
}

// The registry wants the size in bytes with the terminator included: 4 characters take (4 + 1) * 2
// = 10 bytes.
void TCacheFolderValue::Set(DWORD type, const std::wstring& value) {
  RegSetValueExW(key_, name_.c_str(), 0, type, reinterpret_cast<const BYTE*>(value.c_str()),
                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void TCacheFolderValue::Delete() { RegDeleteValueW(key_, name_.c_str()); }

}  // namespace testsupport
