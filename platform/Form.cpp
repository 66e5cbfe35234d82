/*
 * Ties a native window to a C++ object and runs its life from creation to close. The object
 * pointer travels through CreateWindowExW into WM_NCCREATE, where the static procedure stores it
 * in the window; later messages find it there and go to the virtual WndProc. Create must come
 * before showing, since Show, Hide and the state calls do nothing without a handle. The pending
 * window state, the first-show flags and the DPI are shared between the message path and the show
 * methods.
 */
#include "platform/Form.h"

#include "core/Dpi.h"
#include "platform/Application.h"
#include "platform/Dpi.h"
#include "platform/WindowsHider.h"

namespace {
// The window property that names a window's form.
const wchar_t kFormProp[] = L"LauncherTForm";

int ShowCommandOf(TWindowState state) {
  switch (state) {
    case TWindowState::wsMaximized: return SW_SHOWMAXIMIZED;
    case TWindowState::wsMinimized: return SW_SHOWMINIMIZED;
    default: return SW_SHOWNORMAL;
  }
}
}  // namespace

// Makes no window: during base construction a derived form's CreateParams and WndProc overrides
// could not be reached yet, so Create does that work later.
TForm::TForm(std::wstring className) : className_(std::move(className)) {}

// The derived part is already gone here. With the user data cleared, StaticWndProc finds no object
// and leaves the messages of DestroyWindow to DefWindowProcW. A window destroyed earlier has
// already reset handle_ in WM_NCDESTROY, so nothing is destroyed twice.
TForm::~TForm() {
  if (handle_) {
    // The window must not call back into a half-destroyed object, nor a hold end show it.
    SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
    TWindowsHider::NoteHide(handle_);
    DestroyWindow(handle_);
  }
}

// An override that skips this base call leaves WndParent null, and the form then has no owner
// window.
void TForm::CreateParams(TCreateParams& params) {
  params.WndParent = Application.Handle();
}

void TForm::RegisterWindowClass(const TCreateParams& params) {
  HINSTANCE inst = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing = {sizeof(existing)};
  // Forms with the same class name share one registration, so the ClassStyle of the first one
  // created applies to them all.
  if (GetClassInfoExW(inst, className_.c_str(), &existing)) return;
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof(wc);
  wc.style = params.ClassStyle;
  wc.lpfnWndProc = StaticWndProc;
  wc.hInstance = inst;
  wc.hIcon = LoadIconW(inst, L"MAINICON");
  wc.hIconSm = wc.hIcon;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = nullptr;  // forms paint everything themselves: no erase flicker
  wc.lpszClassName = className_.c_str();
  RegisterClassExW(&wc);
}

void TForm::Create() {
  if (handle_) return;
  TCreateParams params;
  CreateParams(params);
  RegisterWindowClass(params);
  // WS_VISIBLE is masked out even if a form asks for it, because a window made visible here would
  // appear before FormCreate has run.
  CreateWindowExW(params.ExStyle, className_.c_str(), params.Caption.c_str(),
                  params.Style & ~WS_VISIBLE, params.X, params.Y, params.Width, params.Height,
                  params.WndParent, nullptr, GetModuleHandleW(nullptr), this);
  // handle_ was set by WM_NCCREATE.
  if (handle_) FormCreate();
}

