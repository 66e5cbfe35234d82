// The game window: a borderless window that draws its own frame. A skinned title band 32 pixels
// high (program icon, tab bar, toolbar, minimise/maximise/close) lies in one UI container at the
// client point (1, 1); a 1-pixel border line runs round the window; the active game page fills the
// page area below the band (the whole window in full-screen mode).
//
// The window resizes from 5-pixel zones on its edges (corners first), keeps at least 850x560,
// fits a restore larger than the work area of its monitor into it, is dragged by the band's
// background and the empty tab-bar area, and opens maximised. Its commands: the toolbar, the
// tools menu `pmNotify` (also the notification icon's menu), F5/F10/F11, full-screen mode, hiding
// to the notification area with the game sound muted meanwhile, and the reactions to the tab
// set's events; besides, F12 (a screenshot of the active page) and Ctrl + wheel/=/-/0 (the active
// page's zoom).
//
// Those sizes are 96-DPI units: the window lays itself out in the pixels of its DPI (Scaled) with
// the skin pictures drawn for it, and again when it moves to a monitor of another DPI.
//
// It opens with the placement saved when the launcher last ended (FrmBrowserPlacement.cpp), and
// takes part in the boss key Ctrl+Alt+B of every launcher, holding the keys when it is first
// (services/BossKey.h).
//
// Created hidden with the other launcher windows; shown when a game starts, hidden when its last
// tab closes or when it goes to the notification area. Never freed while the program runs.
// Everything runs on the user-interface thread.
#pragma once

#include "browser/stdBrowser.h"
#include "core/WindowPlacement.h"
#include "platform/Form.h"
#include "platform/PopupMenu.h"
#include "platform/ScopedWin.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "services/BossKey.h"
#include "ui/ResizeStepPlan.h"
#include "ui/stdUIContainer.h"
#include "ui/stdUISkin.h"
#include "ui/stdUIToolbar.h"

#include <memory>
#include <vector>

class TFFrmScreenshotNotice;
class TstdUIbutton;
class TstdUIGraphics;
class TstdUIimage;
class TstdUIlabel;

class TFFrmBrowser : public TForm {
 public:
  TFFrmBrowser();
  ~TFFrmBrowser() override;

  // The notification icon's callback message.
  static constexpr UINT WM_NOTIFYICON = 2349;
  // Minimum outer size of the window in 96-DPI units (Scaled() of them in its pixels).
  static constexpr int kMinWidth = 850, kMinHeight = 560;

  // The tabs of the game accounts (owned; created in FormCreate).
  std::unique_ptr<TstdBrowser> TabSet;

  // ---- Commands ------------------------------------------------------------------------------
  // Enters (true) or leaves full-screen mode; sets IsFullScreen.
  void SetFullScreen(bool on);
  // Notification icon in, window hidden, game sound muted.
  void HideToTray();
  // Notification icon out, window shown, mute state from before the hiding.
  void RestoreFromTray();
  // The tools menu's one click handler (N1, N2, N3, N5, N7, N8; the others do nothing).
  void OnPmNotifyClick(TMenuItem* Sender);

  // ---- Screenshot and page zoom (FrmBrowserScreenshot.cpp, FrmBrowserZoom.cpp) -----------------
  // Captures the active page at its own size to the file yyyyMMdd_HHmmss_fff.png in the folder
  // <ScreenshotRoot>\<account caption> and to the clipboard, and says in the band where it went
  // (or why not). Returns the file written, empty when none was.
  std::wstring TakeScreenshot();
  // Where screenshots go; empty: the user's Pictures folder\Orvane.
  std::wstring ScreenshotRoot;
  // The notice (in the band, or over the page in full-screen mode): text as last shown, and
  // whether it shows now.
  std::wstring NoticeText() const;
  bool NoticeVisible() const;
  // Ctrl + wheel, Ctrl+= , Ctrl+- and Ctrl+0 aimed at this window: zooms the active page and
  // returns true (the message is used up), else false.
  bool ZoomMessage(const MSG& msg);
  // Sets the active page's zoom (clamped to 50..200 %); nothing without an active page.
  void SetActivePageZoom(int percent);

