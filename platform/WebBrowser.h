// TWebBrowser: our browser component. It owns one child window (the host window) and one web
// engine shown inside it, and reports the engine's notifications through its public events.
//
// Model:
//  - The host window is a plain child window of the parent given at construction; bounds,
//    visibility, parent and z-order are the host window's.
//  - The engine does the browsing. TOleWebEngine (WebBrowserOle.cpp) hosts the system WebBrowser
//    control (CLSID_WebBrowser, IWebBrowser2) as an in-place OLE object in the host window;
//    TScriptedWebEngine (ScriptedWebEngine.h) raises the same notifications when a test tells it
//    to. Which engine a new component gets is decided by the process-wide engine factory.
//  - Events are raised on the user-interface thread, synchronously, with the control's own
//    parameters passed through (VARIANTs by pointer, out flags by reference). An unassigned event
//    is skipped. Exceptions thrown by a handler go to Application.HandleException and never cross
//    into the control.
//  - A component may be destroyed from inside one of its own events (a page that asks to close its
//    window): use TWebBrowser::Free. The control raises its events from inside its own calls, so
//    the deletion waits until the outermost event has returned and the control's call with it: it
//    is posted to the message loop of the user-interface thread.
#pragma once

#include <windows.h>
#include <ole2.h>
#include <urlmon.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/ScopedWin.h"
#include "core/InputTypes.h"

class TWebBrowser;

// The engine behind a component. All calls come from the user-interface thread.
class TWebEngine {
 public:
  virtual ~TWebEngine() = default;
  // Called once by the component: host is the component's window (owned by the component),
  // browser the component whose events the engine raises (not owned). False when the engine
  // could not be created; the component then browses nothing and raises nothing.
  virtual bool Attach(HWND host, TWebBrowser* browser) = 0;
  // Called once before the host window is destroyed; the engine stops raising events.
  virtual void Detach() = 0;
  virtual HRESULT Navigate(const std::wstring& url) = 0;  // no flags, target, post data, headers
  virtual void Refresh() = 0;
  virtual void Stop() = 0;
  virtual int ReadyState() = 0;  // READYSTATE_* (0 uninitialized .. 4 complete)
  virtual bool Busy() = 0;
  // The engine's top-level browser object (the control's Application property).
  virtual ComPtr<IDispatch> Application() = 0;
  // The host window's client area changed to width x height pixels.
  virtual void Resize(int width, int height) = 0;
  // A key message for the page: the in-place active object's TranslateAccelerator.
  virtual HRESULT TranslateAccelerator(MSG* msg) = 0;
  // Silent mode or user-interface options changed on the component.
  virtual void OptionsChanged() {}
  // Draws the page's document, as it is laid out now, into dc at (0, 0) with the given size,
  // without changing the page. E_NOTIMPL (or any failure) when the engine cannot.
  virtual HRESULT DrawContent(HDC /*dc*/, int /*width*/, int /*height*/) { return E_NOTIMPL; }
  // The page's optical zoom in per cent (the control's OLECMDID_OPTICAL_ZOOM).
  virtual HRESULT SetOpticalZoom(int /*percent*/) { return E_NOTIMPL; }
  // The tests' scripted engine, or null for any other (the product is built without RTTI).
  virtual class TScriptedWebEngine* AsScripted() { return nullptr; }
};

using TWebEngineFactory = std::function<std::unique_ptr<TWebEngine>()>;
// Replaces the factory used by components created from now on (null restores the system control).
void SetWebEngineFactory(TWebEngineFactory factory);
std::unique_ptr<TWebEngine> CreateSystemWebEngine();

// Sets the system control's document mode for this executable to IE11 with the page's DOCTYPE
// deciding (FEATURE_BROWSER_EMULATION = 11000 under HKCU), once per process, before the first
// control. A value the player set for the program is kept.
void EnsureBrowserEmulation();
// The same for the value `valueName` (an executable's file name): written only when the value is
// absent or is one this program wrote (11001 in earlier versions).
void SetBrowserEmulationFor(const wchar_t* valueName);

// Context menu kinds (the control's CONTEXT_MENU_* numbers) as bits of DisabledContextMenus.
constexpr DWORD ContextMenuBit(DWORD kind) { return 1u << kind; }
constexpr DWORD kAllContextMenus = 0xFFFFFFFFu;

