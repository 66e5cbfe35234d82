#include "platform/ScriptedWebEngine.h"

#include "platform/ComDispatch.h"

#include <algorithm>
#include <vector>

namespace {

// A browser object with an identity and nothing else: enough to tell the page from its frames.
class TScriptDispatch : public TDispatchObject {
 public:
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                      UINT*) override {
    // Calls by dispatch id all fail; callers can only hold the object and compare its pointer.
    return DISP_E_MEMBERNOTFOUND;
  }
};

ComPtr<IDispatch> MakeDispatch() {
  // The new object goes in through put, which adds no reference. Building the ComPtr from the raw
  // pointer would add one that nobody releases.
  ComPtr<IDispatch> d;
  *d.put() = new TScriptDispatch();
  return d;
}

struct BstrVariant {
  VARIANT v;
  explicit BstrVariant(const std::wstring& s) {
    VariantInit(&v);
    v.vt = VT_BSTR;
    // The length is passed along, so the copy doesn't stop at an embedded null character.
    // VariantClear frees the string later.
    v.bstrVal = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
  }
  ~BstrVariant() { VariantClear(&v); }
};

}  // namespace

// The top-level object is made once and kept for the engine's life, so handlers can recognise the
// page by comparing pointers.
TScriptedWebEngine::TScriptedWebEngine() : app_(MakeDispatch()) {}
TScriptedWebEngine::~TScriptedWebEngine() = default;

bool TScriptedWebEngine::Attach(HWND, TWebBrowser* browser) {
  browser_ = browser;
  return true;
}

void TScriptedWebEngine::Detach() { browser_ = nullptr; }

TScriptedWebEngine* TScriptedWebEngine::Of(TWebBrowser* browser) {
  return browser && browser->Engine() ? browser->Engine()->AsScripted() : nullptr;
}

ComPtr<IDispatch> TScriptedWebEngine::NewFrame() { return MakeDispatch(); }

HRESULT TScriptedWebEngine::Navigate(const std::wstring& url) {
  navigations.push_back(url);
  if (FAILED(navigateResult)) return navigateResult;
  if (raiseOnNavigate) {
    RaiseBeforeNavigate(url);
  } else {
    readyState = 1;
    busy = true;
  }
  return S_OK;
}

bool TScriptedWebEngine::RaiseBeforeNavigate(const std::wstring& url, IDispatch* frame) {
  TWebBrowser* b = browser_;
  if (!b) return false;
  // Passing the engine's own top-level object counts the same as passing null. An object from
  // NewFrame is not top-level, so its navigation leaves readyState and busy alone.
  bool topLevel = !frame || frame == app_.get();
  IDispatch* disp = frame ? frame : app_.get();
  BstrVariant address(url), target(L""), headers(L"");
  VARIANT flags, post;
  VariantInit(&flags);
  VariantInit(&post);
  flags.vt = VT_I4;
  flags.lVal = 0;
  VARIANT_BOOL cancel = VARIANT_FALSE;
  // Holds a reference of its own, so the object outlives the event even if a handler drops the
  // others.
  ComPtr<IDispatch> keep(disp);
  if (b->OnBeforeNavigate2) {
    // Like the system control, the engine goes on with its own state after the event, also when
    // a handler freed the component meanwhile (the deletion waits until this call returned).
    b->RaiseEvent([&] {
      b->OnBeforeNavigate2(b, disp, &address.v, &flags, &target.v, &post, &headers.v, cancel);
    });
  }
  // browser_ is read again because a handler may have detached the engine. Without any handler
  // cancel stays VARIANT_FALSE, so a top-level navigation still goes to readyState 1 and busy.
  if (cancel == VARIANT_FALSE && topLevel && browser_) {
    readyState = 1;
    busy = true;
  }
  return cancel != VARIANT_FALSE;
}

ComPtr<IDispatch> TScriptedWebEngine::RaiseNewWindow2(bool* cancelOut) {
  ComPtr<IDispatch> result;
  VARIANT_BOOL cancel = VARIANT_FALSE;
  TWebBrowser* b = browser_;
  if (b && b->OnNewWindow2) {
    IDispatch* disp = nullptr;
    b->RaiseEvent([&] { b->OnNewWindow2(b, &disp, cancel); });
    *result.put() = disp;  // takes the reference the handler gave
  }
  // Written without a handler as well; the caller then gets false and a null result.
  if (cancelOut) *cancelOut = cancel != VARIANT_FALSE;
  return result;
}