  // WM_COPYDATA from another launcher (the hand-over of a second account's game); returns the
  // message's answer. Defined in FrmBrowserHandOver.cpp.
  LRESULT WMCopyData(WPARAM wParam, LPARAM lParam);

  // The resize zone (HTTOPLEFT ... HTBOTTOM) of a client point of a restored window of width w and
  // height h, or HTNOWHERE outside the band `zone` pixels wide (5 at 96 DPI). Corners win over
  // edges.
  static LRESULT ResizeZone(int x, int y, int w, int h, int zone = 5);

  // ---- Components (not owned unless marked; the container owns the elements) --------------------
  std::unique_ptr<TstdUIContainer> UIcontainer;  // owned
  std::unique_ptr<TstdUIToolbar> ToolBar1;       // owned; draws on GraphicsToolBar1
  TstdUIimage* img_Frmback = nullptr;
  TstdUIimage* img_Frmline = nullptr;
  TstdUIbutton* Btn_FrmClose = nullptr;
  TstdUIbutton* Btn_Frmrestore = nullptr;
  TstdUIbutton* Btn_Frmmin = nullptr;
  TstdUIimage* img_icon = nullptr;
  TstdUIGraphics* BrowserGraphics = nullptr;
  TstdUIGraphics* GraphicsToolBar1 = nullptr;
  TPopupMenu pmNotify;
  TMenuItem *N1 = nullptr, *N2 = nullptr, *N3 = nullptr, *N4 = nullptr, *N5 = nullptr,
            *N6 = nullptr, *N7 = nullptr;  // owned by pmNotify
  TMenuItem* N8 = nullptr;  // "截图", just before N7; owned by pmNotify
  TstdUIimage* img_notice = nullptr;  // the notice's background, made on its first showing
  TstdUIlabel* lab_notice = nullptr;  // the notice's text, likewise
  TTimer tmrNotice;                   // hides the notice
  // The notice over the page in full-screen mode (owned), made on its first showing there.
  std::unique_ptr<TFFrmScreenshotNotice> FullScreenNotice;
  TTrayIcon TrayIcon;
  TBossKey BossKey;  // declared after TrayIcon, which it hides along
  // The restore button's two pictures (maximise while restored, restore while maximised), loaded
  // once: the size handler swaps them without decoding a picture on every step.
  TGPImage BtnMaxPicture, BtnRestorePicture;

  // ---- Window values ---------------------------------------------------------------------------
  bool SavedMute = false;       // the wave-output mute state before hiding
  bool SavedMuteKnown = false;  // SavedMute could be read (else the mute is left alone)
  TWindowState SavedWindowState = TWindowState::wsNormal;  // before full-screen mode
  TSizeRect SavedBounds;                                   // (left, top, width, height) before it

  // ---- Remembered placement (FrmBrowserPlacement.cpp) -------------------------------------------
  // The bounds the window last had while restored outside full-screen mode (screen coordinates).
  TRect RestoredBounds;
  // What SavePlacement saves: RestoredBounds, and whether the window is maximised (or was, before
  // it went to full screen or was minimised).
  TWindowPlacement CurrentPlacement() const;
  // Saves CurrentPlacement for the next start, once the window has been shown in this run (a run
  // that never showed it leaves what an earlier one saved).
  void SavePlacement();

  // ---- Handlers (public so the launcher's tests can drive them) ----------------------------------
  void ToolBarItemClick(TstdUIToolbar* Sender, int32_t ItemIndex);
  void ToolBarDropDownClick(TstdUIToolbar* Sender, int32_t ItemIndex);
  void aplctnvnts1Message(MSG& msg, bool& handled);
  void aplctnvnts1ShortCut(MSG& msg, bool& handled);
  void aplctnvnts1Exception(const std::exception* error);

 protected:
  void CreateParams(TCreateParams& params) override;
  void FormCreate() override;
  void FormFirstShow() override;
  void FormCloseQuery(bool& canClose) override;
  void FormShortCut(MSG& msg, bool& handled) override;
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Moved to a monitor of another DPI: the suggested rectangle, the pictures drawn for the new
  // DPI, and the band, the page area, the toolbar and the tab bar laid out again, as a window
  // made at that DPI has them.
  void FormDpiChanged(uint32_t oldDpi, const RECT& suggested) override;

