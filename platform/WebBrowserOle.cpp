// The system WebBrowser control as a TWebEngine: an in-place OLE object in the component's host
// window. One COM object (TBrowserSite) is the control's whole container: client site, in-place
// site and frame, document host UI handler, service provider (download manager, script window
// moves). A second one (TBrowserEventSink) receives DWebBrowserEvents2 and raises the component's
// events. Both keep a plain pointer to the engine, cleared in Detach; the control may keep them
// alive a little longer, and they then do nothing.
#include "platform/WebBrowser.h"

#include "platform/ComDispatch.h"

#include <docobj.h>
#include <downloadmgr.h>
#include <exdisp.h>
#include <exdispid.h>
#include <mshtmhst.h>
#include <ocidl.h>
#include <oleauto.h>

namespace {

// Interface ids this file answers to, spelled out so no extra import library is needed.
const IID kIID_IDocHostUIHandler = {0xbd3f23c0, 0xd43e, 0x11cf,
                                    {0x89, 0x3b, 0x00, 0xaa, 0x00, 0xbd, 0xce, 0x1a}};
// Used as a service id and as an interface id: QueryService compares the requested service with
// it, and QueryInterface then answers the same id. kIID_IHTMLOMWindowServices works the same way.
const IID kIID_IDownloadManager = {0x988934a4, 0x064b, 0x11d3,
                                   {0xbb, 0x80, 0x00, 0x10, 0x4b, 0x35, 0xe7, 0xf9}};
const IID kIID_IHTMLOMWindowServices = {0x3050f5fc, 0x98b5, 0x11cf,
                                        {0xbb, 0x82, 0x00, 0xaa, 0x00, 0xbd, 0xce, 0x0b}};
// Names the connection point that Attach looks up, and is also handed to the sink's base class as
// the interface the sink stands for.
const IID kDIID_DWebBrowserEvents2 = {0x34a715a0, 0x6587, 0x11d0,
                                      {0x92, 0x4a, 0x00, 0x20, 0xaf, 0xc7, 0xac, 0x4d}};
const CLSID kCLSID_WebBrowser = {0x8856f961, 0x340a, 0x11d0,
                                 {0xa9, 0x6b, 0x00, 0xc0, 0x4f, 0xd7, 0x05, 0xa2}};
const IID kIID_IWebBrowser2 = {0xd30c1661, 0xcdaf, 0x11d0,
                               {0x8a, 0x3e, 0x00, 0xc0, 0x4f, 0xc9, 0xe2, 0x6e}};

// ---- reading DISPPARAMS (arguments arrive last-first) -----------------------------------------
VARIANT* Arg(DISPPARAMS* p, UINT fromFirst) {
  // With two arguments, Arg(p, 0) is rgvarg[1] and Arg(p, 1) is rgvarg[0]. An index past the end
  // gives null, which the readers below turn into 0, false, empty text or a null pointer, so a
  // short argument list needs no check at the call.
  if (!p || fromFirst >= p->cArgs) return nullptr;
  return &p->rgvarg[p->cArgs - 1 - fromFirst];
}
// A by-reference VARIANT argument as the VARIANT it points to.
VARIANT* VarRef(VARIANT* v) {
  // Only one level of indirection is removed. Null and every other type pass through unchanged,
  // and the result still points into the caller's storage.
  if (v && v->vt == (VT_BYREF | VT_VARIANT)) return v->pvarVal;
  return v;
}
// Reads a referenced LONG directly and sends everything else through VariantChangeType, so a VT_I2
// of 5 or a BSTR "5" both give 5. A missing argument or a failed conversion gives 0.
LONG LongOf(VARIANT* v) {
  v = VarRef(v);
  if (!v) return 0;
  if (v->vt == (VT_BYREF | VT_I4)) return *v->plVal;
  VARIANT tmp;
  // VariantChangeType clears its destination before writing to it, so tmp has to hold a valid type
  // first.
  VariantInit(&tmp);
  LONG out = 0;
  if (SUCCEEDED(VariantChangeType(&tmp, v, 0, VT_I4))) out = tmp.lVal;
  VariantClear(&tmp);
  return out;
}
// Types other than the two boolean forms go through LongOf, and any non-zero number becomes
// VARIANT_TRUE: a VT_I4 of 1 comes back as -1.
VARIANT_BOOL BoolOf(VARIANT* v) {
  v = VarRef(v);
  if (!v) return VARIANT_FALSE;
  if (v->vt == VT_BOOL) return v->boolVal;
  if (v->vt == (VT_BYREF | VT_BOOL)) return *v->pboolVal;
  return LongOf(v) ? VARIANT_TRUE : VARIANT_FALSE;
}
// Takes the length from the BSTR itself, so embedded null characters survive. A null BSTR counts
// as empty text, and so does a value that is not a string, since nothing is converted here.
std::wstring TextOf(VARIANT* v) {
  v = VarRef(v);
  if (v && v->vt == VT_BSTR && v->bstrVal) return std::wstring(v->bstrVal, SysStringLen(v->bstrVal));
  if (v && v->vt == (VT_BYREF | VT_BSTR) && v->pbstrVal && *v->pbstrVal)
    return std::wstring(*v->pbstrVal, SysStringLen(*v->pbstrVal));
  return std::wstring();
}
// The pointer is borrowed, without an AddRef. A handler that wants to keep the object after the
// event has to add its own reference.
IDispatch* DispOf(VARIANT* v) {
  v = VarRef(v);
  if (v && v->vt == VT_DISPATCH) return v->pdispVal;
  if (v && v->vt == (VT_BYREF | VT_DISPATCH) && v->ppdispVal) return *v->ppdispVal;
  return nullptr;
}

// An out flag (VT_BYREF|VT_BOOL) handed to a handler as a VARIANT_BOOL& and written back.
class BoolOut {
 public:
  // The handler starts from the flag's present value, so one that never writes to it leaves it as
  // it was. If the argument is not a by-reference boolean, value_ starts as VARIANT_FALSE and what
  // the handler writes is dropped.
  explicit BoolOut(VARIANT* v) : slot_(v && v->vt == (VT_BYREF | VT_BOOL) ? v->pboolVal : nullptr) {
    value_ = slot_ ? *slot_ : VARIANT_FALSE;
  }
  // The write-back hangs on scope exit, so the object must be declared outside the RaiseEvent call
  // and end before Invoke returns, while the control's slot still exists. It also happens when the
  // handler threw, because RaiseEvent catches the exception.
  ~BoolOut() {
    if (slot_) *slot_ = value_;
  }
  VARIANT_BOOL& get() { return value_; }

