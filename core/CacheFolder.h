// Which folders the cache cleaner may empty. Pure: the caller passes the folder already expanded
// and normalised (GetFullPathNameW) and the system's own folders that must never be emptied.
//
// The cleaner deletes every file below the folder it is given, so a registry value that names a
// drive root, a relative path or a system folder (or a folder above one) must never reach it.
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

// True for "X:\..." and "\\server\share..." (not for "\\?\" or "\\.\" device paths): a path that
// names the same place whatever the current drive and folder are.
bool IsFullyQualifiedPath(const std::wstring& path);
