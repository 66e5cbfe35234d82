// The start window's hidden statistics page: created once the window is on screen (the browser
// control behind it is the costliest part of the start and shows nothing), outside the visible
// picture, and asked once for the statistics address.
#include <gtest/gtest.h>

#include "core/Addresses.h"
#include "forms/FrmMain.h"
#include "platform/Application.h"
#include "platform/ScriptedWebEngine.h"

#include <mshtmhst.h>

TEST(StatisticsPage, StartWindowLoadsItOnceInAHiddenBrowserOnceItIsShown) {
  ScopedScriptedWebEngines scripted;
  TFFrmMain main;
  main.Create();
  EXPECT_FALSE(main.embdwb1) << "no browser control before the window is on screen";
  main.Show();
  Application.ProcessMessages();
  ASSERT_TRUE(main.embdwb1);
  TWebBrowser* page = main.embdwb1.get();
  TScriptedWebEngine* engine = TScriptedWebEngine::Of(page);
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->navigations, std::vector<std::wstring>{StatisticsPageUrl()});
  EXPECT_NE(StatisticsPageUrl().find(L"/CNZZ/zr.html"), std::wstring::npos);
  EXPECT_EQ(page->ParentWindow(), main.Handle());
  EXPECT_EQ(page->Left(), 40);
  EXPECT_EQ(page->Top(), -56);
  EXPECT_EQ(page->Width(), 89);
  EXPECT_EQ(page->Height(), 41);
  EXPECT_FALSE(page->Silent());
  EXPECT_TRUE(page->DisableCtrlN);
  EXPECT_EQ(page->UserInterfaceOptions(),
            static_cast<DWORD>(DOCHOSTUIFLAG_ENABLE_FORMS_AUTOCOMPLETE | DOCHOSTUIFLAG_THEME));
  EXPECT_EQ(page->HostInfoFlags(), page->UserInterfaceOptions() | DOCHOSTUIFLAG_DPI_AWARE);
  // Once per launcher start.
  main.LoadStatisticsPage();
  EXPECT_EQ(main.embdwb1.get(), page);
  EXPECT_EQ(engine->navigations.size(), 1u);
}
