// The login overlay: the portal's start page (a second account: the login page) laid exactly over
// the start window's framed area, and the page's only channel to the launcher.
//
// The overlay is a borderless 730 x 320 window (96-DPI units, scaled to its DPI) owned by the start window, layered with the colour
// key 0xFEFEFE (also its window colour): page pixels of exactly that colour show the start
// window's picture. It loads StartUrl off screen at (-730, -320) and is moved over the framed area
// on the second 500 ms tick after the page first completed, so the page is never seen half-built.
// A failing top-level load is retried for ever: at once after a quiet spell, else after a half
// second during which the window stays responsive.
//
// The page asks for launcher actions by navigating to "app://" addresses (core/AppCommands.h);
// every such navigation is cancelled. "loadgame" starts the game: handed to the game window of
// another launcher (a second account, core/InstanceMessages.h) or opened here as a locked tab.
#pragma once

#include "core/Dpi.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "platform/WebBrowser.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TFFrmLogin : public TForm {
 public:
  TFFrmLogin();
  ~TFFrmLogin() override;

  // The overlay's size for a DPI: 730 x 320 at 96.
  static TSize SizeAt(uint32_t dpi);

  // Set once the overlay has been moved over the start window's framed area; from then on it
  // follows the start window when that moves.
  bool Placed = false;
  bool PageLoaded = false;   // the top-level document of the current load has completed
  bool LoadFailed = false;   // the last top-level load failed
  uint32_t LastRetryTick = 0;  // tick count (CurrentTickCount) of the last reload after an error

  // The page (owned), filling the window.
  std::unique_ptr<TWebBrowser> embdwb1;
  // The placement timer (owned): 500 ms, enabled at creation, off once placed.
  TTimer tmr1;
  int tmr1Tag = 0;  // milliseconds counted since the page completed

  // The wait before a reload that follows the previous one within 500 ms: WaitWithMessages
  // (total, step). Replaceable so tests can see the waits without spending them.
  std::function<void(int total, int step)> RetryWait;

  // ---- handlers (public so tests can drive them as the control and the timer do) ----------
  void tmr1Timer();
  void embdwb1BeforeNavigate2(IDispatch* pDisp, const std::wstring& url, VARIANT_BOOL& Cancel);
  void embdwb1DocumentComplete(IDispatch* pDisp);
  void embdwb1NavigateError(IDispatch* pDisp);

  // The page's "loadgame" command: hand the game over, or open it here. `address` is the whole
  // app command address.
  void StartGame(const std::wstring& address);

 protected:
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Takes the size for the new DPI (the start window tells it when its own DPI changes); the
  // place stays the start window's business: off screen until placed, else placed anew.
  void FormDpiChanged(uint32_t oldDpi, const RECT& suggested) override;

 private:
  void FitToDpi();  // the window and its page at the size for Dpi()

  bool retried_ = false;   // a reload after an error has happened (LastRetryTick is meaningful)
  bool waiting_ = false;   // inside RetryWait: further errors meanwhile are left to that reload
};

extern TFFrmLogin* FFrmLogin;  // not owned: the application owns every form