 private:
  VARIANT_BOOL* slot_;
  VARIANT_BOOL value_;
};

class TOleWebEngine;

// The control's container. Methods not needed by a hosted browser answer E_NOTIMPL or S_OK.
class TBrowserSite : public IOleClientSite,
                     public IOleInPlaceSite,
                     public IOleInPlaceFrame,
                     public IDocHostUIHandler,
                     public IServiceProvider,
                     public IDownloadManager,
                     public IHTMLOMWindowServices {
 public:
  // The site starts with one reference, which belongs to its creator.
  explicit TBrowserSite(TOleWebEngine* engine) : engine_(engine) {}
  void Disconnect() { engine_ = nullptr; }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Each cast picks the base subobject whose vtable fits the requested interface. IUnknown must
    // give the same pointer on every request, because COM compares those pointers to decide
    // identity; here it is the IOleClientSite one. IOleWindow is reachable through two bases, so
    // one of them has to be named.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite))
      *ppv = static_cast<IOleClientSite*>(this);
    else if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceSite))
      *ppv = static_cast<IOleInPlaceSite*>(this);
    else if (IsEqualIID(riid, IID_IOleInPlaceUIWindow) || IsEqualIID(riid, IID_IOleInPlaceFrame))
      *ppv = static_cast<IOleInPlaceFrame*>(this);
    else if (IsEqualIID(riid, kIID_IDocHostUIHandler))
      *ppv = static_cast<IDocHostUIHandler*>(this);
    else if (IsEqualIID(riid, IID_IServiceProvider))
      *ppv = static_cast<IServiceProvider*>(this);
    else if (IsEqualIID(riid, kIID_IDownloadManager))
      *ppv = static_cast<IDownloadManager*>(this);
    else if (IsEqualIID(riid, kIID_IHTMLOMWindowServices))
      *ppv = static_cast<IHTMLOMWindowServices*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&refs_); }
  // The new count is kept in a local because refs_ is gone once the object has deleted itself.
  STDMETHODIMP_(ULONG) Release() override {
    LONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return n;
  }

  // IOleClientSite
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** ppmk) override {
    if (ppmk) *ppmk = nullptr;
    return E_NOTIMPL;
  }
  // No container object is offered. The out pointer is cleared all the same, since COM callers may
  // look at it after a failure.
  STDMETHODIMP GetContainer(IOleContainer** pp) override {
    if (pp) *pp = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow (shared by the in-place site and the frame)
  STDMETHODIMP GetWindow(HWND* phwnd) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                LPRECT posRect, LPRECT clipRect,
                                LPOLEINPLACEFRAMEINFO info) override;
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
  STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
  // The control's wish for another rectangle is accepted but not acted on. Its size comes from the
  // host window, through TOleWebEngine::Resize.
  STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

  // IOleInPlaceUIWindow / IOleInPlaceFrame: no menus, no border space of our own.
  STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
  // The active object is not remembered here; TOleWebEngine::TranslateAccelerator asks for it each
  // time it has a key to pass on.
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
  STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
  STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
  // This is the frame's overload, which uses no key. Key handling is in the IDocHostUIHandler
  // overload with the GUID parameter.
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

  // IDocHostUIHandler
  STDMETHODIMP ShowContextMenu(DWORD dwID, POINT*, IUnknown*, IDispatch*) override;
  STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* info) override;
  STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                      IOleInPlaceUIWindow*) override {
    return S_OK;  // we show no menus or toolbars of the control
  }
  STDMETHODIMP HideUI() override { return S_OK; }
  STDMETHODIMP UpdateUI() override { return S_OK; }
  STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  STDMETHODIMP TranslateAccelerator(LPMSG msg, const GUID*, DWORD) override;
  // S_FALSE with a null path leaves the control on its default registry settings.
  STDMETHODIMP GetOptionKeyPath(LPOLESTR* key, DWORD) override {
    if (key) *key = nullptr;
    return S_FALSE;
  }
  // Failing here keeps the control's own drop target in use.
  STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget** pp) override {
    if (pp) *pp = nullptr;
    return E_NOTIMPL;
  }
  // With no object given, window.external offers a page's script nothing from this program.
  STDMETHODIMP GetExternal(IDispatch** pp) override {
    if (pp) *pp = nullptr;
    return S_FALSE;
  }
  // S_FALSE tells the control that the URL was not changed, so it goes on with the one it has.
  // FilterDataObject below answers in the same way for clipboard data.
  STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR* out) override {
    if (out) *out = nullptr;
    return S_FALSE;
  }
  STDMETHODIMP FilterDataObject(IDataObject*, IDataObject** out) override {
    if (out) *out = nullptr;
    return S_FALSE;
  }

  // IServiceProvider
  STDMETHODIMP QueryService(REFGUID service, REFIID riid, void** ppv) override;

  // IDownloadManager
  STDMETHODIMP Download(IMoniker* pmk, IBindCtx* pbc, DWORD dwBindVerb, LONG grfBINDF,
                        BINDINFO* pBindInfo, LPCOLESTR pszHeaders, LPCOLESTR pszRedir,
                        UINT uiCP) override;

  // IHTMLOMWindowServices: the page's window.moveTo/moveBy/resizeTo/resizeBy. The host decides;
  // the component's window never moves by itself.
  STDMETHODIMP moveTo(LONG x, LONG y) override;
  STDMETHODIMP moveBy(LONG x, LONG y) override;
  // Answered with success but ignored, and unlike moveTo and moveBy no event is raised for it.
  STDMETHODIMP resizeTo(LONG, LONG) override { return S_OK; }
  STDMETHODIMP resizeBy(LONG, LONG) override { return S_OK; }

 private:
  // Private, so that outside code cannot delete the site or put one on the stack; Release is what
  // destroys it.
  virtual ~TBrowserSite() = default;
  LONG refs_ = 1;
  TOleWebEngine* engine_;  // not owned; null once the engine detached
};

