// The form and timer layer against real windows and real WM_TIMER messages.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Timer.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Pumps messages for about `ms` milliseconds.
void PumpFor(DWORD ms) {
  DWORD start = GetTickCount();
  while (GetTickCount() - start < ms) {
    Application.ProcessMessages();
    Sleep(5);
  }
}

class TProbeForm : public TForm {
 public:
  TProbeForm() : TForm(L"TProbeForm") {}
  int created = 0;
  bool refuseClose = false;
  int closes = 0;
  int firstShows = 0;
  bool hiddenAtFirstShow = false;

 protected:
  void FormCreate() override { created++; }
  // Counts the first-show runs and whether the window was still hidden then.
  void FormFirstShow() override {
    firstShows++;
    hiddenAtFirstShow = !IsWindowVisible(Handle());
  }
  void FormCloseQuery(bool& canClose) override { canClose = !refuseClose; }
  void FormClose(TCloseAction&) override { closes++; }
};

// Records the mouse events the form layer hands on, as "down 0 5,-3".
class TMouseProbeForm : public TForm {
 public:
  TMouseProbeForm() : TForm(L"TMouseProbeForm") {}
  std::vector<std::string> events;

 protected:
  void FormMouseDown(TMouseButton b, int x, int y) override { Note("down", b, x, y); }
  void FormMouseUp(TMouseButton b, int x, int y) override { Note("up", b, x, y); }
  void FormMouseMove(int x, int y) override { Note("move", -1, x, y); }

 private:
  void Note(const char* what, int button, int x, int y) {
    events.push_back(std::string(what) + " " + std::to_string(button) + " " + std::to_string(x) +
                     "," + std::to_string(y));
  }
};

}  // namespace

TEST(Form, WindowClassIsTheFormClassAndCreateRunsOnce) {
  TProbeForm form;
  form.Create();
  form.Create();
  ASSERT_NE(form.Handle(), nullptr);
  EXPECT_EQ(form.created, 1);
  wchar_t cls[64] = {};
  GetClassNameW(form.Handle(), cls, 64);
  EXPECT_STREQ(cls, L"TProbeForm");
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(FindWindowW(L"TProbeForm", nullptr), form.Handle());
}

TEST(Form, FirstShowRunsOnceBeforeTheWindowShowsWhoeverShowsIt) {
  enum class TWay { Show, ShowNoActivate, PlainShowWindow, Maximised };
  for (TWay way : {TWay::Show, TWay::ShowNoActivate, TWay::PlainShowWindow, TWay::Maximised}) {
    TProbeForm form;
    form.Create();
    EXPECT_EQ(form.firstShows, 0);
    if (way == TWay::Maximised) form.SetWindowState(TWindowState::wsMaximized);
    switch (way) {
      case TWay::Show: form.Show(); break;
      case TWay::ShowNoActivate: form.ShowNoActivate(); break;
      case TWay::PlainShowWindow: ShowWindow(form.Handle(), SW_SHOWNOACTIVATE); break;
      case TWay::Maximised: form.Show(); break;
    }
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.firstShows, 1) << static_cast<int>(way);
    EXPECT_TRUE(form.hiddenAtFirstShow) << static_cast<int>(way);
    form.Hide();
    form.Show();
    ShowWindow(form.Handle(), SW_SHOW);
    EXPECT_EQ(form.firstShows, 1) << static_cast<int>(way);
  }
}

TEST(Form, CloseOfASecondaryFormHidesItAndCloseQueryCanRefuse) {
  TProbeForm form;
  form.Create();
  form.Show();
  ASSERT_TRUE(form.Visible());
  form.refuseClose = true;
  form.Close();
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.closes, 0);
  form.refuseClose = false;
  form.Close();
  EXPECT_FALSE(form.Visible());
  EXPECT_EQ(form.closes, 1);
  EXPECT_TRUE(IsWindow(form.Handle()));
}

