// TForm: a top-level window whose window class is named after the form's class ("TFFrmMain",
// "TFFrmBrowser", ...), so other processes can find it with FindWindowW.
//
// A form is created hidden; Create() makes its window and then runs its creation steps
// (FormCreate). Messages reach the virtual WndProc, which a form overrides and ends with a call to
// TForm::WndProc for default handling. Closing: WM_CLOSE asks FormCloseQuery and FormClose; the
// main form's close ends the message loop, any other form is hidden (forms are never freed while
// the program runs). Skinned containers may later replace the window procedure with their own
// (SetWindowLongPtr); they pass every message on, so WndProc still sees all of them.
//
// Window state: WindowState reads the minimised/maximised state from the window itself (hidden
// windows too). Set on a hidden form it is kept and applied by the next Show, so a form can be
// given its restored bounds and then "maximised" before it is ever seen.
#pragma once

#include <windows.h>

#include "core/InputTypes.h"

#include <cstdint>
#include <string>

enum class TCloseAction { caNone, caHide, caFree };
enum class TPosition { poDesigned, poScreenCenter };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

// What CreateWindowExW gets; a form adjusts it in CreateParams.
struct TCreateParams {
  DWORD Style = WS_POPUP | WS_CLIPCHILDREN;
  DWORD ExStyle = 0;
  UINT ClassStyle = CS_DBLCLKS;
  HWND WndParent = nullptr;  // owner of a top-level form; set to the application window by default
  int X = 0, Y = 0, Width = 100, Height = 100;
  std::wstring Caption;
};

class TForm {
 public:
  explicit TForm(std::wstring className);
  virtual ~TForm();
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;

  // Makes the window (hidden) and runs FormCreate. Called once, by TApplication::CreateForm.
  void Create();

  HWND Handle() const { return handle_; }
  bool HandleAllocated() const { return handle_ != nullptr; }
  // The form whose window `hwnd` is (not owned); null for any other window.
  static TForm* FromHandle(HWND hwnd);
  const std::wstring& ClassName() const { return className_; }

  // Screen position and outer size of the window.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetBounds(int left, int top, int width, int height);
  void SetSize(int width, int height);
  void SetPos(int left, int top);
  int ClientWidth() const;
  int ClientHeight() const;

  std::wstring Caption() const;
  void SetCaption(const std::wstring& caption);

  // Show makes the form visible and brings it to the top (centring it first when Position says so
  // and it was never shown); a window state set while hidden is applied now.
  void Show();
  // Makes the form visible without activating it or raising it above other windows.
  void ShowNoActivate();
  void Hide();
  // While every window of the process is held hidden (platform/WindowsHider.h), Show and
  // ShowNoActivate are done when the hold ends, and Hide keeps the form from coming back then.
  bool Visible() const;
  // Posts nothing: sends WM_CLOSE, which runs the close steps.
  void Close();

  TWindowState WindowState() const;
  void SetWindowState(TWindowState state);

  // Runs FormShortCut for a key-down message taken from the queue (called by the application for
  // the active form). handled: set by the form when the key must go no further.
  void IsShortCut(MSG& msg, bool& handled) { FormShortCut(msg, handled); }

  // The cursor shown over the client area (not owned: a shared system cursor); null leaves the
  // window class's. Setting a different one applies it at once, as the mouse is over the form.
  HCURSOR ClientCursor() const { return clientCursor_; }
  void SetClientCursor(HCURSOR cursor);

  // The DPI the window draws at: its monitor's, read when the window is made and changed by
  // WM_DPICHANGED (96 before the window exists, and wherever the process is not DPI-aware).
  uint32_t Dpi() const { return dpi_; }
  // A length in 96-DPI units (as the skin's layout is written) in this window's pixels.
  int Scaled(int value) const;

  TPosition Position = TPosition::poDesigned;
  // Background colour (COLORREF) for forms that paint a background of their own; CLR_INVALID
  // (the default): the form paints everything itself.
  COLORREF Color = CLR_INVALID;

 protected:
  // Window styles and first bounds; called by Create before the window exists.
  virtual void CreateParams(TCreateParams& params);
  // The form's creation steps, run once the window exists.
  virtual void FormCreate() {}
  // Runs once, just before the window first becomes visible (Show, ShowNoActivate or a
  // ShowWindow of any caller). A form that starts hidden measures and paints its text here rather
  // than in FormCreate: the first GDI+ font of a process builds the whole installed-font
  // collection (about 13 MB under Wine), which windows nobody has seen yet should not cost.
  virtual void FormFirstShow() {}
  // WM_CLOSE: set canClose false to refuse.
  virtual void FormCloseQuery(bool& /*canClose*/) {}
  // WM_CLOSE accepted: action starts as caFree for the main form, caHide for others.
  virtual void FormClose(TCloseAction& /*action*/) {}
  // A key-down message (WM_KEYDOWN/WM_SYSKEYDOWN) while this form is the active form, after the
  // application's OnShortCut left it unhandled.
  virtual void FormShortCut(MSG& /*msg*/, bool& /*handled*/) {}
  // Mouse messages of the client area, in client coordinates; WndProc calls these and answers
  // the message itself. Any of the three buttons counts.
  virtual void FormMouseDown(TMouseButton /*button*/, int /*x*/, int /*y*/) {}
  virtual void FormMouseUp(TMouseButton /*button*/, int /*x*/, int /*y*/) {}
  virtual void FormMouseMove(int /*x*/, int /*y*/) {}
  // The second press of a quick double click (form classes have CS_DBLCLKS, so it arrives as a
  // double-click message instead of a press). By default it is a press like any other.
  virtual void FormDblClick(TMouseButton button, int x, int y) { FormMouseDown(button, x, y); }
  // Every message of the window. Overrides end with `return TForm::WndProc(msg, wParam, lParam);`.
  virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
  // WM_DPICHANGED: the window now lies on a monitor of another DPI (or that monitor's scale
  // changed). Dpi() already gives the new DPI; suggested is the rectangle the system proposes,
  // in screen pixels. A form lays itself out and takes the pictures and fonts of the new DPI;
  // this default only takes the suggested rectangle.
  virtual void FormDpiChanged(uint32_t oldDpi, const RECT& suggested);

 private:
  static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  void RegisterWindowClass(const TCreateParams& params);
  void CenterOnScreen();
  void RunFirstShow();

  std::wstring className_;
  HWND handle_ = nullptr;
  HCURSOR clientCursor_ = nullptr;  // not owned
  uint32_t dpi_ = 96;
  bool shownOnce_ = false;       // shown through Show or ShowNoActivate
  bool firstShowDone_ = false;   // FormFirstShow has run
  bool hasPendingState_ = false;  // a state set while hidden, applied by Show
  TWindowState pendingState_ = TWindowState::wsNormal;
};
