// Judging the browser cache folder by where it really lies, not by how it is spelled.
//
// The cache cleaner deletes every file below the folder, and a spelling can lead anywhere: an 8.3
// short name, a folder that is itself a junction, symbolic link or mount point, a share back to
// this machine ("\\localhost\C$\..."). So the folder is opened, refused when it is itself a
// reparse point, and its final path (as the system resolved it) and its identity (volume and file
// number) are compared with every protected folder and the folders above them.
//
// Then it must be the browser's cache: its final path carries the name the system gives that
// folder or is where WinINet keeps its content, and is none of the player's own folders (Pictures,
// Downloads, Documents, OneDrive, ProgramData, ...), nor in one, nor above one, as they are spelled
// and by their final paths. Anything else is left to the cleaner's cache-entry pass, which deletes
// only what WinINet lists.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A file or folder handle from CreateFileW, closed with CloseHandle.
class TFileHandle {
 public:
  explicit TFileHandle(HANDLE handle) : handle_(handle) {}
  ~TFileHandle() {
    if (valid()) CloseHandle(handle_);
  }
  TFileHandle(const TFileHandle&) = delete;
  TFileHandle& operator=(const TFileHandle&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }
  // Closes the handle held and takes `handle` instead.
  void reset(HANDLE handle = INVALID_HANDLE_VALUE) {
    if (valid()) CloseHandle(handle_);
    handle_ = handle;
  }

 private:
  HANDLE handle_;  // owned
};

// The path of an open file or folder as the system resolved it, in its ordinary form ("C:\x",
// "\\server\share\x"; a volume path stays "\\?\Volume{...}\x"); empty when it cannot be had.
std::wstring FinalPathOf(HANDLE handle);

// The folders the cache cleaner must never empty (nor one above them), upper-cased: the user's
// profile, Desktop, Documents, Roaming and Local AppData, Windows and its system folder, both
// Program Files folders and this program's own folder; each as spelled and as its final path.
std::vector<std::wstring> ProtectedFolders();

// The player's own folders, upper-cased, each as spelled and as its final path: the cleaner never
// empties one, a folder in one or a folder above one. Desktop, Documents, Pictures, Music, Videos,
// Favorites, Downloads, Saved Games, Contacts, Links, Searches, OneDrive, the shared (Public)
// folders and ProgramData, from the shell where it knows them and from the environment.
std::vector<std::wstring> UserFolders();

// Where WinINet says it keeps its content cache, upper-cased, as spelled and as its final path;
// empty when it does not say (no WinINet, or a system without GetUrlCacheConfigInfoW).
std::vector<std::wstring> ReportedCacheFolders();

enum class TCacheFolderVerdict {
  Missing,      // there is no such folder (it cannot be opened): nothing to clean there
  Refused,      // itself a reparse point, not a folder, or a protected folder or one above it
  NotTheCache,  // harmless to the system, but not the browser's cache (or the player's own)
  Safe,         // the browser's cache: the file pass may empty it
};

// Opens `folder` (a full path, as GetInternetCacheDir gives it) and judges it. For Safe,
// finalPath is its final path with a trailing `\`: the cleaner works below that path only.
TCacheFolderVerdict CheckCacheFolder(const std::wstring& folder, std::wstring& finalPath);