void TScriptedWebEngine::RaiseDocumentComplete(const std::wstring& url, IDispatch* frame) {
  TWebBrowser* b = browser_;
  if (!b || !b->OnDocumentComplete) return;
  ComPtr<IDispatch> keep(frame ? frame : app_.get());
  BstrVariant address(url);
  b->RaiseEvent([&] { b->OnDocumentComplete(b, keep.get(), &address.v); });
}

bool TScriptedWebEngine::RaiseNavigateError(const std::wstring& url, long status,
                                            IDispatch* frame) {
  TWebBrowser* b = browser_;
  VARIANT_BOOL cancel = VARIANT_FALSE;
  if (!b || !b->OnNavigateError) return false;
  ComPtr<IDispatch> keep(frame ? frame : app_.get());
  BstrVariant address(url), target(L"");
  VARIANT code;
  VariantInit(&code);
  // The status travels as a 32-bit integer variant: 404 reaches the handler as lVal 404.
  code.vt = VT_I4;
  code.lVal = status;
  b->RaiseEvent([&] { b->OnNavigateError(b, keep.get(), &address.v, &target.v, &code, cancel); });
  return cancel != VARIANT_FALSE;
}

void TScriptedWebEngine::RaiseTitleChange(const std::wstring& title) {
  TWebBrowser* b = browser_;
  if (b && b->OnTitleChange) b->RaiseEvent([&] { b->OnTitleChange(b, title); });
}

void TScriptedWebEngine::RaiseCommandStateChange(int command, bool enable) {
  TWebBrowser* b = browser_;
  if (b && b->OnCommandStateChange)
    b->RaiseEvent([&] {
      // VARIANT_TRUE is -1, so the bool is translated rather than cast.
      b->OnCommandStateChange(b, command, enable ? VARIANT_TRUE : VARIANT_FALSE);
    });
}

bool TScriptedWebEngine::RaiseWindowClosing(bool isChild) {
  VARIANT_BOOL cancel = VARIANT_FALSE;
  TWebBrowser* b = browser_;
  if (b && b->OnWindowClosing)
    b->RaiseEvent([&] {
      b->OnWindowClosing(b, isChild ? VARIANT_TRUE : VARIANT_FALSE, cancel);
    });
  return cancel != VARIANT_FALSE;
}

void TScriptedWebEngine::RaiseMoveTo(int x, int y) {
  TWebBrowser* b = browser_;
  if (b && b->OnMove) b->RaiseEvent([&] { b->OnMove(b, x, y); });
}

void TScriptedWebEngine::RaiseMoveBy(int x, int y) {
  TWebBrowser* b = browser_;
  if (b && b->OnMoveBy) b->RaiseEvent([&] { b->OnMoveBy(b, x, y); });
}

HRESULT TScriptedWebEngine::DrawContent(HDC dc, int width, int height) {
  if (!pattern) return E_NOTIMPL;
  // Odd sizes give the extra pixel to the right and bottom: at 5 by 3, midX is 2 and midY is 1, so
  // the top-left quarter is 2 by 1 and the bottom-right 3 by 2. FillRect leaves out the right and
  // bottom edges, so the quarters meet without overlapping.
  const int midX = width / 2, midY = height / 2;
  const RECT quarters[4] = {{0, 0, midX, midY}, {midX, 0, width, midY},
                            {0, midY, midX, height}, {midX, midY, width, height}};
  for (int i = 0; i < 4; ++i) {
    ScopedGdiObj<HBRUSH> brush(CreateSolidBrush(PatternColors[i]));
    FillRect(dc, &quarters[i], brush);
  }
  return S_OK;
}

HRESULT TScriptedWebEngine::SetOpticalZoom(int percent) {
  zooms.push_back(percent);
  return S_OK;
}

namespace {
// The scopes alive, oldest first (user-interface thread only): the newest one's engines are made.
std::vector<const ScopedScriptedWebEngines*>& LiveScopes() {
  static std::vector<const ScopedScriptedWebEngines*> scopes;
  return scopes;
}
}  // namespace

ScopedScriptedWebEngines::ScopedScriptedWebEngines(HRESULT navigateResult)
    : navigateResult_(navigateResult) {
  LiveScopes().push_back(this);
  Install();
}

ScopedScriptedWebEngines::~ScopedScriptedWebEngines() {
  std::vector<const ScopedScriptedWebEngines*>& scopes = LiveScopes();
  scopes.erase(std::remove(scopes.begin(), scopes.end(), this), scopes.end());
  if (scopes.empty())
    SetWebEngineFactory(nullptr);
  else
    scopes.back()->Install();
}

void ScopedScriptedWebEngines::Install() const {
  const HRESULT result = navigateResult_;
  SetWebEngineFactory([result] {
    auto engine = std::make_unique<TScriptedWebEngine>();
    engine->navigateResult = result;
    return engine;
  });
}
