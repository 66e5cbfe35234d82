#include "platform/WebBrowser.h"

#include "core/PageZoom.h"
#include "platform/Application.h"
#include "platform/Dpi.h"
#include "platform/ScopedWin.h"

#include <mshtmhst.h>

#include <vector>

namespace {

const wchar_t kHostClass[] = L"TWebBrowserHost";

TWebEngineFactory& EngineFactory() {
  static TWebEngineFactory factory;
  return factory;
}

void RegisterHostClass(WNDPROC proc) {
  HINSTANCE inst = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing = {sizeof(existing)};
  if (GetClassInfoExW(inst, kHostClass, &existing)) return;
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = proc;
  wc.hInstance = inst;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kHostClass;
  RegisterClassExW(&wc);
}

// Posted to the parking window: free the components whose Free was deferred. The message carries
// nothing: only components listed in PendingFrees() are ever deleted, whoever posted it.
const UINT kFreePendingMessage = WM_APP + 0x51;

// Components freed during one of their own events, waiting for the control's call to return
// (owned by this list until deleted).
std::vector<TWebBrowser*>& PendingFrees() {
  static std::vector<TWebBrowser*> pending;
  return pending;
}

// Parent of components created without one: a hidden top-level window of this process.
HWND ParkingWindow() {
  static HWND parking = nullptr;
  if (!parking || !IsWindow(parking)) {
    parking = CreateWindowExW(0, kHostClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  }
  return parking;
}

}  // namespace

void SetWebEngineFactory(TWebEngineFactory factory) { EngineFactory() = std::move(factory); }

void RouteEventException(const std::exception* error) { Application.HandleException(error); }

void SetBrowserEmulationFor(const wchar_t* valueName) {
  ScopedRegKey key(ScopedRegKey::Create,
                   L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\"
                   L"FEATURE_BROWSER_EMULATION",
                   KEY_QUERY_VALUE | KEY_SET_VALUE);
  if (!key) return;
  // IE11 mode where the page asks for standards with its DOCTYPE; portal pages without one keep
  // the quirks mode they were written for.
  const DWORD wanted = 11000;
  DWORD current = 0, size = sizeof(current), type = 0;
  const LONG status =
      RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE*>(&current), &size);
  // Only an absent value or one this program wrote itself (11001 before) is ours to set: any
  // other is the player's choice for this program and stays.
  const bool ours = status == ERROR_FILE_NOT_FOUND ||
                    (status == ERROR_SUCCESS && type == REG_DWORD && size == sizeof(DWORD) &&
                     current == 11001);
  if (ours)
    RegSetValueExW(key, valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&wanted),
                   sizeof(wanted));
}

void EnsureBrowserEmulation() {
  static bool done = false;
  if (done) return;
  done = true;
  wchar_t path[MAX_PATH] = {};
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;
  const wchar_t* exe = path;
  for (const wchar_t* p = path; *p; ++p)
    if (*p == L'\\' || *p == L'/') exe = p + 1;
  SetBrowserEmulationFor(exe);
}

TWebBrowser::TWebBrowser(HWND parent) {
  RegisterHostClass(HostWndProc);
  if (!parent) parent = ParkingWindow();
  host_ = CreateWindowExW(0, kHostClass, L"", WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0,
                          0, 0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  SetWindowLongPtrW(host_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  engine_ = EngineFactory() ? EngineFactory()() : CreateSystemWebEngine();
  if (engine_ && host_) attached_ = engine_->Attach(host_, this);
}

TWebBrowser::~TWebBrowser() {
  freePending_ = true;  // nothing more is raised while the engine goes
  if (engine_ && attached_) engine_->Detach();
  engine_.reset();
  if (host_) {
    SetWindowLongPtrW(host_, GWLP_USERDATA, 0);
    DestroyWindow(host_);
  }
}

void TWebBrowser::Free(std::unique_ptr<TWebBrowser> browser) {
  if (!browser) return;
  if (browser->eventDepth_ > 0) {
    TWebBrowser* raw = browser.release();
    raw->freePending_ = true;
    raw->SetVisible(false);
    PendingFrees().push_back(raw);
    return;  // EndEvent of the outermost event posts the deletion
  }
  browser.reset();
}

void TWebBrowser::EndEvent() {
  // The control raised the event from inside one of its own calls, which is still running: the
  // deletion waits for the message loop, when that call has returned.
  if (--eventDepth_ == 0 && freePending_) PostMessageW(ParkingWindow(), kFreePendingMessage, 0, 0);
}

void TWebBrowser::FreePendingComponents() {
  std::vector<TWebBrowser*> due;
  std::vector<TWebBrowser*>& pending = PendingFrees();
  for (auto it = pending.begin(); it != pending.end();) {
    if ((*it)->eventDepth_ == 0) {  // one still inside an event is posted again when it ends
      due.push_back(*it);
      it = pending.erase(it);
    } else {
      ++it;
    }
  }
  for (TWebBrowser* browser : due) delete browser;
}

LRESULT CALLBACK TWebBrowser::HostWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kFreePendingMessage) {
    FreePendingComponents();
    return 0;
  }
  auto* self = reinterpret_cast<TWebBrowser*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self && msg == WM_SIZE && self->engine_ && self->attached_) {
    self->engine_->Resize(LOWORD(lParam), HIWORD(lParam));
    return 0;
  }
  if (msg == WM_ERASEBKGND && self && self->attached_) return 1;  // the engine paints it all
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

