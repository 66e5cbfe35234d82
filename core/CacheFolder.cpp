#include "core/CacheFolder.h"

#include <algorithm>

#include "core/Params.h"

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Non-empty steps of `text` between separators, ASCII letters lower-cased.
void AppendSteps(const std::wstring& text, size_t from, std::vector<std::wstring>& steps) {
  std::wstring step;
  for (size_t i = from; i <= text.size(); i++) {
    if (i == text.size() || IsSeparator(text[i])) {
      if (!step.empty()) steps.push_back(AsciiLower(step));
      step.clear();
    } else {
      step += text[i];
    }
  }
}

// A fully qualified path as its root ("C:" or "\\SERVER\SHARE") followed by its steps; empty
// when the path is relative, rooted on the current drive, or a device path.
std::vector<std::wstring> ParsePath(const std::wstring& path) {
  std::vector<std::wstring> parts;
  if (path.size() >= 3 && path[1] == L':' && IsSeparator(path[2]) &&
      ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'))) {
    parts.push_back(AsciiLower(path.substr(0, 2)));
    AppendSteps(path, 3, parts);
    return parts;
  }
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    std::vector<std::wstring> unc;
    AppendSteps(path, 2, unc);
    // "\\?\" and "\\.\" name devices or skip all path checks: never a cache folder.
    if (unc.size() < 2 || unc[0] == L"?" || unc[0] == L"." ||
        (path.size() > 2 && IsSeparator(path[2])))
      return {};
    parts.push_back(L"\\\\" + unc[0] + L"\\" + unc[1]);
    parts.insert(parts.end(), unc.begin() + 2, unc.end());
  }
  return parts;
}

}  // namespace

bool IsSafeCacheFolder(const std::wstring& folder,
                       const std::vector<std::wstring>& protectedFolders) {
  const std::vector<std::wstring> parts = ParsePath(folder);
  if (parts.size() < 2) return false;  // relative, or a drive or share root
  for (size_t i = 1; i < parts.size(); i++)
    if (parts[i] == L"." || parts[i] == L"..") return false;
  for (const std::wstring& guarded : protectedFolders) {
    const std::vector<std::wstring> other = ParsePath(guarded);
    if (other.empty()) continue;  // not a usable folder: nothing to guard
    // The folder is the guarded one, or above it, when its parts begin the guarded path.
    if (parts.size() <= other.size() && std::equal(parts.begin(), parts.end(), other.begin()))
      return false;
  }
  return true;
}

namespace {

// True when one of the two parsed paths begins the other: the same folder, or one inside the other.
bool NestedOrSame(const std::vector<std::wstring>& a, const std::vector<std::wstring>& b) {
  const size_t n = std::min(a.size(), b.size());
  return std::equal(a.begin(), a.begin() + n, b.begin());
}

}  // namespace

bool IsBrowserCacheFolder(const std::wstring& folder,
                          const std::vector<std::wstring>& reportedCaches,
                          const std::vector<std::wstring>& userFolders) {
  const std::vector<std::wstring> parts = ParsePath(folder);
  if (parts.size() < 2) return false;  // relative, or a drive or share root
  for (size_t i = 1; i < parts.size(); i++)
    if (parts[i] == L"." || parts[i] == L"..") return false;
  // The names the system gives the folder (Windows 7 and before; Windows 8 and later).
  bool isCache = parts.back() == L"temporary internet files" || parts.back() == L"inetcache";
  for (size_t i = 0; !isCache && i < reportedCaches.size(); i++)
    isCache = ParsePath(reportedCaches[i]) == parts;
  if (!isCache) return false;
  // The player's own folders, whatever the cache is called: never in one, never holding one.
  for (const std::wstring& user : userFolders) {
    const std::vector<std::wstring> other = ParsePath(user);
    if (!other.empty() && NestedOrSame(parts, other)) return false;
  }
  return true;
}

bool IsFullyQualifiedPath(const std::wstring& path) { return !ParsePath(path).empty(); }

std::wstring StripFinalPathPrefix(const std::wstring& path) {
  const std::wstring unc = L"\\\\?\\UNC\\";
  if (path.size() > unc.size() && AsciiLower(path.substr(0, unc.size())) == AsciiLower(unc))
    return L"\\\\" + path.substr(unc.size());
  // "\\?\C:\..." (a drive letter and a colon right after the prefix).
  if (path.size() >= 6 && path.compare(0, 4, L"\\\\?\\") == 0 && path[5] == L':' &&
      ((path[4] >= L'A' && path[4] <= L'Z') || (path[4] >= L'a' && path[4] <= L'z')))
    return path.substr(4);
  return path;
}

namespace {

bool IsLocalServer(const std::wstring& server, const std::wstring& computerName) {
  const std::wstring name = AsciiLower(server);
  if (name.empty()) return false;
  if (name == L"localhost" || name.compare(0, 4, L"127.") == 0) return true;
  if (name == L"::1" || name == L"[::1]" || name == L"0:0:0:0:0:0:0:1" ||
      name == L"0--1.ipv6-literal.net")
    return true;
  return !computerName.empty() && name == AsciiLower(computerName);
}

}  // namespace

std::wstring LocalFormOfPath(const std::wstring& path, const std::wstring& computerName) {
  const std::vector<std::wstring> parts = ParsePath(path);
  if (parts.empty() || parts[0].compare(0, 2, L"\\\\") != 0) return path;  // not a share
  const size_t slash = parts[0].find(L'\\', 2);
  const std::wstring server = parts[0].substr(2, slash - 2);
  const std::wstring share = parts[0].substr(slash + 1);
  if (!IsLocalServer(server, computerName)) return path;
  // An administrative drive share, "C$": the drive itself.
  if (share.size() != 2 || share[1] != L'$' || share[0] < L'a' || share[0] > L'z')
    return std::wstring();
  std::wstring local(1, static_cast<wchar_t>(share[0] - L'a' + L'A'));
  local += L":\\";
  for (size_t i = 1; i < parts.size(); i++) local += parts[i] + L"\\";
  return local;
}