class TWebBrowser {
 public:
  // parent: not owned; the window the component's host window is a child of.
  explicit TWebBrowser(HWND parent);
  virtual ~TWebBrowser();
  TWebBrowser(const TWebBrowser&) = delete;
  TWebBrowser& operator=(const TWebBrowser&) = delete;

  // Deletes the component now, or, while one of its events is being raised, from the message
  // loop once the outermost event and the control's call that raised it have returned (the
  // component is hidden and raises nothing more meanwhile).
  static void Free(std::unique_ptr<TWebBrowser> browser);

  // ---- methods of the control --------------------------------------------------------------
  HRESULT Navigate(const std::wstring& url);
  void Refresh();
  void Stop();
  int ReadyState();
  bool Busy();
  ComPtr<IDispatch> Application();
  // The in-place active object's TranslateAccelerator (S_OK when the page used the key).
  HRESULT TranslateAccelerator(MSG* msg);
  TWebEngine* Engine() const { return engine_.get(); }  // owned by the component
  // The engine's own rendering of the page into dc (see TWebEngine::DrawContent).
  HRESULT DrawContent(HDC dc, int width, int height);
  // The zoom in per cent this page shows (100 until set); SetZoom records it whatever the engine
  // answers and asks the engine for it, and ApplyZoom asks again (a new document starts at 100).
  // Refresh asks for a zoom other than 100 again after the reload has started.
  // What goes to the engine is OpticalZoom(): the zoom for the DPI of the monitor the page is on
  // (the control scales for the system's DPI by itself, see HostInfoFlags).
  int Zoom() const { return zoom_; }
  int OpticalZoom() const;
  HRESULT SetZoom(int percent);
  HRESULT ApplyZoom();
  // True when pDisp is the top-level browser object (a notification of the page itself, not of
  // a frame inside it): COM identity with Application().
  bool IsTopLevel(IDispatch* pDisp);

  // ---- the host window -------------------------------------------------------------------
  HWND Handle() const { return host_; }
  // Bounds in the parent window's client coordinates.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetBounds(int left, int top, int width, int height);
  bool Visible() const;
  void SetVisible(bool visible);
  HWND ParentWindow() const;
  void SetParentWindow(HWND parent);
  void SendToBack();  // bottom of the sibling order

  // ---- options (read by the engine) --------------------------------------------------------
  DWORD UserInterfaceOptions() const { return uiOptions_; }  // DOCHOSTUIFLAG_* bits
  void SetUserInterfaceOptions(DWORD flags);
  // The flags the control is given (IDocHostUIHandler::GetHostInfo): the options and always
  // DOCHOSTUIFLAG_DPI_AWARE, since this program draws at the screen's own pixels; the control
  // then lays pages out for the DPI instead of showing them small.
  DWORD HostInfoFlags() const;
  bool Silent() const { return silent_; }
  void SetSilent(bool silent);
  DWORD DisabledContextMenus = 0;  // ContextMenuBit(kind) bits; kAllContextMenus: no menu at all
  bool DisableCtrlN = false;       // Ctrl+N (new window) does nothing