// DWebBrowserEvents2 receiver.
class TBrowserEventSink : public TDispatchObject {
 public:
  explicit TBrowserEventSink(TOleWebEngine* engine)
      : TDispatchObject(&kDIID_DWebBrowserEvents2), engine_(engine) {}
  void Disconnect() { engine_ = nullptr; }

  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                      UINT*) override;

 private:
  TOleWebEngine* engine_;  // not owned; null once the engine detached
};

class TOleWebEngine : public TWebEngine {
 public:
  // This may run after the component has already called Detach. The members are reset by then and
  // the cookie is 0, so nothing is released twice.
  ~TOleWebEngine() override { Detach(); }

  // Builds the container first, then the control, then the event connection. host_ and browser_
  // are set at the top because the control calls back into the site while it is being activated,
  // and the site reads both through the engine. The result is false if the control cannot be
  // created or lacks IWebBrowser2; both paths go through Detach, which drops whatever was already
  // built.
  bool Attach(HWND host, TWebBrowser* browser) override {
    host_ = host;
    browser_ = browser;
    EnsureBrowserEmulation();
    // The pointer is emptied before put() hands out its slot. The new object's initial reference
    // goes straight into that slot, so no AddRef is needed. The sink below is stored in the same
    // way.
    site_ = ComPtr<TBrowserSite>();
    *site_.put() = new TBrowserSite(this);
    sink_ = ComPtr<TBrowserEventSink>();
    *sink_.put() = new TBrowserEventSink(this);
    // COM must already be initialised on this thread, or the creation fails and the component is
    // left without a control.
    if (FAILED(CoCreateInstance(kCLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IOleObject, ole_.put_void()))) {
      Detach();
      return false;
    }
    // The site has to be in place before the activation below, since it is where the control asks
    // for its window, its rectangles and the document host interfaces.
    ole_->SetClientSite(static_cast<IOleClientSite*>(site_.get()));
    OleSetContainedObject(ole_.get(), TRUE);
    RECT rc = {};
    GetClientRect(host_, &rc);
    // Activation creates the control's window inside host_. During this call the control comes
    // back to the site's GetWindow and GetWindowContext, which report the same client area as rc.
    ole_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(site_.get()), 0,
                 host_, &rc);
    // A second interface on the object ole_ already holds. The other methods test web_ to learn
    // whether there is a control to talk to.
    web_ = ole_.As<IWebBrowser2>(kIID_IWebBrowser2);
    if (!web_) {
      Detach();
      return false;
    }
    // Pop-ups are loaded into browser objects we hand back from NewWindow2/3; the control only
    // accepts them when it is registered as a browser.
    web_->put_RegisterAsBrowser(VARIANT_TRUE);
    // Has to follow the assignment of web_, as OptionsChanged does nothing without it. It carries
    // the component's current Silent setting over to the new control.
    OptionsChanged();
    // The sink is connected last, so notifications the control raises during the set-up above do
    // not reach the component's handlers.
    if (auto cpc = ole_.As<IConnectionPointContainer>(IID_IConnectionPointContainer)) {
      if (SUCCEEDED(cpc->FindConnectionPoint(kDIID_DWebBrowserEvents2, point_.put())))
        point_->Advise(static_cast<IDispatch*>(sink_.get()), &cookie_);
    }
    return true;
  }

  // Takes down what Attach built, also when Attach stopped halfway. Site and sink are cut off
  // first because stopping, deactivating and closing the control can call back into them; with
  // their engine pointer null they answer without raising events.
  void Detach() override {
    if (site_) site_->Disconnect();
    if (sink_) sink_->Disconnect();
    // A cookie of 0 means Advise never succeeded, so there is nothing to undo. Unadvise makes the
    // control give up its reference to the sink.
    if (point_ && cookie_) point_->Unadvise(cookie_);
    cookie_ = 0;
    point_.reset();
    if (web_) web_->Stop();
    // Takes the control out of its in-place state, and its window with it, while the host window
    // still exists.
    if (auto inplace = ole_.As<IOleInPlaceObject>(IID_IOleInPlaceObject))
      inplace->InPlaceDeactivate();
    if (ole_) {
      // The control is closed without asking the site to save anything. Clearing the client site
      // afterwards makes the control release its reference to the site.
      ole_->Close(OLECLOSE_NOSAVE);
      ole_->SetClientSite(nullptr);
    }
    // References go last because the calls above need them. Site and sink live on for as long as
    // the control or a keepAlive in a running callback still holds them.
    web_.reset();
    ole_.reset();
    site_.reset();
    sink_.reset();
    browser_ = nullptr;
  }

  // Success means that the navigation was accepted, not that the page has loaded; the outcome
  // arrives later through the events. E_FAIL is the answer before Attach has succeeded and after
  // Detach.
  HRESULT Navigate(const std::wstring& url) override {
    if (!web_) return E_FAIL;
    BSTR b = SysAllocStringLen(url.data(), static_cast<UINT>(url.size()));
    // One VT_EMPTY value stands for all four optional arguments. The URL string stays ours, so it
    // is freed whatever the call returned.
    VARIANT empty;
    VariantInit(&empty);
    HRESULT hr = web_->Navigate(b, &empty, &empty, &empty, &empty);
    SysFreeString(b);
    return hr;
  }
  void Refresh() override {
    if (web_) web_->Refresh();
  }
  void Stop() override {
    if (web_) web_->Stop();
  }
  int ReadyState() override {
    // Also the answer when there is no control or the call fails.
    READYSTATE s = READYSTATE_UNINITIALIZED;
    if (web_) web_->get_ReadyState(&s);
    return static_cast<int>(s);
  }
  bool Busy() override {
    VARIANT_BOOL b = VARIANT_FALSE;
    if (web_) web_->get_Busy(&b);
    return b != VARIANT_FALSE;
  }
  ComPtr<IDispatch> Application() override {
    ComPtr<IDispatch> app;
    if (web_) web_->get_Application(app.put());
    return app;
  }
  void Resize(int width, int height) override {
    if (auto inplace = ole_.As<IOleInPlaceObject>(IID_IOleInPlaceObject)) {
      // Position and clip rectangle are the same, so the whole control is visible. For 800 x 600
      // both are {0, 0, 800, 600}, in the host window's client coordinates.
      RECT rc = {0, 0, width, height};
      inplace->SetObjectRects(&rc, &rc);
    }
  }
  // Offers the message to the control, which in turn asks the site's
  // IDocHostUIHandler::TranslateAccelerator before using the key itself. OnKeyDown is therefore
  // raised from inside this call. S_FALSE means the key was not used and the caller should
  // dispatch the message as usual.
  HRESULT TranslateAccelerator(MSG* msg) override {
    ComPtr<IDispatch> app = Application();
    if (auto active = app.As<IOleInPlaceActiveObject>(IID_IOleInPlaceActiveObject))
      return active->TranslateAccelerator(msg);
    return S_FALSE;
  }
  HRESULT DrawContent(HDC dc, int width, int height) override {
    // The document renders itself through IViewObject::Draw at the size it is laid out at, so
    // the picture holds the page only, whatever lies over the window, and nothing is laid out
    // again. Without a document (a control that loads nothing, as under Wine) this fails and
    // the caller copies the window's pixels instead.
    if (!web_) return E_FAIL;
    ComPtr<IDispatch> document;
    // The call can succeed and still give no document, so the pointer is tested as well.
    if (FAILED(web_->get_Document(document.put())) || !document) return E_FAIL;
    auto view = document.As<IViewObject>(IID_IViewObject);
    if (!view) return E_NOINTERFACE;
    // The rectangle is in the logical coordinates of dc. The -1 passed to Draw asks for the whole
    // content rather than one piece of it.
    RECTL bounds = {0, 0, width, height};
    return view->Draw(DVASPECT_CONTENT, -1, nullptr, nullptr, nullptr, dc, &bounds, nullptr,
                      nullptr, 0);
  }
  // The percentage goes in as a VT_I4, for example 125, and no result is requested. The control's
  // answer is returned as it is, so a refusal, such as when no document is loaded, reaches the
  // caller. The VARIANT owns no memory and needs no clearing.
  HRESULT SetOpticalZoom(int percent) override {
    if (!web_) return E_FAIL;
    VARIANT in;
    VariantInit(&in);
    in.vt = VT_I4;
    in.lVal = percent;
    return web_->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, &in, nullptr);
  }
  void OptionsChanged() override {
    // Both tests are needed: web_ is missing until Attach has got that far, and both pointers are
    // null after Detach.
    if (web_ && browser_) web_->put_Silent(browser_->Silent() ? VARIANT_TRUE : VARIANT_FALSE);
    // The UI options are asked for by GetHostInfo when a document loads.
  }

  HWND host() const { return host_; }
  // Null after Detach. Site and sink fetch it again on every callback instead of keeping a copy.
  TWebBrowser* browser() const { return browser_; }

 private:
  HWND host_ = nullptr;
  TWebBrowser* browser_ = nullptr;  // not owned; the component that owns this engine
  ComPtr<TBrowserSite> site_;
  ComPtr<TBrowserEventSink> sink_;
  ComPtr<IOleObject> ole_;
  ComPtr<IWebBrowser2> web_;
  // point_ and cookie_ belong together: the cookie identifies our connection at that point and is
  // what Unadvise needs.
  ComPtr<IConnectionPoint> point_;
  DWORD cookie_ = 0;
};

