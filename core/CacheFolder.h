// Which folders the cache cleaner may empty. Pure: the caller passes the folder already expanded
// and normalised (GetFullPathNameW, or the final path of the opened folder) and the system's own
// folders that must never be emptied.
//
// The cleaner deletes every file below the folder it is given, so a registry value that names a
// drive root, a relative path or a system folder (or a folder above one) must never reach it. The
// spelling alone does not tell where a folder lies (short names, links, shares back to this
// machine): the caller judges the final path of the opened folder too (platform/CacheFolderCheck).
//
// Being harmless to empty is not enough: the cleaner empties only a folder that is the browser's
// cache (IsBrowserCacheFolder). A registry value pointing at the player's pictures, downloads or
// documents names no system folder, yet emptying it would destroy the player's own files.
#pragma once

#include <string>
#include <vector>

// True when `folder` is an absolute path ("X:\..." or "\\server\share\..."), is not a drive or
// share root, holds no "." or ".." step, is not a device path ("\\?\", "\\.\"), and is neither
// one of `protectedFolders` nor a folder above one of them. Letter case is ignored for ASCII
// letters (callers fold other letters themselves); `\` and `/` both separate; a trailing
// separator does not matter.
bool IsSafeCacheFolder(const std::wstring& folder,
                       const std::vector<std::wstring>& protectedFolders);

// True when the file pass may empty `folder` (a final path in its ordinary form, as for
// IsSafeCacheFolder): it is no root and holds no "." or ".." step; it is the browser's cache, its
// last step being a name the system gives that folder ("Temporary Internet Files", "INetCache")
// or the folder being one of `reportedCaches` (where WinINet says it keeps its content); and it is
// none of `userFolders` (the player's own folders: Pictures, Downloads, Documents, ...), lies in
// none of them and holds none of them. Same letter-case and separator rules as IsSafeCacheFolder.
bool IsBrowserCacheFolder(const std::wstring& folder,
                          const std::vector<std::wstring>& reportedCaches,
                          const std::vector<std::wstring>& userFolders);

// True for "X:\..." and "\\server\share..." (not for "\\?\" or "\\.\" device paths): a path that
// names the same place whatever the current drive and folder are.
bool IsFullyQualifiedPath(const std::wstring& path);

// A path as GetFinalPathNameByHandleW gives it ("\\?\C:\x", "\\?\UNC\srv\share\x") in its
// ordinary form ("C:\x", "\\srv\share\x"). Other forms (a volume path "\\?\Volume{...}\x") come
// back unchanged; IsSafeCacheFolder refuses them.
std::wstring StripFinalPathPrefix(const std::wstring& path);

// A UNC path back to this machine (server "localhost", "127.x.x.x", "::1" in its forms, or
// `computerName`) as the local path it names, its steps in lower case: "\\localhost\C$\X" is
// "C:\x\". Where another share of this machine leads cannot be told from its name: empty
// (refused). Other paths come back unchanged.
std::wstring LocalFormOfPath(const std::wstring& path, const std::wstring& computerName);