LRESULT CALLBACK TForm::StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  TForm* self = nullptr;
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lParam);
    self = static_cast<TForm*>(cs->lpCreateParams);
    // Set here rather than from CreateWindowExW's result, so handle_ and dpi_ are already valid
    // for messages sent during creation, such as WM_CREATE.
    self->handle_ = hwnd;
    self->dpi_ = WindowDpi(hwnd);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    SetPropW(hwnd, kFormProp, self);
  } else {
    self = reinterpret_cast<TForm*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  // Some messages, WM_GETMINMAXINFO for one, arrive before WM_NCCREATE, when no object is attached
  // yet.
  if (!self) return DefWindowProcW(hwnd, msg, wParam, lParam);
  LRESULT result = 0;
  bool ok = false;
  Application.Guard([&] {
    result = self->WndProc(msg, wParam, lParam);
    ok = true;
  });
  // ok stays false when WndProc did not return normally; the message then gets the system's
  // default answer.
  if (!ok) result = DefWindowProcW(hwnd, msg, wParam, lParam);
  // WM_NCDESTROY is the last message a window gets, so the links are cut only after WndProc has
  // seen it.
  if (msg == WM_NCDESTROY) {
    RemovePropW(hwnd, kFormProp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->handle_ = nullptr;
  }
  return result;
}

int TForm::Scaled(int value) const { return DpiScale(value, dpi_); }

void TForm::FormDpiChanged(uint32_t /*oldDpi*/, const RECT& suggested) {
  SetWindowPos(handle_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetClientCursor(HCURSOR cursor) {
  if (cursor == clientCursor_) return;
  clientCursor_ = cursor;
  // WM_SETCURSOR comes only with mouse activity, hence the direct call. For null nothing changes
  // at once; the next WM_SETCURSOR reaches DefWindowProcW, which restores the class cursor.
  if (cursor) SetCursor(cursor);
}

namespace {

// The cast to short keeps the sign: with the mouse captured left of the client area, a low word of
// 0xFFFB means -5, not 65531.
int ClientX(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
int ClientY(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

}  // namespace

LRESULT TForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Mouse messages end in the form's handlers; nothing of the form is touched afterwards, so a
  // handler may close or hide it.
  switch (msg) {
    case WM_LBUTTONDOWN: FormMouseDown(mbLeft, ClientX(lParam), ClientY(lParam)); return 0;
    case WM_RBUTTONDOWN: FormMouseDown(mbRight, ClientX(lParam), ClientY(lParam)); return 0;
    case WM_MBUTTONDOWN: FormMouseDown(mbMiddle, ClientX(lParam), ClientY(lParam)); return 0;
    case WM_LBUTTONDBLCLK: FormDblClick(mbLeft, ClientX(lParam), ClientY(lParam)); return 0;
    case WM_RBUTTONDBLCLK: FormDblClick(mbRight, ClientX(lParam), ClientY(lParam)); return 0;
    case WM_MBUTTONDBLCLK: FormDblClick(mbMiddle, ClientX(lParam), ClientY(lParam)); return 0;
    case WM_LBUTTONUP: FormMouseUp(mbLeft, ClientX(lParam), ClientY(lParam)); return 0;
    case WM_RBUTTONUP: FormMouseUp(mbRight, ClientX(lParam), ClientY(lParam)); return 0;
    case WM_MBUTTONUP: FormMouseUp(mbMiddle, ClientX(lParam), ClientY(lParam)); return 0;
    case WM_MOUSEMOVE: FormMouseMove(ClientX(lParam), ClientY(lParam)); return 0;
  }
  // Sent before the window shows, whoever shows it.
  if (msg == WM_SHOWWINDOW && wParam) RunFirstShow();
  // Limited to HTCLIENT so that borders keep their sizing cursors. Returning TRUE keeps
  // DefWindowProcW from setting the class cursor again.
  if (msg == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT && clientCursor_) {
    SetCursor(clientCursor_);
    return TRUE;
  }
  if (msg == WM_DPICHANGED && lParam) {
    const uint32_t oldDpi = dpi_;
    // Stored before FormDpiChanged runs, so Dpi() and Scaled() already answer for the new monitor
    // there; a zero DPI falls back to the default.
    dpi_ = LOWORD(wParam) ? LOWORD(wParam) : kDefaultDpi;
    FormDpiChanged(oldDpi, *reinterpret_cast<const RECT*>(lParam));
    return 0;
  }
  // Each path returns 0 without DefWindowProcW, whose default for WM_CLOSE would destroy the
  // window. After FormClose only caNone makes a difference; whether the program ends depends on
  // isMain.
  if (msg == WM_CLOSE) {
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) return 0;
    bool isMain = Application.MainForm() == this;
    TCloseAction action = isMain ? TCloseAction::caFree : TCloseAction::caHide;
    FormClose(action);
    if (action == TCloseAction::caNone) return 0;
    if (isMain) {
      Hide();
      Application.Terminate();
    } else {
      Hide();
    }
    return 0;
  }
  return DefWindowProcW(handle_, msg, wParam, lParam);
}

// The rectangle starts zeroed, so this and the getters below give 0 when there is no window.
int TForm::Left() const {
  RECT r = {};
  GetWindowRect(handle_, &r);
  return r.left;
}
int TForm::Top() const {
  RECT r = {};
  GetWindowRect(handle_, &r);
  return r.top;
}
int TForm::Width() const {
  RECT r = {};
  GetWindowRect(handle_, &r);
  return r.right - r.left;
}
int TForm::Height() const {
  RECT r = {};
  GetWindowRect(handle_, &r);
  return r.bottom - r.top;
}
int TForm::ClientWidth() const {
  RECT r = {};
  GetClientRect(handle_, &r);
  // A client rectangle starts at 0,0, so its right edge is the width.
  return r.right;
}
int TForm::ClientHeight() const {
  RECT r = {};
  GetClientRect(handle_, &r);
  return r.bottom;
}

void TForm::SetBounds(int left, int top, int width, int height) {
  SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}
void TForm::SetSize(int width, int height) {
  SetWindowPos(handle_, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}
void TForm::SetPos(int left, int top) {
  SetWindowPos(handle_, nullptr, left, top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

std::wstring TForm::Caption() const {
  int n = GetWindowTextLengthW(handle_);
  // One extra character holds the terminator: for "Home" n is 4, the buffer 5, and the resize cuts
  // it back to 4. The second count decides, as the first may be larger than the real text.
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  n = GetWindowTextW(handle_, &text[0], n + 1);
  text.resize(static_cast<size_t>(n > 0 ? n : 0));
  return text;
}
void TForm::SetCaption(const std::wstring& caption) { SetWindowTextW(handle_, caption.c_str()); }

void TForm::CenterOnScreen() {
  int w = Width(), h = Height();
  // Uses the primary monitor: on a 1920 pixel wide screen an 800 pixel form gets left = 560.
  SetPos((GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2);
}

TForm* TForm::FromHandle(HWND hwnd) {
  return hwnd ? static_cast<TForm*>(GetPropW(hwnd, kFormProp)) : nullptr;
}

void TForm::RunFirstShow() {
  if (firstShowDone_) return;
  // Set before the call, so a show triggered inside FormFirstShow does not run it again.
  firstShowDone_ = true;
  FormFirstShow();
}

void TForm::Show() {
  if (!handle_) return;
  // Everything held hidden (the boss key): the form shows when the hold ends.
  if (TWindowsHider::DeferShow(handle_, [this] { Show(); })) return;
  // A deferred Show returned above this point, so centring and the pending state are still due
  // when it is repeated.
  if (!shownOnce_ && Position == TPosition::poScreenCenter) CenterOnScreen();
  shownOnce_ = true;
  RunFirstShow();
  if (hasPendingState_) {
    // Cleared before ShowWindow, so handlers running inside that call read the state from the
    // window's style.
    hasPendingState_ = false;
    ShowWindow(handle_, ShowCommandOf(pendingState_));
  } else {
    ShowWindow(handle_, SW_SHOW);
  }
  BringWindowToTop(handle_);
}

void TForm::ShowNoActivate() {
  if (!handle_) return;
  if (TWindowsHider::DeferShow(handle_, [this] { ShowNoActivate(); })) return;
  if (!shownOnce_ && Position == TPosition::poScreenCenter) CenterOnScreen();
  shownOnce_ = true;
  RunFirstShow();
  // A pending wsNormal is simply dropped, as SW_SHOWNOACTIVATE already shows the window at its
  // normal size.
  if (hasPendingState_ && pendingState_ != TWindowState::wsNormal) {
    hasPendingState_ = false;
    ShowWindow(handle_, pendingState_ == TWindowState::wsMaximized ? SW_SHOWMAXIMIZED
                                                                   : SW_SHOWMINNOACTIVE);
  } else {
    hasPendingState_ = false;
    ShowWindow(handle_, SW_SHOWNOACTIVATE);
  }
}

TWindowState TForm::WindowState() const {
  if (!handle_) return TWindowState::wsNormal;
  // The pending state counts only while the window is hidden; once visible, the style bits decide,
  // with minimised tested first.
  if (hasPendingState_ && !IsWindowVisible(handle_)) return pendingState_;
  const LONG_PTR style = GetWindowLongPtrW(handle_, GWL_STYLE);
  if (style & WS_MINIMIZE) return TWindowState::wsMinimized;
  if (style & WS_MAXIMIZE) return TWindowState::wsMaximized;
  return TWindowState::wsNormal;
}

void TForm::SetWindowState(TWindowState state) {
  if (!handle_) return;
  if (!IsWindowVisible(handle_)) {
    // Applied when the form is shown; a hidden window must not show itself now.
    hasPendingState_ = true;
    // Repeated calls on a hidden form overwrite each other; the last state wins.
    pendingState_ = state;
    return;
  }
  if (state == WindowState()) return;
  switch (state) {
    case TWindowState::wsMaximized: ShowWindow(handle_, SW_MAXIMIZE); break;
    case TWindowState::wsMinimized: ShowWindow(handle_, SW_MINIMIZE); break;
    default: ShowWindow(handle_, SW_RESTORE); break;
  }
}

void TForm::Hide() {
  if (!handle_) return;
  TWindowsHider::NoteHide(handle_);  // held hidden: it stays hidden when the hold ends
  ShowWindow(handle_, SW_HIDE);
}

bool TForm::Visible() const { return handle_ && IsWindowVisible(handle_); }

void TForm::Close() {
  // SendMessageW waits, so on return the form has either refused or gone through its close steps.
  if (handle_) SendMessageW(handle_, WM_CLOSE, 0, 0);
}
