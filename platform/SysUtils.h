// System helpers of the launcher: the browser's URL cache (site icons), one HTTP GET, the shell's
// "open", a wait that keeps windows responsive, and finding the launcher's own shortcut icon in the
// desktop's icon list (which lives in the shell's process). None keeps state between calls.
//
// Threads: all may be called from any thread, except WaitWithMessages (user-interface thread
// only: it dispatches that thread's messages). HttpGetText and DownloadToCache block.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "core/Geometry.h"

// The local file of the URL-cache entry for `address`: 0 and localFile set, or the system error
// code with localFile untouched. Only what is already cached counts.
DWORD GetCacheFileName(const std::wstring& address, std::wstring& localFile);

// Downloads an http/https `address` into the URL cache (blocking, at most timeoutMs in all and
// maxBytes of body; a longer or larger download fails). 0 (S_OK) and localFile set to the cache
// file, or the failure status with localFile empty.
constexpr DWORD kDownloadToCacheTimeoutMs = 30000;
constexpr size_t kDownloadToCacheMaxBytes = 1 << 20;
HRESULT DownloadToCache(const std::wstring& address, std::wstring& localFile,
                        DWORD timeoutMs = kDownloadToCacheTimeoutMs,
                        size_t maxBytes = kDownloadToCacheMaxBytes);

// The cached site icon of a page: tries "<scheme+host>/favicon.ico", then
// "http://www.<domain>/favicon.ico" and "http://<domain>/favicon.ico" (domain: the host after its
// first `.`). Both outputs are empty when none is cached. Downloads nothing.
void FindCachedFavicon(const std::wstring& pageAddress, std::wstring& iconAddress,
                       std::wstring& localFile);

// The body of an HTTP GET as text (redirects followed, User-Agent "Mozilla/5.0", decoded by the
// declared charset). Throws EHttpError (platform/HttpClient.h) on a connection failure, an address
// that is not http/https, an HTTP error status or none, a body above 1 MiB, or when the whole
// request takes longer than 30 s.
std::wstring HttpGetText(const std::wstring& address);

// Shell "open" of an address, document or program, shown normally (SW_SHOWNORMAL); true when the
// shell accepted. The shell has finished with the start when this returns (SEE_MASK_NOASYNC), so
// a thread may end right after.
bool RunProgram(const std::wstring& target);

// The full path of the running executable (longer than MAX_PATH too); empty when the system
// does not give it.
std::wstring OwnExecutablePath();

// Starts another copy of this program through the shell ("open", with the show command `show`)
// with `parameters` as its command line; true when the shell accepted. Used for a second account
// and the desktop icon. Like RunProgram, done with the start when it returns.
bool RunOwnExecutable(const std::wstring& parameters, int show = SW_SHOW);
// The same with `owner` (not owned; may be null) as the window the shell may show messages over.
bool RunOwnExecutableFrom(HWND owner, const std::wstring& parameters, int show = SW_SHOW);

// Test seam: the call that hands RunProgram's and RunOwnExecutable's starts to the shell
// (ShellExecuteExW; null restores it). Set it only while no start runs.
using TShellExecuteEx = BOOL(WINAPI*)(SHELLEXECUTEINFOW*);
void SetShellExecuteForTest(TShellExecuteEx call);

// Sleeps `total` milliseconds in steps of `step`, handling the thread's waiting messages after
// every step and once more at the end.
void WaitWithMessages(int total, int step);

// True on 64-bit Windows for a 32-bit process under WOW64 (false for a native process, whatever
// its size: see DesktopListLayout).
bool IsWindows64();

// The desktop's icon list: "Progman" window -> its first child -> that child's first child.
HWND GetDesktopListView();

// The record layout of the list's process: the list view's item records are written into the
// shell's memory and must have the shell's pointer size.
enum class TListViewLayout { Win32, Win64 };

// The layout to use for the desktop shell on this system: 64-bit on 64-bit Windows (IsWindows64
// for a 32-bit build; always for a 64-bit build, which only runs there).
TListViewLayout DesktopListLayout();

// Looks for the item captioned exactly `caption` (letter case included) in a list-view window of
// another process. On success: itemRect is its whole rectangle (icon and label, client
// coordinates of the list) and captionWidth the caption's width in the list's font.
bool FindDesktopIcon(TListViewLayout layout, HWND listWindow, const std::wstring& caption,
                     TRect& itemRect, int& captionWidth);

// The browser cache folder from the user's shell folders ("Cache"), environment references
// expanded, as a full path with a trailing `\`. Empty when it cannot be read, and for a folder the
// cache cleaner must not empty (see platform/CacheFolderCheck.h): relative, a drive or share root,
// a protected folder (the user's profile, Desktop, Documents, both AppData roots, Windows, Program
// Files, this program's folder) or a folder above one, by its spelling or by where it really
// leads, or a folder that is itself a junction, symbolic link or mount point. A folder given here
// is emptied only if it is also the browser's own cache and none of the player's folders
// (CheckCacheFolder); any other gets the cleaner's cache-entry pass.
std::wstring GetInternetCacheDir();
