// The browser component: the system WebBrowser control hosted for real under Wine (creation,
// BeforeNavigate2 with a working Cancel, NavigateError), and the scripted engine behind the same
// component (notifications, ready state, freeing a component from inside its own event).
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/ScriptedWebEngine.h"
#include "platform/WebBrowser.h"

#include <exdisp.h>
#include <mshtmhst.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

void PumpUntil(DWORD maxMs, const std::function<bool()>& done) {
  DWORD start = GetTickCount();
  while (!done() && GetTickCount() - start < maxMs) {
    Application.ProcessMessages();
    Sleep(5);
  }
}

std::wstring Text(const VARIANT* v) {
  return v && v->vt == VT_BSTR && v->bstrVal ? std::wstring(v->bstrVal) : std::wstring();
}

class THostForm : public TForm {
 public:
  THostForm() : TForm(L"TWebBrowserTestHost") {}

 protected:
  void CreateParams(TCreateParams& p) override {
    TForm::CreateParams(p);
    p.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    p.Width = 400;
    p.Height = 300;
  }
};

struct NavigationLog {
  std::vector<std::wstring> before;
  std::vector<bool> beforeWasTopLevel;
  std::vector<std::wstring> errors;
  std::vector<LONG> errorCodes;
  std::vector<std::wstring> completes;
  void Hook(TWebBrowser& b, bool cancelApp) {
    b.OnBeforeNavigate2 = [this, cancelApp](TWebBrowser* s, IDispatch* pDisp, VARIANT* url,
                                            VARIANT*, VARIANT*, VARIANT*, VARIANT*,
                                            VARIANT_BOOL& cancel) {
      before.push_back(Text(url));
      ComPtr<IDispatch> app = s->Application();
      beforeWasTopLevel.push_back(app && pDisp == app.get());
      if (cancelApp && Text(url).rfind(L"app://", 0) == 0) cancel = VARIANT_TRUE;
    };
    b.OnNavigateError = [this](TWebBrowser*, IDispatch*, VARIANT* url, VARIANT*, VARIANT* status,
                               VARIANT_BOOL&) {
      errors.push_back(Text(url));
      errorCodes.push_back(status && status->vt == VT_I4 ? status->lVal : 0);
    };
    b.OnNavigateComplete2 = [this](TWebBrowser*, IDispatch*, VARIANT* url) {
      completes.push_back(Text(url));
    };
  }
};

const wchar_t kEmulationKey[] =
    L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";

DWORD ReadEmulation() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring exe(path);
  exe = exe.substr(exe.find_last_of(L"\\/") + 1);
  DWORD value = 0, size = sizeof(value);
  RegGetValueW(HKEY_CURRENT_USER, kEmulationKey, exe.c_str(), RRF_RT_REG_DWORD, nullptr, &value,
               &size);
  return value;
}

}  // namespace

TEST(WebBrowserControl, CreatedInARealWindowWithTheIE11DocumentMode) {
  THostForm form;
  form.Create();
  TWebBrowser browser(form.Handle());
  ASSERT_NE(browser.Handle(), nullptr);
  EXPECT_EQ(browser.ParentWindow(), form.Handle());
  ASSERT_TRUE(browser.Application()) << "the system control was not created";
  EXPECT_EQ(ReadEmulation(), 11000u);
  browser.SetBounds(10, 20, 300, 200);
  EXPECT_EQ(browser.Left(), 10);
  EXPECT_EQ(browser.Top(), 20);
  EXPECT_EQ(browser.Width(), 300);
  EXPECT_EQ(browser.Height(), 200);
  browser.SetVisible(true);
  form.Show();
  EXPECT_TRUE(browser.Visible());
  EXPECT_FALSE(browser.Busy());
  // The control's own window lives inside the host window.
  EXPECT_NE(GetWindow(browser.Handle(), GW_CHILD), nullptr);
}

// The document mode value of a program: set when absent or when it is what this program wrote
// (11001 in earlier versions); what the player set for it stays, whatever its type.
TEST(WebBrowserControl, DocumentModeIsSetOnlyWhereItIsAbsentOrOurOwn) {
  const wchar_t kName[] = L"OrvaneEmulationProbe.exe";  // no program of this name runs here
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kEmulationKey, 0, nullptr, 0,
                            KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const DWORD none = 0xFFFFFFFF;  // no value before
  const struct {
    DWORD type;
    DWORD before;
    DWORD after;
  } cases[] = {
      {REG_DWORD, none, 11000},  {REG_DWORD, 11001, 11000}, {REG_DWORD, 11000, 11000},
      {REG_DWORD, 7000, 7000},   {REG_DWORD, 10001, 10001}, {REG_DWORD, 0, 0},
      {REG_SZ, 11001, 11001},  // a text is no value this program ever wrote
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " before " << c.before);
    RegDeleteValueW(key, kName);
    const std::wstring text = std::to_wstring(c.before);
    LONG written = ERROR_SUCCESS;
    if (c.before != none && c.type == REG_DWORD)
      written = RegSetValueExW(key, kName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&c.before),
                               sizeof(DWORD));
    if (c.type == REG_SZ)
      written = RegSetValueExW(key, kName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                               static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    ASSERT_EQ(written, ERROR_SUCCESS);
    SetBrowserEmulationFor(kName);
    DWORD type = 0, size = 64;
    BYTE data[64] = {};
    ASSERT_EQ(RegQueryValueExW(key, kName, nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, c.type);
    if (c.type == REG_DWORD) {
      DWORD value = 0;
      memcpy(&value, data, sizeof(value));
      EXPECT_EQ(size, sizeof(DWORD));
      EXPECT_EQ(value, c.after);
    } else {
      EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(data)), text);
    }
  }
  RegDeleteValueW(key, kName);
  RegCloseKey(key);
}

