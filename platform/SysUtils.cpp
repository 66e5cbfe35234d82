#include "platform/SysUtils.h"

#include <shellapi.h>
#include <urlmon.h>
#include <wininet.h>

#include <atomic>
#include <vector>

#include "core/CacheFolder.h"
#include "core/ListViewRecord.h"
#include "core/Params.h"
#include "platform/Application.h"
#include "platform/CacheFolderCheck.h"
#include "platform/HttpClient.h"
#include "platform/ScopedWin.h"
#include "platform/SystemDlls.h"

DWORD GetCacheFileName(const std::wstring& address, std::wstring& localFile) {
  const TWinInetApi* net = WinInet();
  if (!net) return ERROR_MOD_NOT_FOUND;
  DWORD size = 0;
  // First call: learn the size of the entry record (it fails with ERROR_INSUFFICIENT_BUFFER).
  if (!net->GetUrlCacheEntryInfoW(address.c_str(), nullptr, &size)) {
    const DWORD error = GetLastError();
    if (error != ERROR_INSUFFICIENT_BUFFER) return error;
  }
  if (size < sizeof(INTERNET_CACHE_ENTRY_INFOW)) return ERROR_FILE_NOT_FOUND;
  // The record is followed by its strings; keep it aligned for the structure.
  std::vector<unsigned long long> buffer(size / sizeof(unsigned long long) + 1);
  auto* entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer.data());
  if (!net->GetUrlCacheEntryInfoW(address.c_str(), entry, &size)) return GetLastError();
  if (!entry->lpszLocalFileName) return ERROR_FILE_NOT_FOUND;
  localFile = entry->lpszLocalFileName;
  return ERROR_SUCCESS;
}

HRESULT DownloadToCache(const std::wstring& address, std::wstring& localFile, DWORD timeoutMs,
                        size_t maxBytes) {
  localFile.clear();
  // Our own bounded GET rather than URLDownloadToCacheFileW, which has neither a time-out nor a
  // size limit and opens any scheme (file:, UNC shares) it is given.
  std::string body;
  try {
    THttpLimits limits;
    limits.MaxBodyBytes = maxBytes;
    limits.TotalMs = timeoutMs;
    THttpClient client(L"Mozilla/5.0", limits);
    body = client.GetBytes(address);
  } catch (const EHttpStatusError&) {
    return INET_E_OBJECT_NOT_FOUND;
  } catch (const std::exception&) {
    return INET_E_DOWNLOAD_FAILURE;
  }
  const TWinInetApi* net = WinInet();  // bound: GetBytes needed it too
  wchar_t file[MAX_PATH + 1] = {};
  if (!net->CreateUrlCacheEntryW(address.c_str(), static_cast<DWORD>(body.size()), nullptr, file,
                                 0))
    return HRESULT_FROM_WIN32(GetLastError());
  HANDLE h = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
  DWORD written = 0;
  const bool ok = body.empty() || (WriteFile(h, body.data(), static_cast<DWORD>(body.size()),
                                             &written, nullptr) &&
                                   written == body.size());
  CloseHandle(h);
  FILETIME never = {};
  if (!ok || !net->CommitUrlCacheEntryW(address.c_str(), file, never, never, NORMAL_CACHE_ENTRY,
                                        nullptr, 0, nullptr, nullptr)) {
    const DWORD error = ok ? GetLastError() : ERROR_WRITE_FAULT;
    DeleteFileW(file);
    return HRESULT_FROM_WIN32(error);
  }
  localFile = file;
  return S_OK;
}

void FindCachedFavicon(const std::wstring& pageAddress, std::wstring& iconAddress,
                       std::wstring& localFile) {
  localFile.clear();
  iconAddress = GetUrlHost(pageAddress, true) + L"/favicon.ico";
  if (GetCacheFileName(iconAddress, localFile) == 0) return;

  const std::wstring host = GetUrlHost(pageAddress, false);
  const size_t dot = host.find(L'.');
  const std::wstring domain = dot == std::wstring::npos ? std::wstring() : host.substr(dot + 1);
  iconAddress = L"http://www." + domain + L"/favicon.ico";
  if (GetCacheFileName(iconAddress, localFile) == 0) return;
  iconAddress = L"http://" + domain + L"/favicon.ico";
  if (GetCacheFileName(iconAddress, localFile) == 0) return;
  iconAddress.clear();
  localFile.clear();
}

std::wstring HttpGetText(const std::wstring& address) {
  THttpClient client;  // a new client for each call, released on every path
  return client.Get(address);
}

