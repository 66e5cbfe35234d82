#include "platform/CacheFolderCheck.h"

#include <shlobj.h>

#include "core/CacheFolder.h"
#include "platform/SysUtils.h"
#include "platform/SystemDlls.h"

namespace {

std::wstring Upper(std::wstring text) {
  if (!text.empty()) CharUpperBuffW(&text[0], static_cast<DWORD>(text.size()));
  return text;
}

std::wstring WithoutTrailingSeparator(std::wstring path) {
  while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  return path;
}

// Opens a file or folder for reading its attributes; with `itself`, a reparse point is opened
// rather than followed.
HANDLE OpenForAttributes(const std::wstring& path, bool itself) {
  return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                     OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS | (itself ? FILE_FLAG_OPEN_REPARSE_POINT : 0),
                     nullptr);
}

// What a folder is, whatever the path that led to it: its volume and its number on the volume.
struct TFileId {
  DWORD Volume = 0, IndexHigh = 0, IndexLow = 0;
  bool operator==(const TFileId& o) const {
    return Volume == o.Volume && IndexHigh == o.IndexHigh && IndexLow == o.IndexLow;
  }
};

bool IdOf(HANDLE handle, TFileId& id, DWORD& attributes) {
  BY_HANDLE_FILE_INFORMATION info = {};
  if (!GetFileInformationByHandle(handle, &info)) return false;
  id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  attributes = info.dwFileAttributes;
  // A file system that numbers nothing (some shares) gives zeros: no identity to compare.
  return info.nFileIndexHigh != 0 || info.nFileIndexLow != 0;
}

// The protected folders as the system and the environment spell them.
std::vector<std::wstring> SpelledProtectedFolders() {
  std::vector<std::wstring> folders;
  wchar_t path[MAX_PATH] = {};
  // Without the shell, the environment's spellings below still name most of them.
  if (const TShellApi* shell = Shell32()) {
    for (int csidl :
         {CSIDL_PROFILE, CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL, CSIDL_APPDATA, CSIDL_LOCAL_APPDATA,
          CSIDL_WINDOWS, CSIDL_SYSTEM, CSIDL_PROGRAM_FILES, CSIDL_PROGRAM_FILESX86})
      if (shell->SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK)
        folders.push_back(path);
  }
  // A 32-bit program sees "Program Files (x86)" above; the 64-bit one is named here.
  for (const wchar_t* name : {L"ProgramW6432", L"USERPROFILE", L"SystemRoot"}) {
    const DWORD n = GetEnvironmentVariableW(name, path, MAX_PATH);
    if (n > 0 && n < MAX_PATH) folders.push_back(path);
  }
  // This program's own folder.
  const std::wstring module = OwnExecutablePath();
  const size_t slash = module.find_last_of(L"\\/");
  if (slash != std::wstring::npos) folders.push_back(module.substr(0, slash));
  return folders;
}

// The identities of every protected folder and of each folder above it, as they really are.
std::vector<TFileId> ProtectedIdentities() {
  std::vector<TFileId> ids;
  for (const std::wstring& spelled : SpelledProtectedFolders()) {
    std::wstring path;
    {
      TFileHandle folder(OpenForAttributes(spelled, false));
      if (folder.valid()) path = WithoutTrailingSeparator(FinalPathOf(folder.get()));
    }
    // Up to the root: "C:\Users\Player", "C:\Users", "C:\".
    for (int depth = 0; !path.empty() && depth < 64; depth++) {
      TFileHandle folder(OpenForAttributes(path, false));
      TFileId id;
      DWORD attributes = 0;
      if (folder.valid() && IdOf(folder.get(), id, attributes)) ids.push_back(id);
      const size_t cut = path.find_last_of(L'\\');
      if (cut == std::wstring::npos || cut < 2 || path.size() <= 3) break;
      path = path.substr(0, cut == 2 && path[1] == L':' ? 3 : cut);
    }
  }
  return ids;
}

// The final path of `path` in the form compared with the protected folders: a share back to this
// machine as the local path it names (empty when that cannot be told), upper-cased.
std::wstring ComparedForm(const std::wstring& path) {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  std::wstring local = LocalFormOfPath(path, GetComputerNameW(name, &size) ? name : L"");
  wchar_t dnsName[256] = {};
  size = 256;
  if (!local.empty() && GetComputerNameExW(ComputerNameDnsHostname, dnsName, &size))
    local = LocalFormOfPath(local, dnsName);
  return Upper(local);
}