// ---- TBrowserSite ------------------------------------------------------------------------------

STDMETHODIMP TBrowserSite::GetWindow(HWND* phwnd) {
  if (!phwnd) return E_POINTER;
  *phwnd = engine_ ? engine_->host() : nullptr;
  // After Disconnect the answer is a null window together with E_FAIL, so the control is never
  // told S_OK without a window.
  return *phwnd ? S_OK : E_FAIL;
}

STDMETHODIMP TBrowserSite::GetWindowContext(IOleInPlaceFrame** ppFrame,
                                            IOleInPlaceUIWindow** ppDoc, LPRECT posRect,
                                            LPRECT clipRect, LPOLEINPLACEFRAMEINFO info) {
  // The frame is this same object. The control receives a reference of its own and releases it
  // later, hence the AddRef.
  if (ppFrame) {
    *ppFrame = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
  }
  // A null document window tells the control that the document window and the frame are the same.
  if (ppDoc) *ppDoc = nullptr;
  HWND host = engine_ ? engine_->host() : nullptr;
  // Stays all zero when the engine has detached, so the control then gets an empty area.
  RECT rc = {};
  if (host) GetClientRect(host, &rc);
  if (posRect) *posRect = rc;
  if (clipRect) *clipRect = rc;
  if (info) {
    info->cb = sizeof(OLEINPLACEFRAMEINFO);
    info->fMDIApp = FALSE;
    // The control wants the top-level window here, not the host window, which is a child.
    info->hwndFrame = host ? GetAncestor(host, GA_ROOT) : nullptr;
    info->haccel = nullptr;
    info->cAccelEntries = 0;
  }
  return S_OK;
}

