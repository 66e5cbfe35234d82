// The tab set with scripted pages in a real game window: event orders of the tab operations,
// the loading animation's quiet-tick rule, navigation starts and the icon queue, and a load run
// that checks nothing leaks.
#include <gtest/gtest.h>

#include "browser/stdBrowser.h"
#include "platform/SysUtils.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/HttpClient.h"
#include "platform/ScriptedWebEngine.h"
#include "tests/win/TabTestSupport.h"
#include "tests/win/SilentServer.h"
#include "tests/win/TestSupport.h"

#include <mshtmhst.h>
#include <wininet.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

std::wstring Text(const VARIANT* v) {
  return v && v->vt == VT_BSTR && v->bstrVal ? std::wstring(v->bstrVal) : std::wstring();
}

// A game window with a tab set of scripted pages; every tab-set event is written to `log`.
class TabSet : public ::testing::Test {
 protected:
  void SetUp() override {
    form.Create();
    tabs = std::make_unique<TstdBrowser>(&form);
    tabs->Params.DefaultIconImage = MakeSolidImage(16, 16, 0xFF00FF00);
    tabs->SetPageBounds(2, 32, 300, 200);
    tabs->OnTabBeforeActivate = [this](TstdBrowser*, int i, bool& cancel) {
      Log("BeforeActivate", i);
      RunInsideBefore();
      if (i == refuseActivate) cancel = true;
    };
    tabs->OnTabActivate = [this](TstdBrowser*, int i) { Log("Activate", i); };
    tabs->OnTabBeforeClose = [this](TstdBrowser*, int i, bool& cancel) {
      Log("BeforeClose", i);
      RunInsideBefore();
      if (refuseClose) cancel = true;
    };
    tabs->OnTabClose = [this](TstdBrowser*, int i) {
      Log("Close", i);
      freedAtClose = lastClosingWindow && !IsWindow(lastClosingWindow);
    };
    tabs->OnTabBeforeNewTab = [this](TstdBrowser*, VARIANT_BOOL& cancel) {
      Log("BeforeNewTab", -1);
      if (refuseNewTab) cancel = VARIANT_TRUE;
    };
    tabs->OnTabNewTab = [this](TstdBrowser*, int i) { Log("NewTab", i); };
    tabs->OnBeforeNavigate2 = [this](int i, TStdEmBrowser*, IDispatch*, VARIANT* url, VARIANT*,
                                     VARIANT*, VARIANT*, VARIANT*, VARIANT_BOOL& cancel) {
      log.push_back("BeforeNavigate2 " + std::to_string(i) + " " + Narrow(Text(url)));
      if (Text(url).rfind(L"app://", 0) == 0) cancel = VARIANT_TRUE;
    };
    tabs->OnLoadingStart = [this](int i, TStdEmBrowser*) { Log("LoadingStart", i); };
    tabs->OnloadingComplete = [this](int i, TStdEmBrowser*) { Log("LoadingComplete", i); };
    tabs->OnTitleChange = [this](int i, TStdEmBrowser*, const std::wstring& t) {
      log.push_back("TitleChange " + std::to_string(i) + " " + Narrow(t));
    };
  }
  void TearDown() override { tabs.reset(); }

  void Log(const char* what, int i) { log.push_back(std::string(what) + " " + std::to_string(i)); }
  // What a listener's question box lets happen meanwhile: run once, by the next before-event.
  void RunInsideBefore() {
    if (!insideBefore) return;
    std::function<void()> change = std::move(insideBefore);
    insideBefore = nullptr;
    change();
  }
  // Each tab's first address ("" for a pop-up, which its opener loads), left to right.
  std::vector<std::wstring> Addresses() {
    std::vector<std::wstring> out;
    for (int i = 0; i < tabs->GetCount(); ++i)
      out.push_back(Engine(i)->navigations.empty() ? L"" : Engine(i)->navigations.front());
    return out;
  }
  TStdEmBrowser* Page(int i) { return tabs->GetPage(i); }
  TScriptedWebEngine* Engine(int i) { return TScriptedWebEngine::Of(tabs->GetPage(i)); }
  // Three tabs a, b, c (the given one active), with the log cleared.
  void ThreeTabs(int active) {
    tabs->AddPage(L"http://127.0.0.1:9/a/", true);
    tabs->AddPage(L"http://127.0.0.1:9/b/", true);
    tabs->AddPage(L"http://127.0.0.1:9/c/", true);
    tabs->ActivateTab(active);
    log.clear();
  }
  // Exactly one page window is visible: that of the active tab.
  void ExpectOnlyActiveVisible() {
    for (int i = 0; i < tabs->GetCount(); ++i)
      EXPECT_EQ(Page(i)->Visible(), i == tabs->GetActiveIndex()) << "tab " << i;
  }