// WinINet's cache configuration record and the flag that asks for the content cache's path, as
// the system declares them (in a header that needs the security headers too).
struct TCachePathEntry {
  wchar_t CachePath[MAX_PATH];
  DWORD CacheSize;
};
struct TCacheConfigInfo {
  DWORD StructSize, Container, Quota, Reserved4;
  BOOL PerUser;
  DWORD SyncMode, NumCachePaths;
  TCachePathEntry Paths[1];
  DWORD NormalUsage, ExemptUsage;
};
const DWORD kCacheConfigContentPaths = 0x00000100;

// The player's folders that the shell names by a known-folder id (Windows Vista and later; looked
// up at run time, since older shells and some Wine versions lack the function).
const GUID kKnownUserFolders[] = {
    {0x374de290, 0x123f, 0x4565, {0x91, 0x64, 0x39, 0xc4, 0x92, 0x5e, 0x46, 0x7b}},  // Downloads
    {0xa52bba46, 0xe9e1, 0x435f, {0xb3, 0xd9, 0x28, 0xda, 0xa6, 0x48, 0xc0, 0xf6}},  // OneDrive
    {0x4c5c32ff, 0xbb9d, 0x43b0, {0xb5, 0xb4, 0x2d, 0x72, 0xe5, 0x4e, 0xaa, 0xa4}},  // Saved Games
    {0x56784854, 0xc6cb, 0x462b, {0x81, 0x69, 0x88, 0xe3, 0x50, 0xac, 0xb8, 0x82}},  // Contacts
    {0xbfb9d5e0, 0xc6a9, 0x404c, {0xb2, 0xb2, 0xae, 0x6d, 0xb6, 0xaf, 0x49, 0x68}},  // Links
    {0x7d1d3a04, 0xdebb, 0x4115, {0x95, 0xcf, 0x2f, 0x29, 0xda, 0x29, 0x20, 0xda}},  // Searches
    {0xdfdf76a2, 0xc82a, 0x4d63, {0x90, 0x6a, 0x56, 0x44, 0xac, 0x45, 0x73, 0x85}},  // Public
    // Public Downloads
    {0x3d644c9b, 0x1fb8, 0x4f30, {0x9b, 0x45, 0xf6, 0x70, 0x23, 0x5f, 0x79, 0xc0}},
};

// The player's folders as the shell and the environment spell them.
std::vector<std::wstring> SpelledUserFolders() {
  std::vector<std::wstring> folders;
  wchar_t path[MAX_PATH] = {};
  if (const TShellApi* shell = Shell32()) {
    for (int csidl : {CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL, CSIDL_MYPICTURES, CSIDL_MYMUSIC,
                      CSIDL_MYVIDEO, CSIDL_FAVORITES, CSIDL_COMMON_APPDATA,
                      CSIDL_COMMON_DESKTOPDIRECTORY, CSIDL_COMMON_DOCUMENTS,
                      CSIDL_COMMON_PICTURES, CSIDL_COMMON_MUSIC, CSIDL_COMMON_VIDEO})
      if (shell->SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK)
        folders.push_back(path);
  }
  using TGetKnownFolderPath = HRESULT(WINAPI*)(const GUID&, DWORD, HANDLE, PWSTR*);
  static const TGetKnownFolderPath getKnownFolderPath = [] {
    const HMODULE shell32 = LoadSystemDll(L"shell32.dll");
    return shell32 ? reinterpret_cast<TGetKnownFolderPath>(
                         reinterpret_cast<void*>(GetProcAddress(shell32, "SHGetKnownFolderPath")))
                   : nullptr;
  }();
  if (getKnownFolderPath) {
    for (const GUID& id : kKnownUserFolders) {
      PWSTR known = nullptr;
      // Not verified: a folder the shell names but that is not made yet is still the player's.
      if (SUCCEEDED(getKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &known)) && known)
        folders.push_back(known);
      CoTaskMemFree(known);
    }
  }
  // OneDrive tells where it syncs through the environment; the rest repeats the shell's answers
  // for a system whose shell does not give them.
  for (const wchar_t* name : {L"OneDrive", L"OneDriveConsumer", L"OneDriveCommercial",
                              L"PUBLIC", L"ProgramData", L"ALLUSERSPROFILE"}) {
    const DWORD n = GetEnvironmentVariableW(name, path, MAX_PATH);
    if (n > 0 && n < MAX_PATH) folders.push_back(path);
  }
  const DWORD n = GetEnvironmentVariableW(L"USERPROFILE", path, MAX_PATH);
  if (n > 0 && n < MAX_PATH) folders.push_back(std::wstring(path) + L"\\Downloads");
  return folders;
}

