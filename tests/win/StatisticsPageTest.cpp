// The start window's hidden statistics page: created with the window, outside the visible
// picture, and asked once for the statistics address.
#include <gtest/gtest.h>

#include "core/Addresses.h"
#include "forms/FrmMain.h"
#include "platform/ScriptedWebEngine.h"

#include <mshtmhst.h>

TEST(StatisticsPage, StartWindowLoadsItOnceInAHiddenBrowser) {
  ScopedScriptedWebEngines scripted;
  TFFrmMain main;
  main.Create();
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
}
