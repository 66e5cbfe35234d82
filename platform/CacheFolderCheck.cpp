#include "platform/CacheFolderCheck.h"

#include <shlobj.h>

#include "core/CacheFolder.h"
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
  std::wstring module(MAX_PATH, L'\0');
  DWORD n = 0;
  while ((n = GetModuleFileNameW(nullptr, &module[0], static_cast<DWORD>(module.size()))) ==
             module.size() &&
         module.size() < 32768)
    module.resize(module.size() * 2);
  if (n > 0 && n < module.size()) {
    module.resize(n);
    const size_t slash = module.find_last_of(L"\\/");
    if (slash != std::wstring::npos) folders.push_back(module.substr(0, slash));
  }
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

std::vector<std::wstring> ProtectedFolders() {
  std::vector<std::wstring> folders;
  for (const std::wstring& spelled : SpelledProtectedFolders()) {
    folders.push_back(Upper(spelled));
    TFileHandle folder(OpenForAttributes(spelled, false));
    if (folder.valid()) {
      const std::wstring final = FinalPathOf(folder.get());
      if (!final.empty()) folders.push_back(Upper(final));
    }
  }
  return folders;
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
  finalPath = final;
  if (finalPath.back() != L'\\') finalPath += L'\\';
  return TCacheFolderVerdict::Safe;
}