STDMETHODIMP TBrowserSite::ShowContextMenu(DWORD dwID, POINT*, IUnknown*, IDispatch*) {
  TWebBrowser* b = engine_ ? engine_->browser() : nullptr;
  // Without a component there are no settings to apply, and the control is left to its default
  // behaviour.
  if (!b) return S_FALSE;
  DWORD bits = b->DisabledContextMenus;
  // With DisabledContextMenus at 0x12, bits 1 and 4 are set, so kinds 1 and 4 are suppressed and
  // kind 2 still shows. The dwID < 32 test comes first because shifting a 32-bit value by 32 or
  // more is undefined; such kinds are suppressed only by kAllContextMenus.
  bool disabled = bits == kAllContextMenus || (dwID < 32 && (bits & ContextMenuBit(dwID)));
  return disabled ? S_OK : S_FALSE;  // S_OK: the host "showed" it, so nothing shows
}

STDMETHODIMP TBrowserSite::GetHostInfo(DOCHOSTUIINFO* info) {
  if (!info) return E_POINTER;
  TWebBrowser* b = engine_ ? engine_->browser() : nullptr;
  info->cbSize = sizeof(DOCHOSTUIINFO);
  // The DPI flag is given even without a component, so the control is told the same about scaling
  // in both cases.
  info->dwFlags = b ? b->HostInfoFlags() : DOCHOSTUIFLAG_DPI_AWARE;
  info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  info->pchHostCss = nullptr;
  info->pchHostNS = nullptr;
  return S_OK;
}

