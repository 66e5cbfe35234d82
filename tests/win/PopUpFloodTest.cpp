// A game page that opens windows in a loop (window.open in a script), in the launcher's own game
// window: it gets tabs up to the bound, the rest are refused without a word, the process holds
// no more windows, GDI objects, handles or memory for them, and the window still answers.
#include <gtest/gtest.h>

#include "browser/stdBrowser.h"
#include "platform/ScopedWin.h"
#include "tests/win/GameWindowTestSupport.h"
#include "tests/win/TestSupport.h"
#include "tools/common/ProcessFigures.h"

#include <atomic>
#include <thread>

using namespace gamewindow;
using process_figures::ReadProcessFigures;
using process_figures::TProcessFigures;

namespace {

// True when `window` answers a message sent from another thread within `ms`, while this thread
// runs its message loop as the launcher's does.
bool AnswersFromAnotherThread(HWND window, DWORD ms) {
  std::atomic<int> answered{-1};
  std::thread asker([&] {
    DWORD_PTR result = 0;
    answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, ms, &result) ? 1 : 0;
  });
  const DWORD start = GetTickCount();
  while (answered < 0 && GetTickCount() - start < ms + 2000) Pump(10);
  asker.join();
  return answered == 1;
}

std::string Figures(const TProcessFigures& f) {
  return "private " + std::to_string(f.PrivateMB) + " MB, GDI " + std::to_string(f.GdiObjects) +
         ", USER " + std::to_string(f.UserObjects) + ", handles " + std::to_string(f.Handles);
}

}  // namespace

TEST_F(GameWindowTest, APageOpeningFiveThousandPopUpsGetsTabsUpToTheBoundAndTheWindowAnswers) {
  TstdBrowser& tabs = *FFrmBrowser->TabSet;
  ASSERT_EQ(AddTab(L"http://game.example/1", L"账号一"), 0);
  TQuestionAnswerer questions(IDOK);  // there must be none: refusals are silent
  const int kPopUps = 5000;
  const int kBeforeMeasuring = 100;  // the bound is reached well before this
  int handedBack = 0, refused = 0;
  // The game page and the newest pop-up take turns: a pop-up's own script opens windows too.
  auto openPopUp = [&](int i) {
    const int opener = i % 2 == 0 ? 0 : tabs.GetActiveIndex();
    bool cancel = false;
    ComPtr<IDispatch> page = Engine(opener)->RaiseNewWindow2(&cancel);
    if (page) ++handedBack;
    if (cancel) ++refused;
  };
  for (int i = 0; i < kBeforeMeasuring; ++i) openPopUp(i);
  Pump(20);
  ASSERT_EQ(tabs.GetCount(), TstdBrowser::kPopUpTabLimit);
  const TProcessFigures atBound = ReadProcessFigures();

  const DWORD start = GetTickCount();
  for (int i = kBeforeMeasuring; i < kPopUps; ++i) openPopUp(i);
  const DWORD floodMs = GetTickCount() - start;
  Pump(20);
  const TProcessFigures after = ReadProcessFigures();
  SCOPED_TRACE("at the bound: " + Figures(atBound) + "; after: " + Figures(after) + "; " +
               std::to_string(kPopUps - kBeforeMeasuring) + " pop-ups in " +
               std::to_string(floodMs) + " ms");

  EXPECT_EQ(tabs.GetCount(), TstdBrowser::kPopUpTabLimit);
  EXPECT_EQ(handedBack, TstdBrowser::kPopUpTabLimit - 1);
  EXPECT_EQ(refused, kPopUps - handedBack);
  // A refused pop-up costs no window, picture, handle or memory.
  EXPECT_LE(after.UserObjects, atBound.UserObjects + 2);
  EXPECT_LE(after.GdiObjects, atBound.GdiObjects + 4);
  EXPECT_LE(after.Handles, atBound.Handles + 8);
  EXPECT_LE(after.PrivateMB, atBound.PrivateMB + 4.0);
  // Nor time: the script's loop never holds the window up (each refusal is a few checks).
  EXPECT_LT(floodMs, 5000u);
  EXPECT_TRUE(questions.Questions().empty());
  EXPECT_TRUE(AnswersFromAnotherThread(hwnd(), 5000));

  // The account's game is where it was, still the account's; the pop-ups close as pop-ups do.
  EXPECT_EQ(tabs.GetPage(0)->Title, L"账号一");
  EXPECT_TRUE(tabs.GetPage(0)->LockCaption);
  while (tabs.GetCount() > 1) tabs.CloseTab(tabs.GetCount() - 1);
  EXPECT_TRUE(questions.Questions().empty());
  EXPECT_TRUE(FFrmBrowser->Visible());
}
