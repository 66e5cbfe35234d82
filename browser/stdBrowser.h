// The game window's tabs: browser pages (TStdEmBrowser), the tab set that owns them
// (TstdBrowser) and the tab bar it draws on a drawing surface of the game window.
//
// Model:
//  - A page is one browser component plus the state its tab needs (title, icon, loading
//    animation, the rectangles of its tab). Pages are child windows of the game window, all in
//    the same page area; only the active one is visible. Only the tab set creates and frees them.
//  - The tab set keeps the ordered page list (index = place on the bar), the active index and
//    the page area, follows every page's loading with one 50 ms timer, and turns page
//    notifications and tab-bar mouse input into its events. It decides nothing about what a
//    click means; the game window's listeners do (activate on press, close on the close button).
//  - The tab bar is drawn in the bound surface's own pixel space (origin at its top-left corner):
//    a full repaint (RepaintTabBar/RefreshTabBar) after every change in the number of tabs or
//    size, otherwise only the changed tab (RedrawTab) is repainted and presented.
//  - Site icons: a navigation start looks the site's /favicon.ico up in the system URL cache
//    only; a miss queues a download for the icon worker, one background thread per process that
//    fills the cache. The queue is the only data shared between threads.
//  - Events are raised synchronously on the user-interface thread; an unassigned one is skipped.
#pragma once

#include "platform/GdiplusInc.h"
#include "platform/Timer.h"
#include "platform/WebBrowser.h"
#include "browser/TabBarLayout.h"
#include "ui/stdUISkin.h"
#include "ui/stdUItype.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TForm;
class TstdBrowser;
class TstdUIGraphics;
class IstdUIContainer;

// One browser page with its tab state. Rectangles are set by the tab bar's layout, in surface
// coordinates (x, y, width, height).
class TStdEmBrowser : public TWebBrowser {
 public:
  // owner: not owned; the game window, whose window becomes the page's parent.
  explicit TStdEmBrowser(TForm* owner);
  ~TStdEmBrowser() override;

  bool Loading = false;   // the loading animation runs for this tab
  int AnimFrame = 1;      // 1..16
  int QuietTicks = 0;     // consecutive animation ticks on which the page was quiet
  TSizeRect TabRect, IconRect, TitleRect, CloseRect;
  uint8_t CloseState = 0;  // close button look: 0 normal, 1 hover
  std::wstring Title;
  TGPImage Icon;        // shown in IconRect while not loading; site icons kept at 16x16
  bool CanGoBack = false;
  bool CanGoForward = false;
  bool LockCaption = false;  // the launcher fixed this tab's title (a logged-in account)
  // Unique among the pages of this process run: a page made later at the address of a freed one
  // is not taken for it.
  const uint64_t Serial;

  TForm* Owner() const { return owner_; }

 private:
  TForm* owner_;  // not owned
};

// The record a navigation hands to the icon queue; the queue keeps only the icon address of Url's
// site.
struct TstdIcon {
  std::wstring Url;
  int ItemIndex = -1;
  TStdEmBrowser* Page = nullptr;  // not owned; may be gone by the time the worker runs
};

// Process-wide icon queue (first in, first out, one lock) and its worker thread. Only http/https
// sites are queued, each at most once while its download is pending, and only a few at a time
// (IconRequestQueue.h); every download is bounded in time and bytes.
namespace IconQueue {
constexpr DWORD kDownloadTimeoutMs = 4000;         // a dead site holds the worker this long at most
constexpr size_t kMaxIconFileBytes = 256 * 1024;   // larger icon files are not downloaded or read
constexpr uint32_t kMaxIconSide = 256;             // larger declared pictures are not decoded
// User-interface thread; false when not queued. The first queued request starts the worker.
bool Append(TstdIcon icon);
size_t Count();                                // waiting, not counting one being downloaded
unsigned long long AppendedTotal();           // every record ever appended (for tests)
void StartWorker();                            // once per process; later calls do nothing
bool WorkerStarted();                          // the worker runs (for tests)
unsigned long long DownloadsDone();            // downloads the worker finished (any result)
}  // namespace IconQueue