TEST(Form, MouseMessagesReachTheHandlersWithButtonAndSignedClientPoint) {
  TMouseProbeForm form;
  form.Create();
  const HWND h = form.Handle();
  // (x, y) packed as the system does: 16-bit signed each (a point left of or above the client
  // area, while the mouse is captured, is negative).
  auto at = [](int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); };
  const struct {
    UINT msg;
    const char* event;
  } cases[] = {
      {WM_LBUTTONDOWN, "down 0 5,-3"},  {WM_RBUTTONDOWN, "down 1 5,-3"},
      {WM_MBUTTONDOWN, "down 2 5,-3"},  {WM_LBUTTONUP, "up 0 5,-3"},
      {WM_RBUTTONUP, "up 1 5,-3"},      {WM_MBUTTONUP, "up 2 5,-3"},
      {WM_MOUSEMOVE, "move -1 5,-3"},
      // The second press of a double click is a press unless the form says otherwise.
      {WM_LBUTTONDBLCLK, "down 0 5,-3"}, {WM_RBUTTONDBLCLK, "down 1 5,-3"},
      {WM_MBUTTONDBLCLK, "down 2 5,-3"},
  };
  for (const auto& c : cases) {
    form.events.clear();
    EXPECT_EQ(SendMessageW(h, c.msg, 0, at(5, -3)), 0);
    EXPECT_EQ(form.events, std::vector<std::string>{c.event}) << std::hex << c.msg;
  }
}

TEST(Timer, TicksWhileEnabledAndNeverAfterDestruction) {
  int ticks = 0;
  auto timer = std::make_unique<TTimer>();
  timer->SetInterval(10);
  timer->OnTimer = [&] { ticks++; };
  EXPECT_FALSE(timer->Enabled());
  PumpFor(60);
  EXPECT_EQ(ticks, 0);
  timer->SetEnabled(true);
  PumpFor(150);
  EXPECT_GT(ticks, 2);
  // A tick may already be queued: destroying the timer must drop it.
  Sleep(30);
  timer.reset();
  int before = ticks;
  PumpFor(60);
  EXPECT_EQ(ticks, before);
}

namespace {
// An object that owns its timer, as a form does.
struct TTimerOwner {
  TTimer timer;
};
}  // namespace

// A handler that frees its own timer, or the object that owns the timer, keeps running on what it
// captured: the captured token must still be alive after the free, and the handler must finish.
TEST(Timer, AHandlerMayFreeItsOwnTimerOrTheTimersOwner) {
  for (bool freeOwner : {false, true}) {
    SCOPED_TRACE(freeOwner ? "owner freed" : "timer freed");
    auto owner = std::make_unique<TTimerOwner>();
    auto timer = std::make_unique<TTimer>();
    TTimer* running = freeOwner ? &owner->timer : timer.get();
    auto token = std::make_shared<int>(7);
    std::weak_ptr<int> watch = token;
    int ticks = 0;
    bool capturedAliveAfterFree = false;
    running->SetInterval(10);
    // The capture makes the handler own the token: it goes with the handler's storage.
    running->OnTimer = [&, token] {
      ticks++;
      if (freeOwner)
        owner.reset();
      else
        timer.reset();
      capturedAliveAfterFree = !watch.expired() && *token == 7;
    };
    token.reset();
    running->SetEnabled(true);
    PumpFor(120);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(capturedAliveAfterFree) << "the running handler was destroyed under itself";
    EXPECT_TRUE(watch.expired()) << "the handler's copy was not released after the tick";
  }
}

TEST(Application, ExceptionsFromHandlersReachOnException) {
  int seen = 0;
  std::string what;
  Application.OnException = [&](const std::exception* e) {
    seen++;
    if (e) what = e->what();
  };
  TTimer timer;
  timer.SetInterval(10);
  timer.OnTimer = [&] {
    timer.SetEnabled(false);
    throw std::runtime_error("tick failed");
  };
  timer.SetEnabled(true);
  PumpFor(80);
  Application.OnException = nullptr;
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(what, "tick failed");
}