namespace {

std::atomic<TShellExecuteEx> g_shellExecute{nullptr};  // null: ShellExecuteExW

// The shell's "open" of `file`. ShellExecuteExW rather than ShellExecuteW only to keep the shell's
// own error box away: a failure is reported through the result alone. SEE_MASK_NOASYNC: the
// callers include threads that end right after this returns (the update check, the tip thread),
// and the shell may otherwise still be handing the start over on that thread.
bool ShellOpen(HWND owner, const std::wstring& file, const wchar_t* parameters, int show) {
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.hwnd = owner;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.lpParameters = parameters;
  info.nShow = show;
  TShellExecuteEx call = g_shellExecute.load();
  if (!call) {
    const TShellApi* shell = Shell32();
    if (!shell) return false;
    call = shell->ShellExecuteExW;
  }
  if (!call(&info)) return false;
  return reinterpret_cast<INT_PTR>(info.hInstApp) > 32;
}

}  // namespace

void SetShellExecuteForTest(TShellExecuteEx call) { g_shellExecute = call; }

bool RunProgram(const std::wstring& target) {
  return ShellOpen(nullptr, target, nullptr, SW_SHOWNORMAL);
}

bool RunOwnExecutable(const std::wstring& parameters, int show) {
  return RunOwnExecutableFrom(nullptr, parameters, show);
}

std::wstring OwnExecutablePath() {
  // The module path can exceed MAX_PATH (long-path prefixes): grow the buffer until it fits.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0) return std::wstring();
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    if (path.size() >= 32768) return std::wstring();
    path.resize(path.size() * 2);
  }
}

bool RunOwnExecutableFrom(HWND owner, const std::wstring& parameters, int show) {
  const std::wstring path = OwnExecutablePath();
  return !path.empty() && ShellOpen(owner, path, parameters.c_str(), show);
}

void WaitWithMessages(int total, int step) {
  int remaining = total > 0 ? total : 0;
  // A step of 0 or less would never use up the time: wait it in one go instead.
  if (step > 0) {
    while (step <= remaining) {
      Sleep(static_cast<DWORD>(step));
      Application.ProcessMessages();
      remaining -= step;
    }
  }
  Sleep(static_cast<DWORD>(remaining));
  Application.ProcessMessages();
}

bool IsWindows64() {
  HMODULE kernel = GetModuleHandleW(L"KERNEL32.DLL");
  if (!kernel) kernel = LoadLibraryW(L"KERNEL32.DLL");
  if (!kernel) return false;
  using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
  using GetNativeSystemInfoFn = void(WINAPI*)(LPSYSTEM_INFO);
  auto isWow64Process =
      reinterpret_cast<IsWow64ProcessFn>(GetProcAddress(kernel, "IsWow64Process"));
  if (!isWow64Process) return false;
  BOOL wow64 = FALSE;
  if (!isWow64Process(GetCurrentProcess(), &wow64) || !wow64) return false;
  auto getNativeSystemInfo =
      reinterpret_cast<GetNativeSystemInfoFn>(GetProcAddress(kernel, "GetNativeSystemInfo"));
  if (!getNativeSystemInfo) return false;
  SYSTEM_INFO info = {};
  getNativeSystemInfo(&info);
  return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
         info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
}

HWND GetDesktopListView() {
  HWND progman = FindWindowW(L"progman", nullptr);
  if (!progman) return nullptr;
  HWND view = GetWindow(progman, GW_CHILD);
  if (!view) return nullptr;
  return GetWindow(view, GW_CHILD);
}

TListViewLayout DesktopListLayout() {
  if (sizeof(void*) == 8) return TListViewLayout::Win64;
  return IsWindows64() ? TListViewLayout::Win64 : TListViewLayout::Win32;
}

namespace {

const UINT kLvmGetItemCount = 0x1004;
const UINT kLvmGetItemRect = 0x100E;
const UINT kLvmGetStringWidthW = 0x1057;
const UINT kLvmGetItemTextW = 0x1073;
const int kTextChars = 512;
// How long one question to the shell's list may take: a hung shell must not hang the caller.
const UINT kListTimeoutMs = 5000;

// Memory reserved in another process, released on every path.
class TRemoteBlock {
 public:
  TRemoteBlock(HANDLE process, SIZE_T size) : process_(process) {
    address_ = VirtualAllocEx(process, nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  }
  ~TRemoteBlock() {
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  }
  TRemoteBlock(const TRemoteBlock&) = delete;
  TRemoteBlock& operator=(const TRemoteBlock&) = delete;
  void* get() const { return address_; }
  unsigned long long value() const { return reinterpret_cast<uintptr_t>(address_); }

 private:
  HANDLE process_;  // not owned
  void* address_ = nullptr;
};

struct TProcessHandle {
  HANDLE handle = nullptr;
  ~TProcessHandle() {
    if (handle) CloseHandle(handle);
  }
};

bool Ask(HWND list, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& answer) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(list, msg, wParam, lParam, SMTO_ABORTIFHUNG | SMTO_BLOCK,
                           kListTimeoutMs, &result))
    return false;
  answer = static_cast<LRESULT>(result);
  return true;
}


}  // namespace