// How a tab title is written. The GDI+ objects are null when they cannot be had (no usable font
// family at all): the title is then not written, and the rest of the tab is drawn as usual.
struct TstdFontType {
  std::shared_ptr<Gdiplus::FontFamily> FontFamily;  // shared with the font resolver
  std::shared_ptr<Gdiplus::Font> Font;
  std::shared_ptr<Gdiplus::SolidBrush> Brush;
  std::wstring FontName;
  float FontSize = 12;  // pixels at 96 DPI: Font is made in DpiScale of it for the bar's DPI
  int FontStyle = 0;
  uint32_t FontColor = 0;
  std::shared_ptr<Gdiplus::StringFormat> StringFormat;
  bool CanDraw() const { return Font && Brush && StringFormat; }
};

// The six images of the tab bar (shared references; side-bar and new-tab may be empty).
struct TstdBrowserParams {
  TGPImage SideButtonImage;   // four looks side by side
  TGPImage TabImage;          // three tab looks: normal, hover, active
  TGPImage DefaultIconImage;  // 16x16
  TGPImage CloseImage;        // three close looks: normal, hover, pressed
  TGPImage NewTabImage;       // four looks
  TGPImage ProcessImage;      // sixteen loading frames
};

// ---- event types (parameter names are part of the interface) --------------------------------
using TTabMouseMoveEvent = std::function<void(TstdBrowser* Sender, TShiftState Shift, int X, int Y)>;
using TTabMouseEvent = std::function<void(TstdBrowser* Sender, TMouseButton Button,
                                          TShiftState Shift, int X, int Y)>;
using TTabNotifyEvent = std::function<void(TstdBrowser* Sender)>;
using TTabItemMouseMoveEvent =
    std::function<void(TstdBrowser* Sender, int ItemIndex, TShiftState Shift, int X, int Y)>;
