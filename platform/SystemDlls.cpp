#include "platform/SystemDlls.h"

#include <cstring>
#include <cwchar>

namespace {

#define LAUNCHER_SYSTEM_FUNCTION_NAME(name) #name "\0"
const char kWinInetNames[] = LAUNCHER_WININET_FUNCTIONS(LAUNCHER_SYSTEM_FUNCTION_NAME);
const char kWinMmNames[] = LAUNCHER_WINMM_FUNCTIONS(LAUNCHER_SYSTEM_FUNCTION_NAME);
const char kShell32Names[] = LAUNCHER_SHELL32_FUNCTIONS(LAUNCHER_SYSTEM_FUNCTION_NAME);
const char kBCryptNames[] = LAUNCHER_BCRYPT_FUNCTIONS(LAUNCHER_SYSTEM_FUNCTION_NAME);
#undef LAUNCHER_SYSTEM_FUNCTION_NAME

// Looks up `count` functions of dll, named one after another in names, into procs; false when
// the DLL or any of them is missing.
bool BindNames(const wchar_t* dll, const char* names, FARPROC* procs, size_t count) {
  const HMODULE module = LoadSystemDll(dll);
  if (!module) return false;
  for (size_t i = 0; i < count; ++i, names += strlen(names) + 1)
    if (!(procs[i] = GetProcAddress(module, names))) return false;
  return true;
}

// A table of function pointers (and nothing else) filled from dll by names.
template <typename Api>
bool Bind(const wchar_t* dll, const char* names, Api& api) {
  constexpr size_t count = sizeof(Api) / sizeof(FARPROC);
  static_assert(sizeof(Api) == count * sizeof(FARPROC), "a table of function pointers only");
  FARPROC procs[count];
  if (!BindNames(dll, names, procs, count)) return false;
  memcpy(&api, procs, sizeof(api));
  return true;
}

}  // namespace

HMODULE LoadSystemDll(const wchar_t* fileName) {
  wchar_t path[MAX_PATH];
  const UINT n = GetSystemDirectoryW(path, MAX_PATH);
  const size_t length = wcslen(fileName);
  if (n == 0 || n + 1 + length >= MAX_PATH) return nullptr;
  path[n] = L'\\';
  wmemcpy(path + n + 1, fileName, length + 1);
  return LoadLibraryW(path);  // kept loaded for the life of the process, like an import
}

// Each table is bound once: the compiler guards a function's static against other threads.
const TWinInetApi* WinInet() {
  static TWinInetApi api;
  static const bool bound = Bind(L"wininet.dll", kWinInetNames, api);
  return bound ? &api : nullptr;
}

const TWinMmApi* WinMm() {
  static TWinMmApi api;
  static const bool bound = Bind(L"winmm.dll", kWinMmNames, api);
  return bound ? &api : nullptr;
}

const TShellApi* Shell32() {
  static TShellApi api;
  static const bool bound = Bind(L"shell32.dll", kShell32Names, api);
  return bound ? &api : nullptr;
}

const TBCryptApi* BCrypt() {
  static TBCryptApi api;
  static const bool bound = Bind(L"bcrypt.dll", kBCryptNames, api);
  return bound ? &api : nullptr;
}