 private:
  void CreateMenu();
  void CreateTitleBand();
  void CreateTabSet();
  void CreateToolBar();
  void HookTabSet();
  // The tab bar's and the toolbar's pictures for the window's DPI.
  void LoadTabPictures();
  void LoadToolBarPictures();
  // The sound item's icon for the current mute state.
  const wchar_t* VoiceIconName() const;
  // The toolbar measures its items and its surface takes their width.
  void LayOutToolBar();

  void WMSize(WPARAM kind);
  // One step of a border drag, after the band was laid out again on a surface that kept its
  // pixels: moves the band's right-hand part with the edge and composes only what that leaves
  // (ui/ResizeStepPlan), the same pixels as composing the whole band. DragStep holds each
  // element's bounds and visibility before the layout; false (nothing done) when that cannot be
  // exact.
  bool ComposeDragStep(int widthBefore, bool barKept);
  std::vector<TStepElement> DragStep;  // reused from step to step
  void WMWindowPosChanging(WINDOWPOS* pos);
  // WM_ENTERSIZEMOVE (entering) and WM_EXITSIZEMOVE: the band's quick stretch during a drag.
  void WMSizeMove(bool entering);
  LRESULT WMNCHitTest(LPARAM lParam, LRESULT inherited);
  void WMPaint();
  CachedSolidBrush FormBrush, BorderBrush;  // the paint's
  void WMNotifyIcon(LPARAM lParam);
  // After the boss key hid or showed everything (a press here or another launcher's order).
  void AfterBossKey();
  // Gives the (hidden) window the placement saved at the last exit, fitted to today's screens;
  // false when none was saved or it cannot be used.
  bool ApplySavedPlacement();
  // WM_WINDOWPOSCHANGED: keeps RestoredBounds, placedMaximized_ and placedRect_.
  void NoteRestoredBounds();
  // The window was maximised at its last position change: a maximised size asked for now moves
  // it between monitors or follows a new work area, it is no maximise from another state.
  bool placedMaximized_ = false;
  // The window's rectangle after its last position change while not minimised: the monitor a
  // maximise goes to (a minimised window lies far off every monitor).
  TRect placedRect_;

  void UIcontainerMouseDown(TstdUIBase* Sender, const std::wstring& ctlName,
                            TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void UIcontainerClick(TstdUIBase* Sender, const std::wstring& ctlName);
  // Lets the system move the window as by a caption (unless a maximised window on an old system).
  void DragWindow();
  // Maximises a normal window, restores any other.
  void ToggleMaximized();
  // Puts back the mute state saved by HideToTray when it changed meanwhile.
  void RestoreSavedMute();
  // Sets the sound item's icon from the current mute state and repaints it.
  void ShowVoiceIcon();
  // The tab-set listeners.
  void TabSetTabBeforeClose(int ItemIndex, bool& Cancel);
  void TabSetTabClose();
  void TabSetTitleChange(int ItemIndex, TStdEmBrowser* ASender, const std::wstring& Text);
  // A page's new document starts at 100 %: its tab's zoom is asked for again.
  void TabSetDocumentComplete(int ItemIndex, TStdEmBrowser* ASender, IDispatch* pDisp);
  void ShowNotice(const std::wstring& text, bool failure);
  // Shows the notice's text where the mode lets it be seen (the band, or over the page in
  // full-screen mode) and takes it from the other place.
  void PresentNotice();
  void HideNotice();
  // Lays a showing notice out against the toolbar, without repainting; fitText: its caption
  // and box are made anew for the room there is (a resize only moves them).
  void PlaceNotice(bool fitText = false);
  int wheelPending_ = 0;  // part of a wheel notch turned with Ctrl held
  std::wstring noticeText_;
  bool noticeFailure_ = false;

  bool shownThisRun_ = false;  // FormFirstShow has run
};

extern TFFrmBrowser* FFrmBrowser;  // not owned: the application owns every form