using TTabItemMouseEvent = std::function<void(TstdBrowser* Sender, int ItemIndex,
                                              TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TTabItemNotifyEvent = std::function<void(TstdBrowser* Sender, int ItemIndex)>;
using TTabBeforeEvent = std::function<void(TstdBrowser* Sender, int ItemIndex, bool& Cancel)>;
using TTabBeforeNewTabEvent = std::function<void(TstdBrowser* Sender, VARIANT_BOOL& Cancel)>;
using TPageNotifyEvent = std::function<void(int ItemIndex, TStdEmBrowser* ASender)>;
using TPageTextEvent =
    std::function<void(int ItemIndex, TStdEmBrowser* ASender, const std::wstring& Text)>;
using TPageProgressEvent =
    std::function<void(int ItemIndex, TStdEmBrowser* ASender, int Progress, int ProgressMax)>;
using TPageCommandStateEvent = std::function<void(int ItemIndex, TStdEmBrowser* ASender,
                                                  int Command, VARIANT_BOOL Enable)>;
using TPagePropertyEvent =
    std::function<void(int ItemIndex, TStdEmBrowser* ASender, const std::wstring& szProperty)>;
using TPageBeforeNavigate2Event = std::function<void(
    int ItemIndex, TStdEmBrowser* ASender, IDispatch* pDisp, VARIANT* URL, VARIANT* Flags,
    VARIANT* TargetFrameName, VARIANT* PostData, VARIANT* Headers, VARIANT_BOOL& Cancel)>;
using TPageNewWindow2Event = std::function<void(int ItemIndex, TStdEmBrowser* ASender,
                                                IDispatch** ppDisp, VARIANT_BOOL& Cancel)>;
using TPageNavigateEvent =
    std::function<void(int ItemIndex, TStdEmBrowser* ASender, IDispatch* pDisp, VARIANT* URL)>;
using TPageVisibleEvent = std::function<void(int ItemIndex, TStdEmBrowser* ASender, VARIANT_BOOL Visible)>;
using TPageToolBarEvent = std::function<void(int ItemIndex, TStdEmBrowser* ASender, VARIANT_BOOL ToolBar)>;
using TPageMenuBarEvent = std::function<void(int ItemIndex, TStdEmBrowser* ASender, VARIANT_BOOL MenuBar)>;
using TPageStatusBarEvent = std::function<void(int ItemIndex, TStdEmBrowser* ASender, VARIANT_BOOL StatusBar)>;
using TPageFullScreenEvent = std::function<void(int ItemIndex, TStdEmBrowser* ASender, VARIANT_BOOL FullScreen)>;
using TPageTheaterModeEvent = std::function<void(int ItemIndex, TStdEmBrowser* ASender, VARIANT_BOOL TheaterMode)>;
using TPageAddressBarEvent = std::function<void(int ItemIndex, TStdEmBrowser* ASender, VARIANT_BOOL AddressBar)>;
using TPageResizableEvent = std::function<void(int ItemIndex, TStdEmBrowser* ASender, VARIANT_BOOL Resizable)>;
using TPageLeftEvent = std::function<void(int ItemIndex, TStdEmBrowser* ASender, int Left)>;
using TPageTopEvent = std::function<void(int ItemIndex, TStdEmBrowser* ASender, int Top)>;
using TPageWidthEvent = std::function<void(int ItemIndex, TStdEmBrowser* ASender, int Width)>;
using TPageHeightEvent = std::function<void(int ItemIndex, TStdEmBrowser* ASender, int Height)>;
using TPageWindowClosingEvent = std::function<void(int ItemIndex, TStdEmBrowser* ASender,
                                                   VARIANT_BOOL IsChildWindow, VARIANT_BOOL& Cancel)>;
using TPageClientToHostWindowEvent =
    std::function<void(int ItemIndex, TStdEmBrowser* ASender, int& CX, int& CY)>;
using TPageSecureLockIconEvent =
    std::function<void(int ItemIndex, TStdEmBrowser* ASender, int SecureLockIcon)>;
using TPageFileDownloadEvent = std::function<void(
    int ItemIndex, TWebBrowser* ASender, IMoniker* pmk, IBindCtx* pbc, DWORD dwBindVerb,
    LONG grfBINDF, BINDINFO* pBindInfo, LPCOLESTR pszHeaders, LPCOLESTR pszRedir, UINT uiCP,
    HRESULT& Rezult)>;
using TPageNavigateErrorEvent =
    std::function<void(int ItemIndex, TStdEmBrowser* ASender, IDispatch* pDisp, VARIANT* URL,
                       VARIANT* Frame, VARIANT* StatusCode, VARIANT_BOOL& Cancel)>;
using TPagePrintTemplateEvent =
    std::function<void(int ItemIndex, TStdEmBrowser* ASender, IDispatch* pDisp)>;
using TPageUpdatePageStatusEvent = std::function<void(
    int ItemIndex, TStdEmBrowser* ASender, IDispatch* pDisp, VARIANT* nPage, VARIANT* fDone)>;
using TPagePrivacyEvent =
    std::function<void(int ItemIndex, TStdEmBrowser* ASender, VARIANT_BOOL bImpacted)>;
using TPageNewWindow3Event = std::function<void(
    int ItemIndex, TStdEmBrowser* ASender, IDispatch** ppDisp, VARIANT_BOOL& Cancel,
    DWORD dwFlags, const std::wstring& bstrUrlContext, const std::wstring& bstrUrl)>;
using TPageKeyDownEvent = std::function<void(int ItemIndex, TStdEmBrowser* ASender, WORD& Key,
                                             WORD ScanCode, TShiftState Shift)>;

class TstdBrowser {
 public:
  // A page's request for a new window is refused, silently, while the window holds this many
  // tabs: a page that opens windows in a loop would otherwise make tabs until the window handles
  // run out. No player keeps this many open. AddPage (a game start or a hand-over) is not bound.
  static constexpr int kPopUpTabLimit = 50;

  // owner: not owned; the game window: parent of every page and owner of the timer.
  explicit TstdBrowser(TForm* owner);
  ~TstdBrowser();  // frees the pages still open
  TstdBrowser(const TstdBrowser&) = delete;
  TstdBrowser& operator=(const TstdBrowser&) = delete;

  // ---- tab operations --------------------------------------------------------------------
  // surface: not owned; ignored when null. container: not owned; the container the surface
  // belongs to, which turns the window points of mouse messages into container points (without
  // it window and container coordinates are taken to be the same).
  void BindSurface(TstdUIGraphics* surface, const IstdUIContainer* container = nullptr);
  // The new tab's index, also when its first navigation failed (the tab stays, and the caller
  // still locks it as an account's); -1 only when no tab was made or it is gone already.
  int AddPage(const std::wstring& address, bool activate);
  void CloseTab(int index);
  void ActivateTab(int index);
  TStdEmBrowser* GetPage(int index) const;  // null outside 0..count-1
  int GetActiveIndex() const;               // -1 when no tab is active
  int GetCount() const { return static_cast<int>(Pages.size()); }
  int IndexOfPage(const TWebBrowser* page) const;  // -1 when absent
  void SetTabTitle(int index, const std::wstring& title);
  // Page area in the game window's client coordinates; the active page takes it at once.
  void SetPageBounds(int left, int top, int width, int height);
  const TSizeRect& PageBounds() const { return pageBounds_; }
  // Every 50 ms while a page loads: advances the animations, declares quiet pages loaded.
  void AnimationTick();
  TTimer& AnimationTimer() { return animationTimer_; }

  // ---- tab bar (all coordinates in the surface's pixel space) -----------------------------
  TstdBrowserParams Params;  // the six images; assign, then RepaintTabBar
  void LayoutTabs();
  void RepaintTabBar();  // layout, clear, draw everything; nothing is presented
  void RefreshTabBar();  // RepaintTabBar, then the surface presents it
  // The bar's surface takes the width (a resize of the window). Repainted only when the tabs'
  // places change with it (tabs that fit keep theirs at any width); otherwise the drawn pixels
  // stay and the surface only ends further left or right (what it gains is transparent): then
  // true. Nothing is presented.
  bool SetTabBarWidth(int width);
  // Where the bar's drawing ends (surface coordinates): the side button, the tabs and the new-tab
  // button of the last layout lie before it, and only transparency from it on.
  int TabBarContentRight() const;
  void RedrawTab(int index);  // repaints and presents one tab only
  void DrawTab(int index);
  TTabHit HitTestTabBar(int x, int y) const;
  void SetHotState(int code, int state);
  void HandleMouseMessage(TWMMouse& message);  // window client coordinates
  void HandleMouseLeave();
  TstdUIGraphics* Surface() const { return surface_; }
  // The DPI the bar lays out and draws at: the bound container's (96 without one). The bar's own
  // sizes and the title font are 96-DPI values scaled by it at every layout; the six pictures are
  // the owner's, drawn for it. After the container's DPI changes, the owner assigns the pictures
  // for the new DPI and calls RepaintTabBar (or RefreshTabBar); tabs that showed the default icon
  // then show the new one.
  uint32_t Dpi() const;
  int HoverIndex = -1;
  int PressedIndex = 0;
  bool PressedOnClose = false;
  int ActiveIndex = -1;
  TSizeRect SideButtonRect, NewTabButtonRect;
  int SideButtonState = 0, NewTabButtonState = 0;
  int TabsWidth = 0;
  TstdFontType ActiveFont, InactiveFont;

  // ---- events, in declaration order ------------------------------------------------------
  TTabMouseMoveEvent OnSideBarButtonMouseMove;
  TTabMouseEvent OnSideBarButtonMouseDown;
  TTabMouseEvent OnSideBarButtonMouseUp;
  TTabNotifyEvent OnSideBarButtonClick;
  TTabNotifyEvent OnSideBarButtonDblClick;
  TTabMouseMoveEvent OnNewTabButtonMouseMove;
  TTabMouseEvent OnNewTabButtonMouseDown;
  TTabMouseEvent OnNewTabButtonMouseUp;
  TTabNotifyEvent OnNewTabButtonClick;
  TTabNotifyEvent OnNewTabButtonDblClick;
  TTabMouseMoveEvent OnTabBarMouseMove;
  TTabMouseEvent OnTabBarMouseDown;
  TTabMouseEvent OnTabBarMouseUp;
  TTabNotifyEvent OnTabBarClick;
  TTabNotifyEvent OnTabBarDblClick;
  TTabItemMouseMoveEvent OnTabItemMouseMove;
  TTabItemMouseEvent OnTabItemMouseDown;
  TTabItemMouseEvent OnTabItemMouseUp;
  TTabItemNotifyEvent OnTabItemClick;
  TTabItemNotifyEvent OnTabItemDblClick;
  TTabItemMouseEvent OnTabCloseButtonMouseDown;
  TTabItemMouseEvent OnTabCloseButtonMouseUp;
  TTabItemNotifyEvent OnTabCloseButtonClick;

  TTabBeforeEvent OnTabBeforeActivate;
  TTabItemNotifyEvent OnTabActivate;
  TTabBeforeEvent OnTabBeforeClose;
  TTabItemNotifyEvent OnTabClose;
  TTabBeforeNewTabEvent OnTabBeforeNewTab;
  TTabItemNotifyEvent OnTabNewTab;

  TPageNotifyEvent OnLoadingStart;
  TPageNotifyEvent OnloadingComplete;

  TPageTextEvent OnStatusTextChange;  // declared, never raised: status text is not hooked
  TPageProgressEvent OnProgressChange;
  TPageCommandStateEvent OnCommandStateChange;
  TPageTextEvent OnTitleChange;
  TPagePropertyEvent OnPropertyChange;
  TPageBeforeNavigate2Event OnBeforeNavigate2;
  TPageNewWindow2Event OnNewWindow2;  // declared, never raised: new windows become tabs
  TPageNavigateEvent OnNavigateComplete2;
  TPageNavigateEvent OnDocumentComplete;
  TPageVisibleEvent OnVisible;
  TPageToolBarEvent OnToolBar;
  TPageMenuBarEvent OnMenuBar;
  TPageStatusBarEvent OnStatusBar;
  TPageFullScreenEvent OnFullScreen;
  TPageTheaterModeEvent OnTheaterMode;
  TPageAddressBarEvent OnAddressBar;
  TPageResizableEvent OnWindowSetResizable;
  TPageLeftEvent OnWindowSetLeft;
  TPageTopEvent OnWindowSetTop;
  TPageWidthEvent OnWindowSetWidth;
  TPageHeightEvent OnWindowSetHeight;
  TPageWindowClosingEvent OnWindowClosing;
  TPageClientToHostWindowEvent OnClientToHostWindow;
  TPageSecureLockIconEvent OnSetSecureLockIcon;
  TPageFileDownloadEvent OnFileDownload;
  TPageNavigateErrorEvent OnNavigateError;
  TPagePrintTemplateEvent OnPrintTemplateInstantiation;
  TPagePrintTemplateEvent OnPrintTemplateTeardown;
  TPageUpdatePageStatusEvent OnUpdatePageStatus;
  TPagePrivacyEvent OnPrivacyImpactedStateChange;
  TPageNewWindow3Event OnNewWindow3;
  TPageKeyDownEvent OnKeyDown;

 private:
  // A tab held across a "before" event. Its listener may let page scripts run (a question box):
  // pages close or open meanwhile, so the tab is found again by its page, never by its old index.
  struct TTabRef {
    const TStdEmBrowser* page;  // not owned; may be freed meanwhile (only compared)
    uint64_t serial;
  };
  TTabRef RefOf(int index) const;  // index inside 0..count-1
  int IndexOf(const TTabRef& tab) const;  // -1 when that page left the set
  std::unique_ptr<TStdEmBrowser> CreatePage();
  void PreparePage(TStdEmBrowser* page);
  void HookPage(TStdEmBrowser* page);
  void PageBeforeNavigate2(TStdEmBrowser* page, IDispatch* pDisp, VARIANT* URL, VARIANT* Flags,
                           VARIANT* TargetFrameName, VARIANT* PostData, VARIANT* Headers,
                           VARIANT_BOOL& Cancel);
  void OpenNewWindow(TStdEmBrowser* page, IDispatch** ppDisp, VARIANT_BOOL& Cancel);
  void HoldInPageArea(TStdEmBrowser* page);
  // Builds ActiveFont and InactiveFont the first time a title is measured or drawn; a tab bar
  // that never had a tab builds no font.
  void BuildFonts();
  void DrawButton(const TGPImage& image, const TSizeRect& rect, int code);
  void RedrawRect(const TSizeRect& rect, const std::function<void()>& draw);
  void ClearArea(const TSizeRect& rect);  // transparent, surface coordinates
  void PresentArea(TRect rect);           // surface coordinates
  // The icon areas of several tabs repainted as DrawTab paints them; the container composes
  // only those areas and presents the rectangle that holds them all once (an animation tick
  // changes nothing else of a tab).
  void RedrawIcons(const std::vector<int>& indexes);
  void DrawIconArea(int index);
  // The loading frame's icon area of a tab in look `look`, as DrawTab leaves it, from the cells
  // composed once per layout (BuildIconCells); null when the tab cannot use them.
  const uint32_t* IconCell(const TStdEmBrowser* page, int look);
  bool BuildIconCells(const TSizeRect& place);

  TForm* owner_;  // not owned
  std::vector<std::unique_ptr<TStdEmBrowser>> Pages;  // owned; index = tab index
  TSizeRect pageBounds_;
  TTimer animationTimer_;
  TstdUIGraphics* surface_ = nullptr;         // not owned
  const IstdUIContainer* container_ = nullptr;  // not owned
  double tabWidth_ = 0;
  uint32_t fontsDpi_ = 0;     // the DPI ActiveFont and InactiveFont were made for
  TGPImage laidOutDefaultIcon_;  // Params.DefaultIconImage at the last LayoutTabs
  TTabBarInput layoutInput_;  // what the last LayoutTabs laid out
  bool barDrawn_ = false;     // the surface holds the whole bar as drawn for layoutInput_
  std::unique_ptr<Gdiplus::Bitmap> tabStrip_;  // the three looks stretched to the tab width
  std::unique_ptr<Gdiplus::Graphics> tabStripGraphics_;
  // The loading animation drawn without GDI+ calls: for each tab look (normal, hover, active)
  // and each of the 16 frames, the ARGB pixels of an icon area (tab background with the frame
  // over it), composed on the first tick after a layout. Empty until then.
  std::vector<uint32_t> iconCells_;
  TSizeRect iconCellPlace_;                    // the icon area relative to its tab's TabRect
  const Gdiplus::Image* iconCellFrames_ = nullptr;  // not owned: the ProcessImage they show
  uint64_t iconCellsSerial_ = 0;  // counts the cells composed; part of their keys in the container
  // Reused by every tick, so a tick allocates nothing.
  std::vector<int> tickTabs_;
  std::vector<TRect> tickRects_;
  std::vector<uint64_t> tickKeys_;
};