  ScopedScriptedWebEngines scripted;
  TTestGameForm form;
  std::unique_ptr<TstdBrowser> tabs;
  std::vector<std::string> log;
  int refuseActivate = -100;
  bool refuseClose = false;
  bool refuseNewTab = false;
  HWND lastClosingWindow = nullptr;
  bool freedAtClose = false;
  std::function<void()> insideBefore;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(TabSet, AddPageWithActivationActivatesThenNavigates) {
  EXPECT_EQ(tabs->AddPage(L"http://127.0.0.1:9/game/play", true), 0);
  EXPECT_EQ(log, (Events{"BeforeActivate 0", "Activate 0", "BeforeNavigate2 0 http://127.0.0.1:9/game/play",
                      "LoadingStart 0"}));
  EXPECT_EQ(tabs->GetActiveIndex(), 0);
  EXPECT_TRUE(Page(0)->Visible());
  EXPECT_EQ(Page(0)->ParentWindow(), form.Handle());
  EXPECT_EQ(Page(0)->Left(), 2);
  EXPECT_EQ(Page(0)->Top(), 32);
  EXPECT_EQ(Page(0)->Width(), 300);
  EXPECT_EQ(Page(0)->Title, L"新建标签");
  EXPECT_EQ(Page(0)->Icon, tabs->Params.DefaultIconImage);
  EXPECT_TRUE(Page(0)->Loading);
  EXPECT_TRUE(Page(0)->UserInterfaceOptions() & DOCHOSTUIFLAG_NO3DBORDER);
  EXPECT_EQ(Page(0)->HostInfoFlags(), Page(0)->UserInterfaceOptions() | DOCHOSTUIFLAG_DPI_AWARE);

  log.clear();
  EXPECT_EQ(tabs->AddPage(L"http://127.0.0.1:9/game/second", false), 1);
  EXPECT_EQ(log, (Events{"BeforeNavigate2 1 http://127.0.0.1:9/game/second", "LoadingStart 1"}));
  EXPECT_EQ(tabs->GetActiveIndex(), 0);
  ExpectOnlyActiveVisible();
}

TEST_F(TabSet, ActivatingTheActiveTabRunsEveryStep) {
  ThreeTabs(1);
  tabs->ActivateTab(1);
  EXPECT_EQ(log, (Events{"BeforeActivate 1", "Activate 1"}));
  ExpectOnlyActiveVisible();

  log.clear();
  refuseActivate = 2;
  tabs->ActivateTab(2);
  EXPECT_EQ(log, (Events{"BeforeActivate 2"}));
  EXPECT_EQ(tabs->GetActiveIndex(), 1);
  tabs->ActivateTab(3);  // outside the list: nothing
  tabs->ActivateTab(-1);
  EXPECT_EQ(log.size(), 1u);
}

struct CloseCase {
  const char* name;
  int tabs;      // 1 or 3
  int active;
  int close;
  bool refuse;
  Events events;
  int activeAfter;     // GetActiveIndex afterwards
  const wchar_t* activeAddress;  // first navigation of the active page afterwards
};

class TabSetClose : public TabSet, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(TabSetClose, EventOrderAndNewActiveTab) {
  const CloseCase& c = GetParam();
  if (c.tabs == 3) {
    ThreeTabs(c.active);
  } else {
    tabs->AddPage(L"http://127.0.0.1:9/a/", true);
    log.clear();
  }
  refuseClose = c.refuse;
  lastClosingWindow = Page(c.close)->Handle();
  tabs->CloseTab(c.close);
  EXPECT_EQ(log, c.events);
  EXPECT_EQ(tabs->GetCount(), c.refuse ? c.tabs : c.tabs - 1);
  EXPECT_EQ(tabs->GetActiveIndex(), c.activeAfter);
  if (c.activeAddress) {
    ASSERT_GE(c.activeAfter, 0);
    EXPECT_EQ(Engine(c.activeAfter)->navigations.at(0), c.activeAddress);
  }
  if (!c.refuse) {
    EXPECT_TRUE(freedAtClose) << "the page is freed before OnTabClose";
  } else {
    EXPECT_TRUE(IsWindow(lastClosingWindow));
  }
  ExpectOnlyActiveVisible();
}

INSTANTIATE_TEST_SUITE_P(
    CloseTab, TabSetClose,
    ::testing::Values(
        CloseCase{"ActiveMiddle", 3, 1, 1, false,
                  {"BeforeClose 1", "BeforeActivate 1", "Activate 1", "Close 1"}, 1,
                  L"http://127.0.0.1:9/c/"},
        CloseCase{"ActiveLast", 3, 2, 2, false,
                  {"BeforeClose 2", "BeforeActivate 1", "Activate 1", "Close 2"}, 1,
                  L"http://127.0.0.1:9/b/"},
        CloseCase{"InactiveLeft", 3, 2, 0, false, {"BeforeClose 0", "Close 0"}, 1,
                  L"http://127.0.0.1:9/c/"},
        CloseCase{"InactiveRight", 3, 0, 2, false, {"BeforeClose 2", "Close 2"}, 0,
                  L"http://127.0.0.1:9/a/"},
        CloseCase{"OnlyTab", 1, 0, 0, false, {"BeforeClose 0", "Close 0"}, -1, nullptr},
        CloseCase{"Cancelled", 3, 1, 1, true, {"BeforeClose 1"}, 1, L"http://127.0.0.1:9/b/"}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(TabSet, ClosingTheOnlyTabKeepsActiveIndexButReportsNone) {
  tabs->AddPage(L"http://127.0.0.1:9/a/", true);
  tabs->CloseTab(0);
  EXPECT_EQ(tabs->ActiveIndex, 0);  // the field keeps its value ...
  EXPECT_EQ(tabs->GetActiveIndex(), -1);  // ... but no tab is active
  EXPECT_EQ(tabs->GetPage(0), nullptr);
  tabs->CloseTab(0);  // nothing left: nothing happens
  EXPECT_EQ(log.back(), "Close 0");
}

TEST_F(TabSet, PopUpFromAnInactivePageOpensRightAfterTheActiveTab) {
  ThreeTabs(0);
  bool cancel = false;
  ComPtr<IDispatch> handedBack = Engine(2)->RaiseNewWindow2(&cancel);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(log, (Events{"BeforeNewTab -1", "BeforeActivate 1", "Activate 1", "NewTab 1"}));
  ASSERT_EQ(tabs->GetCount(), 4);
  EXPECT_EQ(tabs->GetActiveIndex(), 1);
  ASSERT_TRUE(handedBack);
  EXPECT_EQ(handedBack.get(), Page(1)->Application().get());
  EXPECT_TRUE(Engine(1)->navigations.empty());  // the asking control loads it
  EXPECT_EQ(Engine(2)->navigations.at(0), L"http://127.0.0.1:9/b/");
  ExpectOnlyActiveVisible();

  // With the last tab active, the pop-up is appended.
  tabs->ActivateTab(3);
  log.clear();
  Engine(0)->RaiseNewWindow2();
  EXPECT_EQ(tabs->GetCount(), 5);
  EXPECT_EQ(tabs->GetActiveIndex(), 4);

  // Refused by the listener: no tab, nothing handed back.
  refuseNewTab = true;
  handedBack = Engine(0)->RaiseNewWindow2(&cancel);
  EXPECT_TRUE(cancel);
  EXPECT_FALSE(handedBack);
  EXPECT_EQ(tabs->GetCount(), 5);
}

// A page that opens windows in a loop gets tabs up to the bound and no more: the rest are refused
// through the control's own Cancel, before any listener hears of them, and nothing is handed back.
// Tabs that AddPage makes (game starts, hand-overs) are not bound.
TEST_F(TabSet, PopUpsAreRefusedSilentlyWhileTheWindowHoldsTheBoundOfTabs) {
  const int bound = TstdBrowser::kPopUpTabLimit;
  ASSERT_EQ(bound, 50);
  for (int i = 0; i < bound - 1; ++i)
    tabs->AddPage(L"http://127.0.0.1:9/t" + std::to_wstring(i) + L"/", true);
  tabs->ActivateTab(0);
  log.clear();
  bool cancel = true;
  ComPtr<IDispatch> handedBack = Engine(3)->RaiseNewWindow2(&cancel);
  EXPECT_FALSE(cancel);
  EXPECT_TRUE(handedBack);
  EXPECT_EQ(log, (Events{"BeforeNewTab -1", "BeforeActivate 1", "Activate 1", "NewTab 1"}));
  ASSERT_EQ(tabs->GetCount(), bound);

  // At the bound: from the active page, from an inactive one and from the last, nothing opens.
  for (int opener : {1, 0, bound - 1}) {
    SCOPED_TRACE(opener);
    log.clear();
    cancel = false;
    handedBack = Engine(opener)->RaiseNewWindow2(&cancel);
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(handedBack);
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(tabs->GetCount(), bound);
    EXPECT_EQ(tabs->GetActiveIndex(), 1);
  }
  ExpectOnlyActiveVisible();

  // One tab fewer: a pop-up opens again.
  tabs->CloseTab(bound - 1);
  handedBack = Engine(1)->RaiseNewWindow2(&cancel);
  EXPECT_FALSE(cancel);
  EXPECT_TRUE(handedBack);
  EXPECT_EQ(tabs->GetCount(), bound);
  EXPECT_EQ(tabs->GetActiveIndex(), 2);

  // Another account's game still gets its tab.
  EXPECT_EQ(tabs->AddPage(L"http://127.0.0.1:9/account/", true), bound);
  EXPECT_EQ(tabs->GetCount(), bound + 1);
}

// AddPage reports the tab it made wherever that tab is when it returns: also when the control
// refused the first navigation (the tab stays, and its caller marks it as an account's), and when
// a listener closed a tab to its left while it was being activated.
struct AddPageCase {
  const char* name;
  HRESULT navigation;  // what the new page's Navigate answers
  int before;          // tabs a, b, ... made first (the last one active)
  bool activate;
  bool closeFirstInside;  // a listener of the activation closes the first tab
  int index;              // the result and the tab's place
  int count;              // tabs afterwards
};

void PrintTo(const AddPageCase& c, std::ostream* out) { *out << c.name; }

class TabSetAddPage : public TabSet, public ::testing::WithParamInterface<AddPageCase> {};

TEST_P(TabSetAddPage, ReportsTheTabItMade) {
  const AddPageCase& c = GetParam();
  for (int i = 0; i < c.before; ++i)
    tabs->AddPage(L"http://127.0.0.1:9/" + std::wstring(1, static_cast<wchar_t>(L'a' + i)) + L"/",
                  true);
  log.clear();
  if (c.closeFirstInside) insideBefore = [this] { tabs->CloseTab(0); };
  const std::wstring address = L"http://127.0.0.1:9/game/new";
  int index;
  {
    ScopedScriptedWebEngines engines(c.navigation);
    index = tabs->AddPage(address, c.activate);
  }
  EXPECT_FALSE(insideBefore) << "the change did not run inside the activation";
  EXPECT_EQ(index, c.index);
  EXPECT_EQ(tabs->GetCount(), c.count);
  ASSERT_NE(Engine(c.index), nullptr);
  EXPECT_EQ(Engine(c.index)->navigations, std::vector<std::wstring>{address});
  const bool failed = FAILED(c.navigation);
  EXPECT_EQ(Page(c.index)->Loading, !failed);
  EXPECT_EQ(std::count(log.begin(), log.end(),
                       "BeforeNavigate2 " + std::to_string(c.index) + " " + Narrow(address)),
            failed ? 0 : 1);
  if (c.activate) {
    EXPECT_EQ(tabs->GetActiveIndex(), c.index);
  }
  ExpectOnlyActiveVisible();
  // Pages made after the inner scope ended get the enclosing scope's engines again.
  const int after = tabs->AddPage(L"http://127.0.0.1:9/after/", false);
  ASSERT_NE(Engine(after), nullptr);
  EXPECT_EQ(Engine(after)->navigateResult, S_OK);
}

INSTANTIATE_TEST_SUITE_P(
    AddPage, TabSetAddPage,
    ::testing::Values(
        AddPageCase{"FailedFirstTabActivated", E_FAIL, 0, true, false, 0, 1},
        AddPageCase{"FailedBehindTwoNotActivated", E_ACCESSDENIED, 2, false, false, 2, 3},
        AddPageCase{"FailedWhileATabToItsLeftClosed", E_FAIL, 2, true, true, 1, 2},
        AddPageCase{"NavigatingWhileATabToItsLeftClosed", S_OK, 2, true, true, 1, 2}),
    [](const ::testing::TestParamInfo<AddPageCase>& info) { return std::string(info.param.name); });

// ---- tabs changing inside a before-event -----------------------------------------------------------

// A listener of OnTabBeforeClose or OnTabBeforeActivate may show a question; page scripts run
// meanwhile: a pop-up closes, a new one opens, the tab itself goes. Afterwards the operation acts
// on the tab it was asked about, wherever that is now, and on nothing when it is gone.
enum class TChange { CloseFirstTab, PopUpFromFirstTab, CloseTarget, CloseTargetThenPopUp };

struct InsideCase {
  const char* name;
  bool activate;  // ActivateTab (else CloseTab)
  int active;     // of a, b, c before
  int target;
  TChange change;
  std::vector<std::wstring> after;  // each tab's first address afterwards
  const wchar_t* activeAfter;       // the active tab's first address afterwards
  size_t closes;                    // OnTabClose raised in all
};

void PrintTo(const InsideCase& c, std::ostream* out) { *out << c.name; }

class TabSetInside : public TabSet, public ::testing::WithParamInterface<InsideCase> {};

TEST_P(TabSetInside, TheTabAskedAboutIsFoundByItsPage) {
  const InsideCase& c = GetParam();
  ThreeTabs(c.active);
  const TStdEmBrowser* target = Page(c.target);
  insideBefore = [this, &c, target] {
    const bool closeTarget =
        c.change == TChange::CloseTarget || c.change == TChange::CloseTargetThenPopUp;
    if (closeTarget) tabs->CloseTab(tabs->IndexOfPage(target));
    if (c.change == TChange::CloseFirstTab) tabs->CloseTab(0);
    // After the target's page was freed, a new page may well be made at its address.
    if (c.change == TChange::PopUpFromFirstTab || c.change == TChange::CloseTargetThenPopUp)
      Engine(0)->RaiseNewWindow2();
  };
  if (c.activate)
    tabs->ActivateTab(c.target);
  else
    tabs->CloseTab(c.target);
  EXPECT_FALSE(insideBefore) << "the change did not run inside the event";
  EXPECT_EQ(Addresses(), c.after);
  ASSERT_GE(tabs->GetActiveIndex(), 0);
  EXPECT_EQ(Addresses().at(static_cast<size_t>(tabs->GetActiveIndex())), c.activeAfter);
  size_t closes = 0;
  for (const std::string& line : log) closes += line.rfind("Close ", 0) == 0 ? 1 : 0;
  EXPECT_EQ(closes, c.closes);
  ExpectOnlyActiveVisible();
}

const wchar_t kA[] = L"http://127.0.0.1:9/a/";
const wchar_t kB[] = L"http://127.0.0.1:9/b/";
const wchar_t kC[] = L"http://127.0.0.1:9/c/";

INSTANTIATE_TEST_SUITE_P(
    ChangedTabs, TabSetInside,
    ::testing::Values(
        InsideCase{"CloseAfterATabToItsLeftClosed", false, 2, 1, TChange::CloseFirstTab,
                   {kC}, kC, 2},
        InsideCase{"CloseAfterAPopUpOpenedBeforeIt", false, 0, 2, TChange::PopUpFromFirstTab,
                   {kA, L"", kB}, L"", 1},
        InsideCase{"CloseOfATabThatClosedMeanwhile", false, 0, 1, TChange::CloseTarget,
                   {kA, kC}, kA, 1},
        InsideCase{"CloseOfATabThatClosedBeforeAPopUpOpened", false, 0, 1,
                   TChange::CloseTargetThenPopUp, {kA, L"", kC}, L"", 1},
        InsideCase{"ActivationAfterATabToItsLeftClosed", true, 0, 2, TChange::CloseFirstTab,
                   {kB, kC}, kC, 1},
        InsideCase{"ActivationAfterAPopUpOpenedBeforeIt", true, 0, 2, TChange::PopUpFromFirstTab,
                   {kA, L"", kB, kC}, kC, 0},
        InsideCase{"ActivationOfATabThatClosedMeanwhile", true, 0, 2, TChange::CloseTarget,
                   {kA, kB}, kA, 1}),
    [](const ::testing::TestParamInfo<InsideCase>& info) { return std::string(info.param.name); });

// ---- loading -------------------------------------------------------------------------------------

TEST_F(TabSet, NinthQuietTickCompletesAndBusyTickRestartsTheCount) {
  tabs->AddPage(L"http://127.0.0.1:9/game/", true);
  TScriptedWebEngine* e = Engine(0);
  TStdEmBrowser* p = Page(0);
  EXPECT_TRUE(tabs->AnimationTimer().Enabled());
  EXPECT_EQ(tabs->AnimationTimer().Interval(), 50u);
  e->readyState = 4;
  e->busy = false;
  for (int i = 0; i < 5; ++i) tabs->AnimationTick();
  EXPECT_EQ(p->QuietTicks, 5);
  e->busy = true;  // one busy tick: the count starts again
  tabs->AnimationTick();
  EXPECT_EQ(p->QuietTicks, 0);
  e->busy = false;
  log.clear();
  for (int i = 0; i < 8; ++i) tabs->AnimationTick();
  EXPECT_TRUE(p->Loading);
  EXPECT_TRUE(log.empty());
  int frameBefore = p->AnimFrame;
  tabs->AnimationTick();  // the ninth quiet tick
  EXPECT_EQ(log, (Events{"LoadingComplete 0"}));
  EXPECT_FALSE(p->Loading);
  EXPECT_EQ(p->AnimFrame, frameBefore);  // the frame stays on the completing tick
  EXPECT_TRUE(tabs->AnimationTimer().Enabled());
  tabs->AnimationTick();  // a tick with nothing loading stops the timer
  EXPECT_FALSE(tabs->AnimationTimer().Enabled());
}

TEST_F(TabSet, ReadyStateLoadingOrLoadedNeverCompletes) {
  for (int state : {1, 2}) {
    tabs->AddPage(L"http://127.0.0.1:9/game/", true);
    TScriptedWebEngine* e = Engine(tabs->GetCount() - 1);
    e->readyState = state;
    e->busy = false;
    for (int i = 0; i < 40; ++i) tabs->AnimationTick();
    EXPECT_TRUE(Page(tabs->GetCount() - 1)->Loading) << "ReadyState " << state;
    EXPECT_EQ(Page(tabs->GetCount() - 1)->QuietTicks, 0);
  }
  // ReadyState 0 and 3 count as quiet like 4.
  for (int state : {0, 3}) {
    tabs->AddPage(L"http://127.0.0.1:9/game/", true);
    TScriptedWebEngine* e = Engine(tabs->GetCount() - 1);
    e->readyState = state;
    e->busy = false;
    for (int i = 0; i < 9; ++i) tabs->AnimationTick();
    EXPECT_FALSE(Page(tabs->GetCount() - 1)->Loading) << "ReadyState " << state;
  }
}

TEST_F(TabSet, OneTickAdvancesEveryLoadingPageAndTheTimerStopsOnlyWhenNoneLoads) {
  tabs->AddPage(L"http://127.0.0.1:9/a/", true);
  tabs->AddPage(L"http://127.0.0.1:9/b/", false);
  Engine(0)->readyState = 4;
  Engine(0)->busy = false;
  Page(1)->AnimFrame = 16;
  int frame0 = Page(0)->AnimFrame;
  tabs->AnimationTick();
  EXPECT_EQ(Page(0)->AnimFrame, frame0 + 1);
  EXPECT_EQ(Page(1)->AnimFrame, 1);  // 17 wraps to 1
  for (int i = 0; i < 8; ++i) tabs->AnimationTick();
  EXPECT_FALSE(Page(0)->Loading);
  for (int i = 0; i < 5; ++i) tabs->AnimationTick();
  EXPECT_TRUE(tabs->AnimationTimer().Enabled());  // page 1 still loads
  Engine(1)->readyState = 4;
  Engine(1)->busy = false;
  for (int i = 0; i < 9; ++i) tabs->AnimationTick();
  EXPECT_FALSE(Page(1)->Loading);
  EXPECT_TRUE(tabs->AnimationTimer().Enabled());
  tabs->AnimationTick();
  EXPECT_FALSE(tabs->AnimationTimer().Enabled());
  // The next navigation start runs it again.
  Engine(1)->RaiseBeforeNavigate(L"http://127.0.0.1:9/b/next");
  EXPECT_TRUE(tabs->AnimationTimer().Enabled());
  EXPECT_TRUE(Page(1)->Loading);
}

TEST_F(TabSet, TheRealTimerDrivesTheTicks) {
  tabs->AddPage(L"http://127.0.0.1:9/game/", true);
  Engine(0)->readyState = 4;
  Engine(0)->busy = false;
  DWORD start = GetTickCount();
  while (Page(0)->Loading && GetTickCount() - start < 3000) {
    Application.ProcessMessages();
    Sleep(5);
  }
  EXPECT_FALSE(Page(0)->Loading);
  EXPECT_GE(GetTickCount() - start, 400u);  // nine ticks of 50 ms
}

// ---- navigation ----------------------------------------------------------------------------------

TEST_F(TabSet, FrameAndCancelledNavigationsChangeNothing) {
  tabs->AddPage(L"http://127.0.0.1:9/game/", true);
  TStdEmBrowser* p = Page(0);
  p->Loading = false;
  p->QuietTicks = 5;
  TGPImage icon = MakeSolidImage(16, 16, 0xFFFF0000);
  p->Icon = icon;
  unsigned long long queued = IconQueue::AppendedTotal();
  log.clear();

  ComPtr<IDispatch> frame = TScriptedWebEngine::NewFrame();
  Engine(0)->RaiseBeforeNavigate(L"http://127.0.0.1:9/ads/frame", frame.get());
  Engine(0)->RaiseBeforeNavigate(L"app://minimize");  // cancelled by the listener
  EXPECT_EQ(log, (Events{"BeforeNavigate2 0 http://127.0.0.1:9/ads/frame",
                      "BeforeNavigate2 0 app://minimize"}));
  EXPECT_FALSE(p->Loading);
  EXPECT_EQ(p->QuietTicks, 5);
  EXPECT_EQ(p->Icon, icon);
  EXPECT_EQ(IconQueue::AppendedTotal(), queued);
}

TEST_F(TabSet, APageOutsideTheSetRaisesWithIndexMinusOneAndNeverLoads) {
  ThreeTabs(1);
  TStdEmBrowser* closing = Page(1);
  TScriptedWebEngine* engine = Engine(1);
  bool raised = false;
  // While CloseTab activates the neighbour, the closing page is out of the list but alive.
  tabs->OnTabActivate = [&](TstdBrowser*, int) {
    if (raised) return;
    raised = true;
    engine->RaiseTitleChange(L"late");
    closing->Loading = false;
    engine->RaiseBeforeNavigate(L"http://127.0.0.1:9/late/");
    EXPECT_FALSE(closing->Loading);
  };
  tabs->CloseTab(1);
  EXPECT_TRUE(raised);
  EXPECT_EQ(log, (Events{"BeforeClose 1", "BeforeActivate 1", "TitleChange -1 late",
                      "BeforeNavigate2 -1 http://127.0.0.1:9/late/", "Close 1"}));
}

// The icon worker's thread (and its stack) exists only once a site icon is asked for: a tab set
// alone, or pages that queue nothing, start none.
TEST_F(TabSet, TheIconWorkerStartsWithTheFirstQueuedRequest) {
  if (IconQueue::WorkerStarted()) GTEST_SKIP() << "an earlier test of this process started it";
  tabs->AddPage(L"file:///C:/windows/page.html", true);
  EXPECT_FALSE(IconQueue::WorkerStarted());
  Page(0)->Loading = false;
  Engine(0)->RaiseBeforeNavigate(L"http://127.0.0.1:9/first/");
  EXPECT_TRUE(IconQueue::WorkerStarted());
}

// Pages on a file share, a UNC path or any other scheme must not make the worker contact their
// host: nothing is queued for them, while the tab still shows its default icon and loads.
TEST_F(TabSet, OnlyHttpSitesQueueAnIconDownload) {
  tabs->AddPage(L"http://127.0.0.1:9/a/", true);
  const unsigned long long before = IconQueue::AppendedTotal();
  for (const wchar_t* address : {L"file://fileserver/share/page.html", L"\\\\fileserver\\share\\page.html",
                                 L"file:///C:/windows/page.html", L"ftp://fileserver/x", L"about:blank"}) {
    Page(0)->Loading = false;
    Engine(0)->RaiseBeforeNavigate(address);
    EXPECT_TRUE(Page(0)->Loading) << Narrow(address);
    EXPECT_EQ(Page(0)->Icon, tabs->Params.DefaultIconImage) << Narrow(address);
  }
  EXPECT_EQ(IconQueue::AppendedTotal(), before);
}

// A site that accepts connections and never answers: the worker waits for it at most one short
// time-out, navigations to it meanwhile queue nothing more, and the icon of another tab's site
// arrives right after that time-out.
TEST_F(TabSet, ADeadSiteIsQueuedOnceAndHoldsBackOtherIconsOnlyForOneShortTimeOut) {
  std::string error;
  const std::wstring base = testsupport::DemoPortalBase(&error);
  ASSERT_FALSE(base.empty()) << error;
  testsupport::TSilentServer dead;
  ASSERT_TRUE(dead.Listening());
  const std::wstring liveIcon = base + L"/favicon.ico";
  DeleteUrlCacheEntryW(liveIcon.c_str());
  // Let the worker finish what earlier tests queued.
  for (DWORD start = GetTickCount(); IconQueue::Count() > 0 && GetTickCount() - start < 10000;)
    Sleep(20);

  const unsigned long long queued = IconQueue::AppendedTotal();
  tabs->AddPage(dead.Base() + L"/game", true);
  Sleep(300);  // the worker has taken it and is waiting for the dead site
  const DWORD start = GetTickCount();
  tabs->AddPage(base + L"/game", false);
  for (int i = 0; i < 20; i++) Engine(0)->RaiseBeforeNavigate(dead.Base() + L"/again" + std::to_wstring(i));
  EXPECT_EQ(IconQueue::AppendedTotal(), queued + 2) << "the dead site was queued again";

  std::wstring iconAddress, localFile;
  while (localFile.empty() && GetTickCount() - start < IconQueue::kDownloadTimeoutMs + 4000) {
    Application.ProcessMessages();
    Sleep(20);
    FindCachedFavicon(base + L"/game", iconAddress, localFile);
  }
  EXPECT_FALSE(localFile.empty()) << "the live site's icon was held back by the dead site";
}

// An icon in the cache that declares a huge picture is refused before it is decoded (a small PNG
// can declare 7000x7000, ~190 MB of pixels); a good one is kept at the 16x16 it is drawn at.
TEST_F(TabSet, CachedIconsAboveASaneSizeAreRefused) {
  std::string error;
  const std::wstring base = testsupport::DemoPortalBase(&error);
  ASSERT_FALSE(base.empty()) << error;
  const std::wstring site = L"http://127.0.0.1:7";  // nothing listens: only the cache matters
  const std::wstring icon = site + L"/favicon.ico";
  struct Case {
    const wchar_t* query;
    bool accepted;
  };
  for (const Case& c : {Case{L"w=1024&h=1024", false}, Case{L"w=257&h=16", false},
                        Case{L"w=64&h=64", true}}) {
    SCOPED_TRACE(Narrow(c.query));
    THttpClient client;
    const std::string png = client.GetBytes(base + L"/test/png?" + c.query);
    wchar_t file[MAX_PATH] = {};
    ASSERT_TRUE(CreateUrlCacheEntryW(icon.c_str(), 0, L"ico", file, 0));
    HANDLE h = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, png.data(), static_cast<DWORD>(png.size()), &written, nullptr);
    CloseHandle(h);
    FILETIME never = {};
    ASSERT_TRUE(CommitUrlCacheEntryW(icon.c_str(), file, never, never, NORMAL_CACHE_ENTRY, nullptr,
                                     0, nullptr, nullptr));
    const int index = tabs->AddPage(site + L"/page", true);
    DeleteUrlCacheEntryW(icon.c_str());
    ASSERT_GE(index, 0);
    TGPImage shown = Page(index)->Icon;
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown != tabs->Params.DefaultIconImage, c.accepted);
    EXPECT_EQ(shown->GetWidth(), 16u);
    EXPECT_EQ(shown->GetHeight(), 16u);
    EXPECT_TRUE(Page(index)->Loading);
  }
}

TEST_F(TabSet, IconComesFromTheCacheOnTheNextNavigationOnceTheWorkerDownloadedIt) {
  std::string error;
  std::wstring base = testsupport::DemoPortalBase(&error);
  ASSERT_FALSE(base.empty()) << error;
  std::wstring iconUrl = base + L"/favicon.ico";
  DeleteUrlCacheEntryW(iconUrl.c_str());  // start uncached, whatever ran before
  unsigned long long queued = IconQueue::AppendedTotal();
  tabs->AddPage(base + L"/game", true);
  EXPECT_EQ(Page(0)->Icon, tabs->Params.DefaultIconImage);  // not cached yet
  EXPECT_EQ(IconQueue::AppendedTotal(), queued + 1);

  // The worker fills the real URL cache in the background.
  std::wstring iconAddress, localFile;
  DWORD start = GetTickCount();
  while (localFile.empty() && GetTickCount() - start < 10000) {
    Application.ProcessMessages();
    Sleep(20);
    FindCachedFavicon(base + L"/game", iconAddress, localFile);
  }
  ASSERT_FALSE(localFile.empty()) << "the worker did not fill the URL cache";
  EXPECT_EQ(iconAddress, iconUrl);

  Engine(0)->RaiseBeforeNavigate(base + L"/game?second");
  ASSERT_TRUE(Page(0)->Icon);
  EXPECT_NE(Page(0)->Icon, tabs->Params.DefaultIconImage) << "icon not taken from the URL cache";
  // The portal's icon holds 16x16 and 32x32 pictures: whichever is decoded, 16x16 is kept.
  EXPECT_EQ(Page(0)->Icon->GetWidth(), 16u);
  EXPECT_EQ(Page(0)->Icon->GetHeight(), 16u);
  EXPECT_EQ(IconQueue::AppendedTotal(), queued + 1);  // found: nothing more queued
  EXPECT_TRUE(Page(0)->Loading);
}

TEST_F(TabSet, CommandStateAndMoveRequests) {
  tabs->AddPage(L"http://127.0.0.1:9/a/", true);
  tabs->AddPage(L"http://127.0.0.1:9/b/", false);
  Engine(0)->RaiseCommandStateChange(2, true);
  Engine(0)->RaiseCommandStateChange(1, true);
  Engine(0)->RaiseCommandStateChange(3, false);
  EXPECT_TRUE(Page(0)->CanGoBack);
  EXPECT_TRUE(Page(0)->CanGoForward);
  Engine(0)->RaiseCommandStateChange(2, false);
  EXPECT_FALSE(Page(0)->CanGoBack);

  // The active page is put back into the page area at once; an inactive one is left alone
  // until it is activated.
  Page(0)->SetBounds(50, 60, 70, 80);
  Engine(0)->RaiseMoveTo(50, 60);
  EXPECT_EQ(Page(0)->Left(), 2);
  EXPECT_EQ(Page(0)->Height(), 200);
  Page(1)->SetBounds(50, 60, 70, 80);
  Engine(1)->RaiseMoveBy(5, 5);
  EXPECT_EQ(Page(1)->Left(), 50);
  tabs->ActivateTab(1);
  EXPECT_EQ(Page(1)->Left(), 2);
  EXPECT_EQ(Page(1)->Width(), 300);

  tabs->SetPageBounds(0, 0, 640, 480);
  EXPECT_EQ(Page(1)->Width(), 640);
  EXPECT_EQ(Page(0)->Width(), 300);  // inactive pages follow when activated
}

TEST_F(TabSet, GameWindowClosingItsPageFromThePagesOwnEvent) {
  ThreeTabs(2);
  tabs->OnWindowClosing = [this](int i, TStdEmBrowser*, VARIANT_BOOL, VARIANT_BOOL&) {
    tabs->CloseTab(i);
  };
  lastClosingWindow = Page(2)->Handle();
  Engine(2)->RaiseWindowClosing();
  EXPECT_EQ(tabs->GetCount(), 2);
  EXPECT_EQ(tabs->GetActiveIndex(), 1);
  // Out of the set and hidden at once; freed once the control's call has returned.
  EXPECT_FALSE(IsWindowVisible(lastClosingWindow));
  Application.ProcessMessages();
  EXPECT_FALSE(IsWindow(lastClosingWindow));
}

// ---- load ----------------------------------------------------------------------------------------

namespace {
// Windows of this thread, top-level and child (Wine reports no GDI/user object counts, so the
// windows are counted one by one).
int CountThreadWindows() {
  struct Counter {
    static BOOL CALLBACK Child(HWND, LPARAM p) {
      ++*reinterpret_cast<int*>(p);
      return TRUE;
    }
    static BOOL CALLBACK Top(HWND w, LPARAM p) {
      ++*reinterpret_cast<int*>(p);
      EnumChildWindows(w, Child, p);
      return TRUE;
    }
  };
  int n = 0;
  EnumThreadWindows(GetCurrentThreadId(), Counter::Top, reinterpret_cast<LPARAM>(&n));
  return n;
}
}  // namespace

// With the system control: every cycle creates and tears down a real OLE object.
TEST(TabSetLoad, HundredAddAndCloseCyclesLeakNothingAndFreeEveryPage) {
  TTestGameForm form;
  form.Create();
  TstdBrowser tabs(&form);
  tabs.SetPageBounds(0, 32, 400, 200);
  tabs.OnBeforeNavigate2 = [](int, TStdEmBrowser*, IDispatch*, VARIANT*, VARIANT*, VARIANT*,
                              VARIANT*, VARIANT*, VARIANT_BOOL& cancel) { cancel = VARIANT_TRUE; };
  // Warm-up: the first page registers classes and loads the control's libraries.
  tabs.CloseTab(tabs.AddPage(L"app://warm", true));
  HANDLE process = GetCurrentProcess();
  DWORD gdi0 = GetGuiResources(process, GR_GDIOBJECTS);
  DWORD user0 = GetGuiResources(process, GR_USEROBJECTS);
  DWORD handles0 = 0;
  GetProcessHandleCount(process, &handles0);
  int windows0 = CountThreadWindows();
  std::vector<HWND> pages;
  for (int i = 0; i < 100; ++i) {
    int index = tabs.AddPage(L"app://cycle/" + std::to_wstring(i), true);
    ASSERT_EQ(index, 0);
    ASSERT_TRUE(tabs.GetPage(0)->Application()) << "the system control was not created";
    pages.push_back(tabs.GetPage(0)->Handle());
    tabs.CloseTab(index);
  }
  Application.ProcessMessages();
  EXPECT_EQ(tabs.GetCount(), 0);
  for (HWND w : pages) EXPECT_FALSE(IsWindow(w)) << "a page was not freed";
  EXPECT_EQ(CountThreadWindows(), windows0);
  DWORD handles1 = 0;
  GetProcessHandleCount(process, &handles1);
  // Zero everywhere under Wine, real counts on Windows.
  EXPECT_LE(GetGuiResources(process, GR_GDIOBJECTS), gdi0 + 2);
  EXPECT_LE(GetGuiResources(process, GR_USEROBJECTS), user0 + 2);
  EXPECT_LE(handles1, handles0 + 4);
}