  // ---- events (the control's notifications, parameters passed through) -------------------
  std::function<void(TWebBrowser* Sender, const std::wstring& Text)> OnStatusTextChange;
  std::function<void(TWebBrowser* Sender, int Progress, int ProgressMax)> OnProgressChange;
  std::function<void(TWebBrowser* Sender, int Command, VARIANT_BOOL Enable)> OnCommandStateChange;
  std::function<void(TWebBrowser* Sender, const std::wstring& Text)> OnTitleChange;
  std::function<void(TWebBrowser* Sender, const std::wstring& szProperty)> OnPropertyChange;
  std::function<void(TWebBrowser* Sender, IDispatch* pDisp, VARIANT* URL, VARIANT* Flags,
                     VARIANT* TargetFrameName, VARIANT* PostData, VARIANT* Headers,
                     VARIANT_BOOL& Cancel)>
      OnBeforeNavigate2;
  // ppDisp: the browser object that will load the new window (set it, AddRef'ed, to take it).
  std::function<void(TWebBrowser* Sender, IDispatch** ppDisp, VARIANT_BOOL& Cancel)> OnNewWindow2;
  std::function<void(TWebBrowser* Sender, IDispatch* pDisp, VARIANT* URL)> OnNavigateComplete2;
  std::function<void(TWebBrowser* Sender, IDispatch* pDisp, VARIANT* URL)> OnDocumentComplete;
  using TBoolEvent = std::function<void(TWebBrowser* Sender, VARIANT_BOOL Value)>;
  TBoolEvent OnVisible, OnToolBar, OnMenuBar, OnStatusBar, OnFullScreen, OnTheaterMode,
      OnAddressBar, OnWindowSetResizable, OnPrivacyImpactedStateChange;
  using TIntEvent = std::function<void(TWebBrowser* Sender, int Value)>;
  TIntEvent OnWindowSetLeft, OnWindowSetTop, OnWindowSetWidth, OnWindowSetHeight,
      OnSetSecureLockIcon;
  std::function<void(TWebBrowser* Sender, VARIANT_BOOL IsChildWindow, VARIANT_BOOL& Cancel)>
      OnWindowClosing;
  std::function<void(TWebBrowser* Sender, int& CX, int& CY)> OnClientToHostWindow;
  // The download-manager notification (IDownloadManager::Download). Rezult starts as E_NOTIMPL,
  // which leaves the download to the system; only asked for while the event is assigned.
  std::function<void(TWebBrowser* Sender, IMoniker* pmk, IBindCtx* pbc, DWORD dwBindVerb,
                     LONG grfBINDF, BINDINFO* pBindInfo, LPCOLESTR pszHeaders,
                     LPCOLESTR pszRedir, UINT uiCP, HRESULT& Rezult)>
      OnFileDownload;
  std::function<void(TWebBrowser* Sender, IDispatch* pDisp, VARIANT* URL, VARIANT* Frame,
                     VARIANT* StatusCode, VARIANT_BOOL& Cancel)>
      OnNavigateError;
  std::function<void(TWebBrowser* Sender, IDispatch* pDisp)> OnPrintTemplateInstantiation;
  std::function<void(TWebBrowser* Sender, IDispatch* pDisp)> OnPrintTemplateTeardown;
  std::function<void(TWebBrowser* Sender, IDispatch* pDisp, VARIANT* nPage, VARIANT* fDone)>
      OnUpdatePageStatus;
  std::function<void(TWebBrowser* Sender, IDispatch** ppDisp, VARIANT_BOOL& Cancel, DWORD dwFlags,
                     const std::wstring& bstrUrlContext, const std::wstring& bstrUrl)>
      OnNewWindow3;
  // A key the page is about to handle; setting Key to 0 swallows it.
  std::function<void(TWebBrowser* Sender, WORD& Key, WORD ScanCode, TShiftState Shift)> OnKeyDown;
  // The page's script asks to move its window to (x, y) or by (dx, dy); the window is not moved.
  std::function<void(TWebBrowser* Sender, int X, int Y)> OnMove;
  std::function<void(TWebBrowser* Sender, int X, int Y)> OnMoveBy;

  // Engines wrap every event they raise in an EventScope: exceptions are routed to the
  // application, and a Free requested meanwhile is posted when the outermost scope ends.
  // Returns false (and runs nothing) once the component is being freed.
  template <class Fn>
  bool RaiseEvent(Fn&& fn);
  // True once Free was asked for during an event: the component goes once the event returned.
  bool FreePending() const { return freePending_; }

 private:
  static LRESULT CALLBACK HostWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  static void FreePendingComponents();  // those Free deferred whose events have all returned
  void EndEvent();

  HWND host_ = nullptr;
  std::unique_ptr<TWebEngine> engine_;
  bool attached_ = false;
  DWORD uiOptions_ = 0;
  bool silent_ = false;
  int eventDepth_ = 0;
  int zoom_ = 100;
  bool freePending_ = false;
};

void RouteEventException(const std::exception* error);  // to Application.HandleException

// The text of a notification's VARIANT (a BSTR, by reference or converted); empty when it has none.
std::wstring VariantText(const VARIANT* v);
// COM identity: both pointers reach the same object's IUnknown. False when either is null.
bool SameComObject(IUnknown* a, IUnknown* b);

template <class Fn>
bool TWebBrowser::RaiseEvent(Fn&& fn) {
  if (freePending_) return false;
  ++eventDepth_;
  try {
    fn();
  } catch (const std::exception& e) {
    RouteEventException(&e);
  } catch (...) {
    RouteEventException(nullptr);
  }
  EndEvent();  // may post the deletion of this component
  return true;
}
