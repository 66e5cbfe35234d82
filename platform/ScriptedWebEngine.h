// TScriptedWebEngine: a web engine that loads nothing and raises the control's notifications
// when its driver (a test) tells it to. ReadyState and Busy report what the driver set.
//
// Navigate raises BeforeNavigate2 for the top-level browser object, as the system control does,
// and records the address; unless the navigation was cancelled the engine then reports
// ReadyState 1 (loading) and Busy, until the driver says otherwise. A driver can make Navigate
// fail instead (navigateResult): the address is recorded, nothing is raised and nothing changes,
// as when the control refuses the call. Frames are separate dispatch objects (NewFrame) that a
// driver passes as the navigating object.
#pragma once

#include "platform/WebBrowser.h"

#include <string>
#include <vector>

class TScriptedWebEngine : public TWebEngine {
 public:
  TScriptedWebEngine();
  ~TScriptedWebEngine() override;

  // TWebEngine
  TScriptedWebEngine* AsScripted() override { return this; }
  bool Attach(HWND host, TWebBrowser* browser) override;
  void Detach() override;
  HRESULT Navigate(const std::wstring& url) override;
  void Refresh() override { refreshes++; }
  void Stop() override { stops++; }
  int ReadyState() override { return readyState; }
  bool Busy() override { return busy; }
  ComPtr<IDispatch> Application() override { return app_; }
  void Resize(int, int) override {}
  HRESULT TranslateAccelerator(MSG*) override { return S_FALSE; }
  // Paints the test pattern when `pattern` is set, else fails as a control without a document.
  HRESULT DrawContent(HDC dc, int width, int height) override;
  HRESULT SetOpticalZoom(int percent) override;

  // ---- driver side ---------------------------------------------------------------------------
  static TScriptedWebEngine* Of(TWebBrowser* browser);  // null for another engine
  static ComPtr<IDispatch> NewFrame();                  // a frame's browser object
  // Raises BeforeNavigate2(frame, url, ...); returns the Cancel the handlers left. frame null:
  // the top-level browser object. A top-level navigation that is not cancelled sets
  // ReadyState 1 and Busy.
  bool RaiseBeforeNavigate(const std::wstring& url, IDispatch* frame = nullptr);
  // Raises NewWindow2; returns the browser object the handlers handed back (null if none) and
  // the Cancel they left.
  ComPtr<IDispatch> RaiseNewWindow2(bool* cancel = nullptr);
  // Raise DocumentComplete / NavigateError(status) for `url`; frame null: the top-level browser
  // object. Neither changes ReadyState or Busy. NavigateError returns the Cancel the handlers left.
  void RaiseDocumentComplete(const std::wstring& url, IDispatch* frame = nullptr);
  bool RaiseNavigateError(const std::wstring& url, long status, IDispatch* frame = nullptr);
  void RaiseTitleChange(const std::wstring& title);
  void RaiseCommandStateChange(int command, bool enable);
  bool RaiseWindowClosing(bool isChild = false);  // returns Cancel
  void RaiseMoveTo(int x, int y);
  void RaiseMoveBy(int x, int y);
  // The component, for raising any other notification through its events.
  TWebBrowser* Browser() const { return browser_; }

  int readyState = 0;  // READYSTATE_*
  bool busy = false;
  bool raiseOnNavigate = true;  // Navigate raises BeforeNavigate2
  HRESULT navigateResult = S_OK;  // a failure: Navigate records the address and returns it
  std::vector<std::wstring> navigations;
  int refreshes = 0;
  int stops = 0;
  // What a page shows, for pictures of it: quadrants of PatternColors (top-left, top-right,
  // bottom-left, bottom-right) when set; DrawContent fails without it.
  bool pattern = false;
  static constexpr COLORREF PatternColors[4] = {RGB(200, 30, 30), RGB(30, 160, 40),
                                                RGB(30, 60, 200), RGB(240, 220, 40)};
  std::vector<int> zooms;  // every zoom asked for, in order

 private:
  TWebBrowser* browser_ = nullptr;  // not owned
  ComPtr<IDispatch> app_;
};

// Makes every component created from now on use a scripted engine (for the scope's life) whose
// Navigate answers navigateResult. Scopes nest: the newest one alive decides, and when it ends
// the engines of the one before it are made again (the system control's after the last).
class ScopedScriptedWebEngines {
 public:
  explicit ScopedScriptedWebEngines(HRESULT navigateResult = S_OK);
  ~ScopedScriptedWebEngines();
  ScopedScriptedWebEngines(const ScopedScriptedWebEngines&) = delete;
  ScopedScriptedWebEngines& operator=(const ScopedScriptedWebEngines&) = delete;

 private:
  void Install() const;
  HRESULT navigateResult_;
};
