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

bool IsFullyQualifiedPath(const std::wstring& path) { return !ParsePath(path).empty(); }