TEST(WebBrowserControl, AppAddressRaisesBeforeNavigate2AndCancelStopsIt) {
  THostForm form;
  form.Create();
  TWebBrowser browser(form.Handle());
  ASSERT_TRUE(browser.Application());
  NavigationLog log;
  log.Hook(browser, true);
  browser.Navigate(L"app://minimize");
  PumpUntil(3000, [&] { return !log.before.empty(); });
  ASSERT_EQ(log.before.size(), 1u);
  EXPECT_EQ(log.before[0], L"app://minimize");
  EXPECT_TRUE(log.beforeWasTopLevel[0]);
  // Cancelled: nothing follows, neither an error page nor a completed navigation.
  PumpUntil(700, [] { return false; });
  EXPECT_TRUE(log.errors.empty());
  EXPECT_TRUE(log.completes.empty());
  EXPECT_EQ(log.before.size(), 1u);

  // The contrast: the same address not cancelled goes on and fails (no such protocol).
  THostForm form2;
  form2.Create();
  TWebBrowser other(form2.Handle());
  NavigationLog goesOn;
  goesOn.Hook(other, false);
  other.Navigate(L"app://minimize");
  PumpUntil(5000, [&] { return !goesOn.errors.empty() || !goesOn.completes.empty(); });
  EXPECT_FALSE(goesOn.errors.empty() && goesOn.completes.empty());
}

TEST(WebBrowserControl, ClosedPortRaisesNavigateError) {
  THostForm form;
  form.Create();
  TWebBrowser browser(form.Handle());
  ASSERT_TRUE(browser.Application());
  NavigationLog log;
  log.Hook(browser, true);
  browser.Navigate(L"http://127.0.0.1:9/closed");
  PumpUntil(10000, [&] { return !log.errors.empty(); });
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_EQ(log.errors[0], L"http://127.0.0.1:9/closed");
  EXPECT_LT(log.errorCodes[0], 0) << "an HRESULT failure status";
  ASSERT_FALSE(log.before.empty());
  EXPECT_EQ(log.before[0], L"http://127.0.0.1:9/closed");
}

TEST(WebBrowserControl, SilentModeAndOptionsReachTheControl) {
  THostForm form;
  form.Create();
  TWebBrowser browser(form.Handle());
  ASSERT_TRUE(browser.Application());
  browser.SetSilent(true);
  auto web = browser.Application().As<IWebBrowser2>(IID_IWebBrowser2);
  ASSERT_TRUE(web);
  VARIANT_BOOL silent = VARIANT_FALSE;
  web->get_Silent(&silent);
  EXPECT_EQ(silent, VARIANT_TRUE);
  browser.SetSilent(false);
  web->get_Silent(&silent);
  EXPECT_EQ(silent, VARIANT_FALSE);
}

// What the control's document host asks of its container (IDocHostUIHandler::GetHostInfo): the
// component's options, and always the DPI-aware flag, so pages are laid out for the display's
// scale instead of at 96-DPI size.
TEST(WebBrowserControl, TheContainerTellsTheControlItsOptionsAndThatTheHostIsDpiAware) {
  THostForm form;
  form.Create();
  TWebBrowser browser(form.Handle());
  ASSERT_TRUE(browser.Application());
  auto ole = browser.Application().As<IOleObject>(IID_IOleObject);
  ASSERT_TRUE(ole);
  ComPtr<IOleClientSite> site;
  ASSERT_TRUE(SUCCEEDED(ole->GetClientSite(site.put())) && site);
  auto handler = site.As<IDocHostUIHandler>(IID_IDocHostUIHandler);
  ASSERT_TRUE(handler) << "the container answers as the document host";
  const DWORD cases[] = {0, DOCHOSTUIFLAG_NO3DBORDER,
                         DOCHOSTUIFLAG_DIALOG | DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO,
                         DOCHOSTUIFLAG_ENABLE_FORMS_AUTOCOMPLETE | DOCHOSTUIFLAG_THEME,
                         DOCHOSTUIFLAG_DPI_AWARE};
  for (DWORD options : cases) {
    browser.SetUserInterfaceOptions(options);
    DOCHOSTUIINFO info = {};
    info.cbSize = sizeof(info);
    ASSERT_EQ(handler->GetHostInfo(&info), S_OK);
    EXPECT_EQ(info.dwFlags, options | DOCHOSTUIFLAG_DPI_AWARE) << std::hex << options;
    EXPECT_EQ(browser.HostInfoFlags(), info.dwFlags);
    EXPECT_EQ(browser.UserInterfaceOptions(), options) << "the options themselves stay";
    EXPECT_EQ(info.dwDoubleClick, static_cast<DWORD>(DOCHOSTUIDBLCLK_DEFAULT));
  }
}