HRESULT TWebBrowser::Navigate(const std::wstring& url) {
  return attached_ ? engine_->Navigate(url) : E_FAIL;
}
void TWebBrowser::Refresh() {
  if (!attached_) return;
  engine_->Refresh();
  // The system control raises no DocumentComplete for a reload, so a zoom the page was given is
  // asked for again here (and again by the owner when a new document completes).
  const int optical = OpticalZoom();
  if (optical != 100) engine_->SetOpticalZoom(optical);
}
void TWebBrowser::Stop() {
  if (attached_) engine_->Stop();
}
int TWebBrowser::ReadyState() { return attached_ ? engine_->ReadyState() : 0; }
bool TWebBrowser::Busy() { return attached_ && engine_->Busy(); }
ComPtr<IDispatch> TWebBrowser::Application() {
  return attached_ ? engine_->Application() : ComPtr<IDispatch>();
}
HRESULT TWebBrowser::TranslateAccelerator(MSG* msg) {
  return attached_ ? engine_->TranslateAccelerator(msg) : S_FALSE;
}

HRESULT TWebBrowser::DrawContent(HDC dc, int width, int height) {
  return attached_ ? engine_->DrawContent(dc, width, height) : E_FAIL;
}
HRESULT TWebBrowser::SetZoom(int percent) {
  zoom_ = percent;
  return ApplyZoom();
}
HRESULT TWebBrowser::ApplyZoom() {
  return attached_ ? engine_->SetOpticalZoom(OpticalZoom()) : E_FAIL;
}
int TWebBrowser::OpticalZoom() const {
  return OpticalZoomFor(zoom_, host_ ? WindowDpi(host_) : SystemDpi(), SystemDpi());
}

namespace {
RECT BoundsInParent(HWND wnd) {
  RECT r = {};
  GetWindowRect(wnd, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(wnd), reinterpret_cast<POINT*>(&r), 2);
  return r;
}
}  // namespace

int TWebBrowser::Left() const { return BoundsInParent(host_).left; }
int TWebBrowser::Top() const { return BoundsInParent(host_).top; }
int TWebBrowser::Width() const {
  RECT r = BoundsInParent(host_);
  return r.right - r.left;
}
int TWebBrowser::Height() const {
  RECT r = BoundsInParent(host_);
  return r.bottom - r.top;
}
void TWebBrowser::SetBounds(int left, int top, int width, int height) {
  SetWindowPos(host_, nullptr, left, top, width < 0 ? 0 : width, height < 0 ? 0 : height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}
bool TWebBrowser::Visible() const { return (GetWindowLongW(host_, GWL_STYLE) & WS_VISIBLE) != 0; }
void TWebBrowser::SetVisible(bool visible) {
  ShowWindow(host_, visible ? SW_SHOWNA : SW_HIDE);
}
HWND TWebBrowser::ParentWindow() const { return GetParent(host_); }
void TWebBrowser::SetParentWindow(HWND parent) {
  if (parent && parent != GetParent(host_)) SetParent(host_, parent);
}
void TWebBrowser::SendToBack() {
  SetWindowPos(host_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWebBrowser::SetUserInterfaceOptions(DWORD flags) {
  uiOptions_ = flags;
  if (attached_) engine_->OptionsChanged();
}
DWORD TWebBrowser::HostInfoFlags() const {
  return uiOptions_ | DOCHOSTUIFLAG_DPI_AWARE;
}
void TWebBrowser::SetSilent(bool silent) {
  silent_ = silent;
  if (attached_) engine_->OptionsChanged();
}

bool TWebBrowser::IsTopLevel(IDispatch* pDisp) {
  ComPtr<IDispatch> top = Application();
  return SameComObject(pDisp, top.get());
}

std::wstring VariantText(const VARIANT* v) {
  if (!v) return std::wstring();
  if (v->vt == VT_BSTR && v->bstrVal) return std::wstring(v->bstrVal, SysStringLen(v->bstrVal));
  VARIANT tmp;
  VariantInit(&tmp);
  std::wstring out;
  if (SUCCEEDED(VariantChangeType(&tmp, const_cast<VARIANT*>(v), 0, VT_BSTR)) && tmp.bstrVal)
    out.assign(tmp.bstrVal, SysStringLen(tmp.bstrVal));
  VariantClear(&tmp);
  return out;
}

bool SameComObject(IUnknown* a, IUnknown* b) {
  if (!a || !b) return false;
  if (a == b) return true;
  ComPtr<IUnknown> ua, ub;
  a->QueryInterface(IID_IUnknown, ua.put_void());
  b->QueryInterface(IID_IUnknown, ub.put_void());
  return ua && ua.get() == ub.get();
}
