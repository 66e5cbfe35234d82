/*
 * Swaps a registry value for the object's lifetime and polls a text file for results. The
 * constructor saves the old value before overwriting it, and ready_ becomes true only if the write
 * succeeds. The destructor relies on that flag, so a failed setup restores nothing.
 */
#include "LinkRecorder.h"

#include "TestSupport.h"

using namespace testsupport;

namespace {
const wchar_t kKey[] = L"Software\\Wine\\WineBrowser";
}

TLinkRecorder::TLinkRecorder() {
  if (!RunningUnderWine()) return;
  const std::string dir = TEST_CURRENT_BINARY_DIR;
  file_ = HostPath(dir + "/recorded-links.txt");
  // Links left by an earlier recorder would otherwise count in Links().
  DeleteFileW(file_.c_str());
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS)
    return;
  wchar_t old[1024] = {};
  // Holding back one wchar_t keeps a zero at the end, as registry strings may be stored
  // unterminated.
  DWORD size = sizeof(old) - sizeof(wchar_t);
  hadValue_ = RegQueryValueExW(key, L"Browsers", nullptr, nullptr, reinterpret_cast<BYTE*>(old),
                               &size) == ERROR_SUCCESS;
  oldValue_ = old;
  const std::wstring script = Widen(dir + "/link-recorder.sh");
  ready_ = RegSetValueExW(key, L"Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(script.c_str()),
                          static_cast<DWORD>((script.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
  RegCloseKey(key);
}

TLinkRecorder::~TLinkRecorder() {
  if (!ready_) return;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_WRITE, &key) != ERROR_SUCCESS) return;
  if (hadValue_)
    RegSetValueExW(key, L"Browsers", 0, REG_SZ, reinterpret_cast<const BYTE*>(oldValue_.c_str()),
                   static_cast<DWORD>((oldValue_.size() + 1) * sizeof(wchar_t)));
  else
    RegDeleteValueW(key, L"Browsers");
  RegCloseKey(key);
}

std::vector<std::string> TLinkRecorder::Links(size_t count, DWORD ms) const {
  TStopwatch watch;
  std::vector<std::string> links;
  for (;;) {
    links.clear();
    const std::string text = ReadFileBytes(file_);
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      // Blank lines are skipped: "a\n\nb" gives two links.
      if (end > start) links.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    // The file is read before the clock is checked, so a timeout returns whatever was found,
    // possibly fewer than count.
    if (links.size() >= count || watch.Ms() > ms) return links;
    PumpFor(50);
  }
}