TEST(ScriptedWebEngine, RaisesNotificationsAndReportsWhatTheTestSets) {
  ScopedScriptedWebEngines scripted;
  THostForm form;
  form.Create();
  TWebBrowser browser(form.Handle());
  TScriptedWebEngine* engine = TScriptedWebEngine::Of(&browser);
  ASSERT_NE(engine, nullptr);
  NavigationLog log;
  log.Hook(browser, true);

  EXPECT_EQ(browser.ReadyState(), 0);
  browser.Navigate(L"http://game.example/play");
  ASSERT_EQ(log.before.size(), 1u);
  EXPECT_TRUE(log.beforeWasTopLevel[0]);
  EXPECT_EQ(browser.ReadyState(), 1);
  EXPECT_TRUE(browser.Busy());

  engine->readyState = 4;
  engine->busy = false;
  browser.Navigate(L"app://exitgame");  // cancelled: the engine state stays as it was
  EXPECT_EQ(browser.ReadyState(), 4);
  EXPECT_FALSE(browser.Busy());

  ComPtr<IDispatch> frame = TScriptedWebEngine::NewFrame();
  EXPECT_FALSE(engine->RaiseBeforeNavigate(L"http://game.example/frame", frame.get()));
  EXPECT_FALSE(log.beforeWasTopLevel.back());
  EXPECT_EQ(browser.ReadyState(), 4);  // a frame does not restart the page's loading
}

namespace {
int g_freed = 0;
class TCountedBrowser : public TWebBrowser {
 public:
  using TWebBrowser::TWebBrowser;
  ~TCountedBrowser() override { g_freed++; }
};
}  // namespace

// The control raises its events from inside its own calls (here: the engine's Raise... and
// Navigate), which go on after the event returns: a component freed inside its own event, also
// inside an event nested in another of its events, is deleted only from the message loop.
TEST(ScriptedWebEngine, AComponentFreedInsideItsOwnEventGoesOnlyAfterTheControlsCallReturned) {
  ScopedScriptedWebEngines scripted;
  THostForm form;
  form.Create();
  for (bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "freed in a nested event" : "freed in the event");
    g_freed = 0;
    std::unique_ptr<TWebBrowser> owned = std::make_unique<TCountedBrowser>(form.Handle());
    TWebBrowser* browser = owned.get();
    HWND host = browser->Handle();
    TScriptedWebEngine* engine = TScriptedWebEngine::Of(browser);
    browser->SetVisible(true);
    int freedInside = -1;
    browser->OnWindowClosing = [&](TWebBrowser*, VARIANT_BOOL, VARIANT_BOOL&) {
      TWebBrowser::Free(std::move(owned));
      freedInside = g_freed;
    };
    browser->OnBeforeNavigate2 = [&](TWebBrowser*, IDispatch*, VARIANT*, VARIANT*, VARIANT*,
                                     VARIANT*, VARIANT*, VARIANT_BOOL&) {
      if (nested) engine->RaiseWindowClosing();
      else TWebBrowser::Free(std::move(owned));
      freedInside = g_freed;
    };
    // Navigate raises BeforeNavigate2 and then sets the engine's own loading state.
    browser->Navigate(L"http://127.0.0.1:9/closing");
    EXPECT_EQ(freedInside, 0);
    EXPECT_EQ(g_freed, 0) << "deleted while the control's call was still running";
    EXPECT_EQ(engine->readyState, 1);  // the engine finished its call on a live component
    EXPECT_FALSE(IsWindowVisible(host));
    EXPECT_TRUE(browser->FreePending());
    // Nothing more is raised meanwhile.
    int titles = 0;
    browser->OnTitleChange = [&](TWebBrowser*, const std::wstring&) { titles++; };
    engine->RaiseTitleChange(L"late");
    EXPECT_EQ(titles, 0);
    Application.ProcessMessages();
    EXPECT_EQ(g_freed, 1);
    EXPECT_FALSE(IsWindow(host));
  }
  // A stray message of the same number frees nothing that was not freed.
  g_freed = 0;
  TCountedBrowser alive(form.Handle());
  PostMessageW(alive.Handle(), WM_APP + 0x51, 0, reinterpret_cast<LPARAM>(&alive));
  Application.ProcessMessages();
  EXPECT_EQ(g_freed, 0);
}

TEST(ScriptedWebEngine, HandlerExceptionsReachTheApplicationNotTheEngine) {
  ScopedScriptedWebEngines scripted;
  THostForm form;
  form.Create();
  TWebBrowser browser(form.Handle());
  int seen = 0;
  Application.OnException = [&](const std::exception*) { seen++; };
  browser.OnTitleChange = [](TWebBrowser*, const std::wstring&) { throw std::runtime_error("x"); };
  TScriptedWebEngine::Of(&browser)->RaiseTitleChange(L"t");
  Application.OnException = nullptr;
  EXPECT_EQ(seen, 1);
}
