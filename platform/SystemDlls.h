// Functions of the system DLLs that only later work needs (HTTP and the URL cache, the mixer, the
// shell, the signature check of an update), bound by name at their first use instead of imported: loading these DLLs with the
// program made the start window appear later under Wine.
//
// Each getter loads its DLL from the system folder once (from any thread; a DLL of that name
// beside the program is never taken) and returns null when the DLL or one of its functions is
// missing. Callers report that as the failure of what they were doing.
#pragma once

#include <windows.h>

#include <bcrypt.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <shlobj.h>
#include <wininet.h>

// Each list names a DLL's functions once: the table's members and the names looked up come from
// it, in the same order.
#define LAUNCHER_WININET_FUNCTIONS(X)                                                            \
  X(CommitUrlCacheEntryW) X(CreateUrlCacheEntryW) X(DeleteUrlCacheEntryW) X(FindCloseUrlCache) \
  X(FindFirstUrlCacheEntryW) X(FindNextUrlCacheEntryW) X(GetUrlCacheEntryInfoW)                \
  X(HttpOpenRequestW) X(HttpQueryInfoW) X(HttpSendRequestW) X(InternetCloseHandle)             \
  X(InternetConnectW) X(InternetCrackUrlW) X(InternetOpenW) X(InternetQueryDataAvailable)      \
  X(InternetQueryOptionW) X(InternetReadFile) X(InternetSetOptionW)
#define LAUNCHER_WINMM_FUNCTIONS(X)                                                  \
  X(mixerClose) X(mixerGetControlDetailsW) X(mixerGetLineControlsW) X(mixerGetLineInfoW) \
  X(mixerGetNumDevs) X(mixerOpen) X(mixerSetControlDetails)
#define LAUNCHER_SHELL32_FUNCTIONS(X) X(SHGetFolderPathW) X(ShellExecuteExW) X(Shell_NotifyIconW)
#define LAUNCHER_BCRYPT_FUNCTIONS(X)                                                      \
  X(BCryptCloseAlgorithmProvider) X(BCryptCreateHash) X(BCryptDestroyHash) X(BCryptDestroyKey) \
  X(BCryptFinishHash) X(BCryptGetProperty) X(BCryptHashData) X(BCryptImportKeyPair)           \
  X(BCryptOpenAlgorithmProvider) X(BCryptVerifySignature)

#define LAUNCHER_SYSTEM_FUNCTION_MEMBER(name) decltype(&::name) name;
struct TWinInetApi {
  LAUNCHER_WININET_FUNCTIONS(LAUNCHER_SYSTEM_FUNCTION_MEMBER)
};
struct TWinMmApi {
  LAUNCHER_WINMM_FUNCTIONS(LAUNCHER_SYSTEM_FUNCTION_MEMBER)
};
struct TShellApi {
  LAUNCHER_SHELL32_FUNCTIONS(LAUNCHER_SYSTEM_FUNCTION_MEMBER)
};
struct TBCryptApi {
  LAUNCHER_BCRYPT_FUNCTIONS(LAUNCHER_SYSTEM_FUNCTION_MEMBER)
};
#undef LAUNCHER_SYSTEM_FUNCTION_MEMBER

const TWinInetApi* WinInet();
const TWinMmApi* WinMm();
const TShellApi* Shell32();
const TBCryptApi* BCrypt();  // CNG (Windows Vista and later)

// fileName (no folder) loaded from the system folder; null when it is not there.
HMODULE LoadSystemDll(const wchar_t* fileName);
