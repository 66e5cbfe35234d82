// A fake desktop shell (tests/helpers/FakeDesktop.cpp) run by a test: "Progman" -> view -> list
// view in a helper process, with the items the test names, changed through text commands.
// The helper ends with the object (and by itself after a minute).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/Geometry.h"

namespace testsupport {

// The helper of the system's own pointer size, as the real shell is: 64-bit on 64-bit Windows
// (whatever this build's size), 32-bit on 32-bit Windows. Empty when it was not built.
const char* NativeShellFakeDesktopExe();

class TFakeDesktop {
 public:
  // Starts the helper at `unixPath` with these items; `reportCaption` names the item whose
  // rectangle and caption width the helper reports (Expected). False with the reason in Failure()
  // when it cannot run or does not come up; CannotRun() tells "this system cannot run it" apart.
  bool Start(const std::vector<std::wstring>& items, const wchar_t* reportCaption,
             const char* unixPath = NativeShellFakeDesktopExe());
  const std::string& Failure() const { return failure_; }
  bool CannotRun() const { return cannotRun_; }

  // Sends one command (see the helper's header); true when the helper understood it.
  bool Command(const std::wstring& command);

  HWND Progman() const { return progman_; }
  HWND List() const { return list_; }
  DWORD ProcessId() const { return process_.Id(); }
  // What the helper's list itself reported at start for the report caption.
  const TRect& ExpectedRect() const { return expectedRect_; }
  int ExpectedWidth() const { return expectedWidth_; }
  // A list rectangle in screen coordinates.
  TRect ToScreen(const TRect& listRect) const;

  void End() { process_.End(); }

 private:
  TChildProcess process_;
  HWND progman_ = nullptr;
  HWND list_ = nullptr;
  TRect expectedRect_;
  int expectedWidth_ = 0;
  std::string failure_;
  bool cannotRun_ = false;
};

}  // namespace testsupport