// Each spelling upper-cased, followed by its final path where the folder can be opened.
std::vector<std::wstring> WithFinalPaths(const std::vector<std::wstring>& spelled) {
  std::vector<std::wstring> folders;
  for (const std::wstring& folder : spelled) {
    folders.push_back(Upper(folder));
    TFileHandle opened(OpenForAttributes(folder, false));
    if (opened.valid()) {
      const std::wstring final = FinalPathOf(opened.get());
      if (!final.empty()) folders.push_back(Upper(final));
    }
  }
  return folders;
}

}  // namespace

std::wstring FinalPathOf(HANDLE handle) {
  std::wstring path(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; attempt++) {
    const DWORD n = GetFinalPathNameByHandleW(handle, &path[0], static_cast<DWORD>(path.size()),
                                              FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (n == 0) return std::wstring();
    if (n < path.size()) {
      path.resize(n);
      return StripFinalPathPrefix(path);
    }
    path.assign(n + 1, L'\0');
  }
  return std::wstring();
}

std::vector<std::wstring> ProtectedFolders() { return WithFinalPaths(SpelledProtectedFolders()); }

std::vector<std::wstring> UserFolders() { return WithFinalPaths(SpelledUserFolders()); }

std::vector<std::wstring> ReportedCacheFolders() {
  using TGetUrlCacheConfigInfoW = BOOL(WINAPI*)(TCacheConfigInfo*, DWORD*, DWORD);
  static const TGetUrlCacheConfigInfoW getConfig = [] {
    // Only where the rest of WinINet is there too (WinInet() loads it from the system folder).
    const HMODULE wininet = WinInet() ? LoadSystemDll(L"wininet.dll") : nullptr;
    return wininet ? reinterpret_cast<TGetUrlCacheConfigInfoW>(reinterpret_cast<void*>(
                         GetProcAddress(wininet, "GetUrlCacheConfigInfoW")))
                   : nullptr;
  }();
  if (!getConfig) return {};
  // The record ends in a list of paths whose length the caller cannot pass (the size argument is
  // reserved): room for several, though the content container has one.
  struct {
    TCacheConfigInfo info;
    TCachePathEntry more[8];
  } config = {};
  config.info.StructSize = sizeof(config.info);
  if (!getConfig(&config.info, nullptr, kCacheConfigContentPaths)) return {};
  wchar_t* path = config.info.Paths[0].CachePath;
  path[MAX_PATH - 1] = L'\0';
  if (!path[0]) return {};
  return WithFinalPaths({path});
}

TCacheFolderVerdict CheckCacheFolder(const std::wstring& folder, std::wstring& finalPath) {
  finalPath.clear();
  const std::wstring path = WithoutTrailingSeparator(folder);
  // The folder itself must be a plain folder: a junction, symbolic link or mount point leads
  // elsewhere. Asked three ways, since systems report links differently (a Unix link under Wine
  // shows as a reparse point in the folder's listing).
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return TCacheFolderVerdict::Missing;
  WIN32_FIND_DATAW entry = {};
  HANDLE find = FindFirstFileW(path.c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) FindClose(find);
  if ((attributes | entry.dwFileAttributes) & FILE_ATTRIBUTE_REPARSE_POINT ||
      !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return TCacheFolderVerdict::Refused;
  TFileHandle opened(OpenForAttributes(path, true));
  if (!opened.valid()) return TCacheFolderVerdict::Missing;
  TFileId id;
  DWORD openedAttributes = 0;
  const bool hasId = IdOf(opened.get(), id, openedAttributes);
  if (openedAttributes & FILE_ATTRIBUTE_REPARSE_POINT ||
      !(openedAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return TCacheFolderVerdict::Refused;
  // Where it really lies (short names expanded, shares back to this machine made local), judged
  // like a spelling: no root, no protected folder, nothing above one.
  const std::wstring final = FinalPathOf(opened.get());
  const std::wstring compared = final.empty() ? std::wstring() : ComparedForm(final);
  if (compared.empty() || !IsSafeCacheFolder(compared, ProtectedFolders()))
    return TCacheFolderVerdict::Refused;
  // And what it is: not the same folder as a protected one or one above it, however reached.
  if (hasId)
    for (const TFileId& protectedId : ProtectedIdentities())
      if (protectedId == id) return TCacheFolderVerdict::Refused;
  // Harmless to the system; but only the browser's own cache is emptied, never a folder of the
  // player's, whatever the registry says the cache is.
  // The player's folders are compared by their final paths too, so a folder named through a link
  // or a share is still known.
  if (!IsBrowserCacheFolder(compared, ReportedCacheFolders(), UserFolders()))
    return TCacheFolderVerdict::NotTheCache;
  finalPath = final;
  if (finalPath.back() != L'\\') finalPath += L'\\';
  return TCacheFolderVerdict::Safe;
}