bool FindDesktopIcon(TListViewLayout layout, HWND listWindow, const std::wstring& caption,
                     TRect& itemRect, int& captionWidth) {
  DWORD processId = 0;
  if (!listWindow || !GetWindowThreadProcessId(listWindow, &processId) || !processId) return false;
  TProcessHandle process;
  process.handle = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                               processId);
  if (!process.handle) return false;

  // The item record as the list's process sees it (LVITEMW of its pointer size); fields the list
  // does not read stay zero.
  const bool is64 = layout == TListViewLayout::Win64;
  TRemoteBlock record(process.handle, is64 ? 88 : 60);  // the whole 64-bit LVITEMW is 88 bytes
  TRemoteBlock text(process.handle, kTextChars * sizeof(wchar_t));
  TRemoteBlock rect(process.handle, sizeof(RECT));  // committed memory starts zeroed
  if (!record.get() || !text.get() || !rect.get()) return false;

  if (!is64 && text.value() > 0xFFFFFFFFull) return false;  // not a 32-bit process's address
  const std::vector<uint8_t> bytes = MakeListViewItemRecord(is64, text.value(), kTextChars);
  SIZE_T written = 0;
  if (!WriteProcessMemory(process.handle, record.get(), bytes.data(), bytes.size(), &written) ||
      written != bytes.size())
    return false;

  LRESULT count = 0;
  if (!Ask(listWindow, kLvmGetItemCount, 0, 0, count)) return false;
  std::vector<wchar_t> buffer(kTextChars + 1, L'\0');
  for (LRESULT index = 0; index < count; index++) {
    LRESULT length = 0;
    if (!Ask(listWindow, kLvmGetItemTextW, static_cast<WPARAM>(index),
             reinterpret_cast<LPARAM>(record.get()), length))
      return false;
    SIZE_T read = 0;
    if (!ReadProcessMemory(process.handle, text.get(), buffer.data(), kTextChars * sizeof(wchar_t),
                           &read))
      continue;
    buffer[kTextChars] = L'\0';  // the other process's text need not be terminated
    if (caption != buffer.data()) continue;

    LRESULT ok = 0;
    RECT r = {};  // left 0 = LVIR_BOUNDS: icon and label
    if (!Ask(listWindow, kLvmGetItemRect, static_cast<WPARAM>(index),
             reinterpret_cast<LPARAM>(rect.get()), ok) ||
        !ReadProcessMemory(process.handle, rect.get(), &r, sizeof(r), &read))
      return false;
    itemRect.Left = r.left;
    itemRect.Top = r.top;
    itemRect.Right = r.right;
    itemRect.Bottom = r.bottom;
    LRESULT width = 0;
    Ask(listWindow, kLvmGetStringWidthW, 0, reinterpret_cast<LPARAM>(text.get()), width);
    captionWidth = static_cast<int>(width);
    return true;
  }
  return false;
}

std::wstring GetInternetCacheDir() {
  wchar_t value[MAX_PATH + 1] = {};
  DWORD size = MAX_PATH * sizeof(wchar_t);  // the capacity in bytes, one character kept for NUL
  DWORD type = 0;
  LONG status;
  {
    ScopedRegKey key(ScopedRegKey::Open,
                     L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders\\",
                     KEY_READ);
    if (!key) return std::wstring();
    status = RegQueryValueExW(key, L"Cache", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  }
  if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::wstring();
  value[MAX_PATH] = L'\0';
  std::wstring folder(value);
  if (folder.empty()) return std::wstring();
  if (folder.back() != L'\\') folder += L'\\';
  wchar_t expanded[MAX_PATH] = {};
  DWORD n = ExpandEnvironmentStringsW(folder.c_str(), expanded, MAX_PATH);
  if (n == 0 || n > MAX_PATH) return std::wstring();  // does not fit: no usable folder
  // The cleaner deletes every file below this folder: a relative path, a drive root or a system
  // folder (as "\\", "C:", "%SystemDrive%" or "." would give) is no cache folder. Relative paths
  // are refused before GetFullPathNameW would resolve them against the current folder.
  if (!IsFullyQualifiedPath(expanded)) return std::wstring();
  wchar_t full[MAX_PATH] = {};
  n = GetFullPathNameW(expanded, MAX_PATH, full, nullptr);
  if (n == 0 || n >= MAX_PATH) return std::wstring();
  folder = full;
  if (folder.back() != L'\\') folder += L'\\';
  std::wstring upper = folder;
  CharUpperBuffW(&upper[0], static_cast<DWORD>(upper.size()));
  if (!IsSafeCacheFolder(upper, ProtectedFolders())) return std::wstring();
  // The spelling is fine; where it really leads must be too (short names, links, shares back to
  // this machine). A folder that is not there yet is no danger: the cleaner finds nothing in it.
  std::wstring finalPath;
  if (CheckCacheFolder(folder, finalPath) == TCacheFolderVerdict::Refused) return std::wstring();
  return folder;
}
