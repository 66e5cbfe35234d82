// Shared by the game-window tests: the launcher's six windows made in this process (scripted
// pages), a fixture that puts them back into a known state for every test, and a helper thread
// that reads and answers the program's message boxes.
#pragma once

#include <gtest/gtest.h>

#include "forms/FrmAddAccount.h"
#include "forms/FrmBrowser.h"
#include "forms/FrmDeleteCache.h"
#include "forms/FrmFullScreen.h"
#include "forms/FrmLogin.h"
#include "forms/FrmMain.h"
#include "platform/Monitors.h"
#include "platform/ScriptedWebEngine.h"
#include "TestSupport.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace gamewindow {

// Makes the six launcher windows (once per process) as the launcher does, in its order.
void EnsureLauncherForms();
// Points the application events at the shared game window again (after another one was made).
void RestoreApplicationEvents();
// Handles this thread's messages for `ms` milliseconds.
void Pump(DWORD ms);
// Messages posted to `hwnd` and still waiting, taken from the queue.
using testsupport::TakePosted;  // tests/win/TestSupport.h
// Sends a button press and release at a client point of the game window (the container routes
// them to the element under the point).
void ClickAt(HWND hwnd, int x, int y);
// The game window's element of that name (not owned), or null.
TstdUIBase* Element(const wchar_t* name);

// Two monitors side by side for the monitor seam (platform/Monitors.h): the primary 1280 x 800
// at (0, 0) with a 40-pixel taskbar at the bottom, and right of it a 1480 x 800 one with a
// 20-pixel bar at the bottom, at `secondDpi`. The second lies beyond the test display: windows
// can be placed there, the cursor cannot go there.
constexpr TRect kPrimaryBounds{0, 0, 1280, 800}, kPrimaryWork{0, 0, 1280, 760};
constexpr TRect kSecondBounds{1280, 0, 2760, 800}, kSecondWork{1280, 0, 2760, 780};
std::vector<TMonitorInfo> TwoMonitors(uint32_t secondDpi = 96);

// Answers the next message boxes captioned "系统提示" of this process from a helper thread:
// records each box's text and owner, then presses `answer` (IDOK or IDCANCEL).
class TQuestionAnswerer {
 public:
  explicit TQuestionAnswerer(int answer);
  ~TQuestionAnswerer();
  TQuestionAnswerer(const TQuestionAnswerer&) = delete;
  TQuestionAnswerer& operator=(const TQuestionAnswerer&) = delete;

  struct TQuestion {
    std::wstring text;
    HWND owner;
    bool information;  // the information icon shows
  };
  // The boxes answered so far (read after the code that showed them has returned).
  std::vector<TQuestion> Questions() const;

 private:
  void Run();
  int answer_;
  std::atomic<bool> stop_{false};
  mutable CRITICAL_SECTION lock_;
  std::vector<TQuestion> questions_;
  std::thread thread_;
};

// The launcher's windows in a known state: the game window visible and maximised with no tabs,
// not in full screen, no notification icon; new pages use scripted engines.
class GameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Adds a tab for `address` (activated), optionally as a logged-in account with that caption.
  int AddTab(const std::wstring& address, const std::wstring& accountCaption = L"");
  TScriptedWebEngine* Engine(int index) const;
  HWND hwnd() const { return FFrmBrowser->Handle(); }
  // Puts the window into the normal state at these bounds.
  void MakeNormal(int left, int top, int width, int height);

  std::unique_ptr<ScopedScriptedWebEngines> engines;
};

}  // namespace gamewindow
