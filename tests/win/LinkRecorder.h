// Records the links the shell opens, so tests can see them from outside.
//
// Under Wine, links go to winebrowser, which starts the programs named in the registry value
// HKCU\Software\Wine\WineBrowser "Browsers"; while a TLinkRecorder lives, that value names a
// script of the test build that appends each address to a file. The old value is restored at
// destruction.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class TLinkRecorder {
 public:
  TLinkRecorder();
  ~TLinkRecorder();
  bool Ready() const { return ready_; }
  // The addresses recorded so far, waiting up to `ms` for at least `count` of them.
  std::vector<std::string> Links(size_t count, DWORD ms) const;

 private:
  bool ready_ = false;
  bool hadValue_ = false;
  std::wstring oldValue_;
  std::wstring file_;
};
