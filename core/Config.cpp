/*
 * Fills the process-wide settings from the executable's folder and derives the page addresses from
 * the source id found there. LoadConfig passes the folder to LoadConfigFrom, which resets the
 * shared globals before ReadSourceId supplies the id that both addresses are built from.
 * ApplySecondAccountOverride then replaces two of those globals and reads LoginUrl, so it has to
 * run after loading; a later load would undo it.
 */
#include "core/Config.h"

#include <vector>

#include "core/Addresses.h"
#include "core/LaunchMode.h"
#include "core/Params.h"

OSVERSIONINFOW OsVersion = {};
bool IsFullScreen = false;
TRect FrameBarInsets = {1, 1, 1, 100};
int32_t FromHandle = -1;
std::wstring SourceId;
std::wstring LoginUrl;
std::wstring StartUrl;

namespace {

std::wstring ExecutableFolder() {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return std::wstring();
    // A result equal to the buffer size means the path was cut, so the buffer doubles and the call
    // repeats; a smaller one is the full length without the NUL.
    if (n < path.size()) {
      std::wstring full(path.data(), n);
      const size_t slash = full.find_last_of(L"\\/");
      return slash == std::wstring::npos ? std::wstring() : full.substr(0, slash + 1);
    }
    path.resize(path.size() * 2);
  }
}

bool FileExists(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

std::wstring ReadSourceId(const std::wstring& folder) {
  std::wstring dir = folder;
  if (!dir.empty() && dir.back() != L'\\') dir += L'\\';
  const std::wstring ini = dir + L"Config.ini";
  if (!FileExists(ini)) return std::wstring();
  std::vector<wchar_t> value(2048, L'\0');
  GetPrivateProfileStringW(L"AppSet", L"SrcID", L"tessel-unknow", value.data(), 2048, ini.c_str());
  value[2047] = L'\0';
  return CleanSourceId(value.data());
}

void LoadConfigFrom(const std::wstring& folder) {
  OsVersion = {};
  // GetVersionExW fails unless the size is set first.
  OsVersion.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);  // 276 bytes
#if defined(_MSC_VER)
#pragma warning(suppress : 4996)
#endif
  GetVersionExW(&OsVersion);
  IsFullScreen = false;
  FrameBarInsets = {1, 1, 1, 100};
  FromHandle = -1;
  SourceId = ReadSourceId(folder);
  StartUrl = StartPageUrl(SourceId);
  LoginUrl = LoginPageUrl(SourceId);
}

void LoadConfig() { LoadConfigFrom(ExecutableFolder()); }

std::wstring LauncherCommandLine() { return CommandLineParams(GetCommandLineW()); }

void ApplySecondAccountOverride(const std::wstring& commandLine) {
  // The fallback is 0 rather than the -1 set at loading; FromHandleWindow gives null for both.
  FromHandle = ParseDecimalInt(GetParamValue(commandLine, L"FromHandle"), 0);
  StartUrl = SecondAccountStartUrl(LoginUrl);
}

HWND FromHandleWindow() {
  if (FromHandle == -1 || FromHandle == 0) return nullptr;
  // Handles are 32-bit values, sign-extended on 64-bit Windows.
  return reinterpret_cast<HWND>(static_cast<intptr_t>(FromHandle));
}
