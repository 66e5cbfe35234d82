// The launcher's own windows in the test process, made once and kept (the launcher never frees
// them either): start window, login overlay, game window and add-account dialog, created in the launcher's order with scripted browser pages. Tests reach them
// through the usual FFrm* pointers, which the fixture sets for the test's duration only.
#pragma once

#include <gtest/gtest.h>

#include "browser/stdBrowser.h"
#include "core/Config.h"
#include "forms/FrmAddAccount.h"
#include "forms/FrmBrowser.h"
#include "forms/FrmLogin.h"
#include "forms/FrmMain.h"
#include "platform/MessageTime.h"
#include "platform/ScriptedWebEngine.h"

#include <string>

// The start page these windows load (nothing answers on port 1).
inline const wchar_t* TestStartUrl() { return L"http://127.0.0.1:1/orvane/dlqn/index.php?srcid=t"; }

struct TLauncherForms {
  TFFrmMain* Main = nullptr;        // not owned: kept until the process ends
  TFFrmLogin* Login = nullptr;      // likewise
  TFFrmBrowser* Browser = nullptr;  // likewise
  TFFrmAddAccount* AddAccount = nullptr;  // likewise

  // Call with scripted engines in force (ScopedScriptedWebEngines), as the fixture does.
  static TLauncherForms& Get() {
    static TLauncherForms forms = [] {
      TLauncherForms f;
      StartUrl = TestStartUrl();
      FromHandle = -1;
      f.Main = new TFFrmMain();
      FFrmMain = f.Main;
      f.Main->Create();
      f.Main->Show();
      f.Login = new TFFrmLogin();
      FFrmLogin = f.Login;
      f.Login->Create();
      f.Browser = new TFFrmBrowser();
      FFrmBrowser = f.Browser;
      f.Browser->Create();
      f.AddAccount = new TFFrmAddAccount();
      FFrmAddAccount = f.AddAccount;
      f.AddAccount->Create();
      FFrmMain = nullptr;
      FFrmLogin = nullptr;
      FFrmBrowser = nullptr;
      FFrmAddAccount = nullptr;
      return f;
    }();
    return forms;
  }
};

class LauncherForms : public testing::Test {
 protected:
  void SetUp() override {
    forms = &TLauncherForms::Get();
    FFrmMain = forms->Main;
    FFrmLogin = forms->Login;
    FFrmBrowser = forms->Browser;
    FFrmAddAccount = forms->AddAccount;
    StartUrl = TestStartUrl();
    FromHandle = -1;
  }
  void TearDown() override {
    SetTickCountSource(nullptr);
    FromHandle = -1;
    FFrmMain = nullptr;
    FFrmLogin = nullptr;
    FFrmBrowser = nullptr;
    FFrmAddAccount = nullptr;
  }
  TScriptedWebEngine* LoginPage() const { return TScriptedWebEngine::Of(forms->Login->embdwb1.get()); }
  TstdBrowser& Tabs() const { return *forms->Browser->TabSet; }
  // Closes every tab without asking.
  void CloseAllTabs() {
    TstdBrowser& tabs = Tabs();
    auto saved = tabs.OnTabBeforeClose;
    auto savedClose = tabs.OnTabClose;
    tabs.OnTabBeforeClose = nullptr;
    tabs.OnTabClose = nullptr;
    while (tabs.GetCount() > 0) tabs.CloseTab(tabs.GetCount() - 1);
    tabs.OnTabBeforeClose = saved;
    tabs.OnTabClose = savedClose;
  }

  // Declared first: in force while the windows are made and while the test opens pages.
  ScopedScriptedWebEngines scripted;
  TLauncherForms* forms = nullptr;    // not owned
};