STDMETHODIMP TBrowserSite::TranslateAccelerator(LPMSG msg, const GUID*, DWORD) {
  ComPtr<TBrowserSite> keepAlive(this);  // a handler may free the component
  TWebBrowser* b = engine_ ? engine_->browser() : nullptr;
  // Key releases and character messages go on to the control untouched.
  if (!b || !msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return S_FALSE;
  // GetKeyState gives the modifiers as they were when the message was taken from the queue, which
  // fits msg even if the keys have changed since. A negative result means the key is down.
  bool ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
  WORD key = static_cast<WORD>(msg->wParam);
  // Tested before OnKeyDown, so the handler does not see this key. Ctrl+Alt+N passes, which
  // matters for layouts where AltGr counts as Ctrl+Alt. Shift is not looked at, so Ctrl+Shift+N is
  // swallowed too.
  if (b->DisableCtrlN && ctrl && !alt && key == 'N') return S_OK;  // swallowed: no new window
  if (b->OnKeyDown) {
    TShiftState shift;
    if (GetKeyState(VK_SHIFT) < 0) shift.Bits |= ssShift;
    if (ctrl) shift.Bits |= ssCtrl;
    if (alt) shift.Bits |= ssAlt;
    // Bits 16 to 23 of lParam hold the scan code: 0x001E0001 gives 0x1E.
    WORD scan = static_cast<WORD>((msg->lParam >> 16) & 0xFF);
    b->RaiseEvent([&] { b->OnKeyDown(b, key, scan, shift); });
    // key is a local copy, so it can be read even if the handler freed the component. Only 0 has
    // an effect; another value written by the handler does not change the key the page gets.
    if (key == 0) return S_OK;
  }
  return S_FALSE;
}

STDMETHODIMP TBrowserSite::QueryService(REFGUID service, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  TWebBrowser* b = engine_ ? engine_->browser() : nullptr;
  if (!b) return E_NOINTERFACE;
  // The service id selects the service and riid the interface wanted on it, so the final answer,
  // including the AddRef, is left to QueryInterface.
  if (IsEqualGUID(service, kIID_IDownloadManager) && b->OnFileDownload) return QueryInterface(riid, ppv);
  // Offered whether or not OnMove and OnMoveBy are assigned; moveTo and moveBy check for a handler
  // when they are called.
  if (IsEqualGUID(service, kIID_IHTMLOMWindowServices)) return QueryInterface(riid, ppv);
  return E_NOINTERFACE;
}

STDMETHODIMP TBrowserSite::Download(IMoniker* pmk, IBindCtx* pbc, DWORD dwBindVerb,
                                    LONG grfBINDF, BINDINFO* pBindInfo, LPCOLESTR pszHeaders,
                                    LPCOLESTR pszRedir, UINT uiCP) {
  ComPtr<TBrowserSite> keepAlive(this);  // a handler may free the component
  TWebBrowser* b = engine_ ? engine_->browser() : nullptr;
  // Kept outside the lambda, so if the handler throws, the last value it assigned is returned.
  // With no handler, or once the component is being freed, E_NOTIMPL stands.
  HRESULT result = E_NOTIMPL;
  if (b && b->OnFileDownload) {
    b->RaiseEvent([&] {
      b->OnFileDownload(b, pmk, pbc, dwBindVerb, grfBINDF, pBindInfo, pszHeaders, pszRedir, uiCP,
                        result);
    });
  }
  return result;
}

STDMETHODIMP TBrowserSite::moveTo(LONG x, LONG y) {
  ComPtr<TBrowserSite> keepAlive(this);  // a handler may free the component
  TWebBrowser* b = engine_ ? engine_->browser() : nullptr;
  if (b && b->OnMove) b->RaiseEvent([&] { b->OnMove(b, x, y); });
  // The script's call succeeds whether or not a handler was there to act on it.
  return S_OK;
}

STDMETHODIMP TBrowserSite::moveBy(LONG x, LONG y) {
  ComPtr<TBrowserSite> keepAlive(this);  // a handler may free the component
  TWebBrowser* b = engine_ ? engine_->browser() : nullptr;
  if (b && b->OnMoveBy) b->RaiseEvent([&] { b->OnMoveBy(b, x, y); });
  return S_OK;
}

// ---- TBrowserEventSink -----------------------------------------------------------------------

STDMETHODIMP TBrowserEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*,
                                       EXCEPINFO*, UINT*) {
  // A handler may free the component, and with it our last reference: stay alive until we return.
  ComPtr<TBrowserEventSink> keepAlive(this);
  // Looked up once and used for the whole call. That holds even if a handler calls Free, because
  // the deletion is deferred until the control's call has returned.
  TWebBrowser* b = engine_ ? engine_->browser() : nullptr;
  if (!b) return S_OK;
  // Shared by the events with a single boolean argument. ev refers to the component's own member,
  // and the argument is decoded inside the scope, so an unassigned event costs no decoding.
  auto boolEvent = [&](TWebBrowser::TBoolEvent& ev) {
    if (ev) b->RaiseEvent([&] { ev(b, BoolOf(Arg(p, 0))); });
  };
  auto intEvent = [&](TWebBrowser::TIntEvent& ev) {
    if (ev) b->RaiseEvent([&] { ev(b, static_cast<int>(LongOf(Arg(p, 0)))); });
  };
  switch (id) {
    case DISPID_STATUSTEXTCHANGE:
      if (b->OnStatusTextChange) b->RaiseEvent([&] { b->OnStatusTextChange(b, TextOf(Arg(p, 0))); });
      break;
    case DISPID_PROGRESSCHANGE:
      if (b->OnProgressChange)
        b->RaiseEvent([&] {
          b->OnProgressChange(b, LongOf(Arg(p, 0)), LongOf(Arg(p, 1)));
        });
      break;
    case DISPID_COMMANDSTATECHANGE:
      if (b->OnCommandStateChange)
        b->RaiseEvent([&] {
          b->OnCommandStateChange(b, LongOf(Arg(p, 0)), BoolOf(Arg(p, 1)));
        });
      break;
    case DISPID_TITLECHANGE:
      if (b->OnTitleChange) b->RaiseEvent([&] { b->OnTitleChange(b, TextOf(Arg(p, 0))); });
      break;
    case DISPID_PROPERTYCHANGE:
      if (b->OnPropertyChange) b->RaiseEvent([&] { b->OnPropertyChange(b, TextOf(Arg(p, 0))); });
      break;
    case DISPID_BEFORENAVIGATE2:
      if (b->OnBeforeNavigate2) {
        // Cancel is the seventh argument, so with seven arguments it sits at rgvarg[7 - 1 - 6],
        // which is rgvarg[0].
        BoolOut cancel(Arg(p, 6));
        b->RaiseEvent([&] {
          // The VARIANTs are the control's own, not copies, so a handler that writes to one
          // changes what the control sees.
          b->OnBeforeNavigate2(b, DispOf(Arg(p, 0)), VarRef(Arg(p, 1)), VarRef(Arg(p, 2)),
                               VarRef(Arg(p, 3)), VarRef(Arg(p, 4)), VarRef(Arg(p, 5)),
                               cancel.get());
        });
      }
      break;
    case DISPID_NEWWINDOW2:
      if (b->OnNewWindow2) {
        VARIANT* pp = Arg(p, 0);
        IDispatch** ppDisp = pp && pp->vt == (VT_BYREF | VT_DISPATCH) ? pp->ppdispVal : nullptr;
        BoolOut cancel(Arg(p, 1));
        // Stands in when the control gave no usable slot, so the handler can always write through
        // ppDisp. An object stored here has nowhere to go, and the reference the handler added is
        // released below.
        IDispatch* none = nullptr;
        b->RaiseEvent([&] { b->OnNewWindow2(b, ppDisp ? ppDisp : &none, cancel.get()); });
        if (none) none->Release();
      }
      break;
    case DISPID_NEWWINDOW3:
      if (b->OnNewWindow3) {
        VARIANT* pp = Arg(p, 0);
        // Same arrangement as for NewWindow2; this notification adds the flags and the two URLs as
        // arguments 2 to 4.
        IDispatch** ppDisp = pp && pp->vt == (VT_BYREF | VT_DISPATCH) ? pp->ppdispVal : nullptr;
        BoolOut cancel(Arg(p, 1));
        IDispatch* none = nullptr;
        b->RaiseEvent([&] {
          b->OnNewWindow3(b, ppDisp ? ppDisp : &none, cancel.get(),
                          static_cast<DWORD>(LongOf(Arg(p, 2))), TextOf(Arg(p, 3)),
                          TextOf(Arg(p, 4)));
        });
        if (none) none->Release();
      }
      break;
    case DISPID_NAVIGATECOMPLETE2:
      if (b->OnNavigateComplete2)
        b->RaiseEvent([&] { b->OnNavigateComplete2(b, DispOf(Arg(p, 0)), VarRef(Arg(p, 1))); });
      break;
    case DISPID_DOCUMENTCOMPLETE:
      if (b->OnDocumentComplete)
        b->RaiseEvent([&] { b->OnDocumentComplete(b, DispOf(Arg(p, 0)), VarRef(Arg(p, 1))); });
      break;
    case DISPID_ONVISIBLE: boolEvent(b->OnVisible); break;
    case DISPID_ONTOOLBAR: boolEvent(b->OnToolBar); break;
    case DISPID_ONMENUBAR: boolEvent(b->OnMenuBar); break;
    case DISPID_ONSTATUSBAR: boolEvent(b->OnStatusBar); break;
    case DISPID_ONFULLSCREEN: boolEvent(b->OnFullScreen); break;
    case DISPID_ONTHEATERMODE: boolEvent(b->OnTheaterMode); break;
    case DISPID_ONADDRESSBAR: boolEvent(b->OnAddressBar); break;
    case DISPID_WINDOWSETRESIZABLE: boolEvent(b->OnWindowSetResizable); break;
    case DISPID_PRIVACYIMPACTEDSTATECHANGE: boolEvent(b->OnPrivacyImpactedStateChange); break;
    case DISPID_WINDOWSETLEFT: intEvent(b->OnWindowSetLeft); break;
    case DISPID_WINDOWSETTOP: intEvent(b->OnWindowSetTop); break;
    case DISPID_WINDOWSETWIDTH: intEvent(b->OnWindowSetWidth); break;
    case DISPID_WINDOWSETHEIGHT: intEvent(b->OnWindowSetHeight); break;
    case DISPID_SETSECURELOCKICON: intEvent(b->OnSetSecureLockIcon); break;
    case DISPID_WINDOWCLOSING:
      if (b->OnWindowClosing) {
        // Declared in this block, so the answer is written back before Invoke returns, also when
        // the handler asked for the component to be freed.
        BoolOut cancel(Arg(p, 1));
        b->RaiseEvent([&] { b->OnWindowClosing(b, BoolOf(Arg(p, 0)), cancel.get()); });
      }
      break;
    case DISPID_CLIENTTOHOSTWINDOW:
      if (b->OnClientToHostWindow) {
        VARIANT* vx = Arg(p, 0);
        VARIANT* vy = Arg(p, 1);
        // The handler works on plain integers that start with the control's values. They are
        // copied back only into arguments that are by-reference LONGs; for any other type the
        // handler's change stays local.
        int cx = LongOf(vx), cy = LongOf(vy);
        b->RaiseEvent([&] { b->OnClientToHostWindow(b, cx, cy); });
        if (vx && vx->vt == (VT_BYREF | VT_I4)) *vx->plVal = cx;
        if (vy && vy->vt == (VT_BYREF | VT_I4)) *vy->plVal = cy;
      }
      break;
    case DISPID_NAVIGATEERROR:
      if (b->OnNavigateError) {
        // Cancel is the last of five arguments here, after the browser object, URL, frame and
        // status code.
        BoolOut cancel(Arg(p, 4));
        b->RaiseEvent([&] {
          b->OnNavigateError(b, DispOf(Arg(p, 0)), VarRef(Arg(p, 1)), VarRef(Arg(p, 2)),
                             VarRef(Arg(p, 3)), cancel.get());
        });
      }
      break;
    case DISPID_PRINTTEMPLATEINSTANTIATION:
      if (b->OnPrintTemplateInstantiation)
        b->RaiseEvent([&] { b->OnPrintTemplateInstantiation(b, DispOf(Arg(p, 0))); });
      break;
    case DISPID_PRINTTEMPLATETEARDOWN:
      if (b->OnPrintTemplateTeardown)
        b->RaiseEvent([&] { b->OnPrintTemplateTeardown(b, DispOf(Arg(p, 0))); });
      break;
    case DISPID_UPDATEPAGESTATUS:
      if (b->OnUpdatePageStatus)
        b->RaiseEvent([&] {
          b->OnUpdatePageStatus(b, DispOf(Arg(p, 0)), VarRef(Arg(p, 1)), VarRef(Arg(p, 2)));
        });
      break;
    default:
      // Marks an event this sink does not know. A known event without a handler gets S_OK instead.
      return DISP_E_MEMBERNOTFOUND;
  }
  return S_OK;
}

}  // namespace

// The engine comes back empty: no COM object exists until the component calls Attach on it.
std::unique_ptr<TWebEngine> CreateSystemWebEngine() { return std::make_unique<TOleWebEngine>(); }
