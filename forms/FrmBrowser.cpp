#include "forms/FrmBrowser.h"

#include "core/Addresses.h"
#include "core/Config.h"
#include "core/Dpi.h"
#include "forms/FrmAddAccount.h"
#include "forms/FrmDeleteCache.h"
#include "forms/FrmFullScreen.h"
#include "forms/FrmLogin.h"
#include "forms/FrmMain.h"
#include "forms/FrmScreenshotNotice.h"
#include "platform/Application.h"
#include "platform/Monitors.h"
#include "platform/ScopedWin.h"
#include "services/Mute.h"
#include "services/UpdateCheck.h"
#include "ui/SkinScaled.h"
#include "ui/stdUIElementLogic.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUISkin.h"
#include "ui/stdUIbutton.h"
#include "ui/stdUIimage.h"

#include <algorithm>
#include <string>

TFFrmBrowser* FFrmBrowser = nullptr;

namespace {

const wchar_t kTitle[] = L"KelmoOrvane登陆器";
const wchar_t kQuestionCaption[] = L"系统提示";
// Sizes in 96-DPI units; the window's own pixels are Scaled() of them.
const int kBandHeight = 32;   // the title band, container bottom after a resize
const int kZone = 5;          // resize band along the edges
const int kGap = 6;           // between icon, tab bar, toolbar and buttons
const int kLineTop = 28;      // the line under the band
const TRect kBackGrid{2, 2, 4, 30};        // the band background's nine-grid cut
const TRect kIconBounds{5, 4, 29, 28};     // the program icon, drawn at 24 x 24
const TRect kToolBarBounds{0, 2, 800, 26};  // the toolbar's surface before its items are laid out
const UINT kMoveByCaption = 0xF012;  // SC_MOVE | HTCAPTION

// An ARGB colour laid over an opaque COLORREF, each channel rounded to the nearest: the border's
// colour (ui/PixelRows blends pictures, with the truncating steps of GDI+'s bitmap draws).
COLORREF BlendOverOpaque(Gdiplus::ARGB color, COLORREF under) {
  const unsigned a = color >> 24;
  auto mix = [a](unsigned top, unsigned bottom) { return (top * a + bottom * (255 - a) + 127) / 255; };
  return RGB(mix((color >> 16) & 0xFF, GetRValue(under)), mix((color >> 8) & 0xFF, GetGValue(under)),
             mix(color & 0xFF, GetBValue(under)));
}

// The skin picture drawn for the window's DPI (at 96 the plain skin picture).
TGPImage Skin(const wchar_t* name, uint32_t dpi) { return LoadSkinImageForDpi(name, dpi); }

void MoveTo(TstdUIBase* e, const TRect& r, bool refresh = false) {
  e->Move(r.Left, r.Top, r.Width(), r.Height(), refresh);
}

// Shift, Ctrl or Alt is held.
bool ModifierDown() {
  return GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
}

bool IsEditingKey(WPARAM key) {
  switch (key) {
    case VK_BACK: case VK_TAB: case VK_RETURN: case VK_LEFT: case VK_RIGHT: case VK_DELETE:
      return true;
    default:
      return false;
  }
}

}  // namespace

TFFrmBrowser::TFFrmBrowser() : TForm(L"TFFrmBrowser"), tmrNotice(this) {
  Color = GetSysColor(COLOR_BTNFACE);
}

TFFrmBrowser::~TFFrmBrowser() {
  SavePlacement();
  // The tab set and the toolbar draw on surfaces the container owns: they go first.
  TrayIcon.Remove();
  TabSet.reset();
  ToolBar1.reset();
  UIcontainer.reset();
}

void TFFrmBrowser::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  // No owner: the game window has its own taskbar button and can be minimised from it.
  params.WndParent = nullptr;
  params.Style |= WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
  params.Width = 1000;
  params.Height = 700;
  params.Caption = kTitle;
}

// ---- Creation ------------------------------------------------------------------------------------

void TFFrmBrowser::FormCreate() {
  // 1. Icon (the class icon is the application's) and caption.
  SetCaption(kTitle);
  Application.OnException = [this](const std::exception* e) { aplctnvnts1Exception(e); };
  Application.OnMessage = [this](MSG& m, bool& h) { aplctnvnts1Message(m, h); };
  Application.OnShortCut = [this](MSG& m, bool& h) { aplctnvnts1ShortCut(m, h); };
  // 2. Restored bounds: those of the last exit; the first time 62 % of the screen, centred, and
  // opened maximised.
  if (!ApplySavedPlacement()) {
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    const int w = RoundHalfEven(sw * 0.62), h = RoundHalfEven(sh * 0.62);
    SetBounds(RoundHalfEven((sw - w) / 2.0), RoundHalfEven((sh - h) / 2.0), w, h);
    SetWindowState(TWindowState::wsMaximized);
  }
  // 3. The menu, with the version in N6.
  CreateMenu();
  // 4-5. The title band.
  CreateTitleBand();
  // 6-8. The tab bar and the tab set.
  CreateTabSet();
  // 9. The toolbar's items. It is laid out and the band composed when the window first shows
  // (FormFirstShow).
  CreateToolBar();

  TrayIcon.Owner = Handle();
  TrayIcon.Id = 0;
  TrayIcon.CallbackMessage = WM_NOTIFYICON;
  // TrayIcon.Icon stays null: the application icon at the size for the window's DPI.
  TrayIcon.Tip = L"点击打开KelmoOrvane登陆器";
  BossKey.TrayIcon = &TrayIcon;
  BossKey.Register(Handle());  // taken by another program: the launcher goes on without it
}

void TFFrmBrowser::CreateMenu() {
  auto add = [this](const wchar_t* caption, bool clickable) {
    auto item = std::make_unique<TMenuItem>();
    item->Caption = caption;
    if (clickable) item->OnClick = [this](TMenuItem* s) { OnPmNotifyClick(s); };
    return pmNotify.Add(std::move(item));
  };
  N1 = add(L"刷新             F5", true);
  N2 = add(L"隐藏/恢复    F10", true);
  N3 = add(L"清除缓存", true);
  N4 = add(L"-", false);
  N5 = add(L"检查更新", true);
  N6 = add(L"版本号:V", false);
  N8 = add(L"截图", true);
  N7 = add(L"退出", true);
  N6->Caption = L"版本号：V" + FormatVersion00(AppVersion());
}

void TFFrmBrowser::CreateTitleBand() {
  const int w = Width();
  UIcontainer = std::make_unique<TstdUIContainer>(this);
  // Opaque white: the band's picture covers the whole container and is opaque itself, so this
  // shows the same pixels as a see-through white and lets the band reach the window with a plain
  // BitBlt instead of a GDI+ blend (a resize presents the band on every step).
  UIcontainer->SetBackColor(0xFFFFFFFF);
  UIcontainer->SetName(L"UIcontainer");
  // The toolbar and the tab bar scale their own metrics by it.
  UIcontainer->SetDpi(Dpi());
  // The window stays hidden until a game starts: the band and its two drawing surfaces get their
  // pixels when it is first shown (FormFirstShow), not at start-up.
  UIcontainer->SetSurfaceDeferred(true);
  const TRect insets = DpiScale(FrameBarInsets, Dpi());
  UIcontainer->Attach(Handle(), {insets.Left, insets.Top, w - insets.Right, insets.Bottom});
  UIcontainer->OnMouseDown = [this](TstdUIBase* s, const std::wstring& n, TMouseButton b,
                                    TShiftState sh, int32_t x, int32_t y) {
    UIcontainerMouseDown(s, n, b, sh, x, y);
  };
  UIcontainer->OnMouseUp = [](TstdUIBase*, const std::wstring&, TMouseButton, TShiftState,
                              int32_t, int32_t) {};
  UIcontainer->OnClick = [this](TstdUIBase* s, const std::wstring& n) { UIcontainerClick(s, n); };
  UIcontainer->OnDbClick = [](TstdUIBase*, const std::wstring&) {};

  UIcontainer->AddImage(&img_Frmback, Skin(L"img_Frmback", Dpi()), L"img_Frmback", 0, 0, -1, -1,
                        false);
  if (img_Frmback) {
    img_Frmback->SetDrawStyle(EnumGrid);
    img_Frmback->SetGridRect(DpiScale(kBackGrid, Dpi()));
    // Its stretch is most of a full-quality frame's cost: drawn once per width the window has.
    img_Frmback->SetKeepWholeDraws(true);
  }
  TGPImage line = Skin(L"img_Frmline", Dpi());
  // As wide as the widest monitor, so that it reaches the right edge of a window maximised on any.
  int lineWidth = GetSystemMetrics(SM_CXSCREEN);
  for (const TMonitorInfo& m : ListMonitors()) lineWidth = std::max(lineWidth, m.Bounds.Width());
  UIcontainer->AddImage(&img_Frmline, line, L"img_Frmline", 0, Scaled(kLineTop), lineWidth, -1,
                        false);
  UIcontainer->AddButton(&Btn_FrmClose, Skin(L"Btn_FrmClose", Dpi()), L"Btn_FrmClose", 0, 0, -1,
                         -1, false);
  BtnMaxPicture = Skin(L"Btn_FrmMax", Dpi());
  BtnRestorePicture = Skin(L"Btn_Frmrestore", Dpi());
  UIcontainer->AddButton(&Btn_Frmrestore, BtnRestorePicture, L"Btn_Frmrestore", 0, 0, -1, -1,
                         false);
  UIcontainer->AddButton(&Btn_Frmmin, Skin(L"Btn_Frmmin", Dpi()), L"Btn_Frmmin", 0, 0, -1, -1,
                         false);
  if (Btn_FrmClose) Btn_FrmClose->SetTipText(L"关闭");
  if (Btn_Frmrestore) Btn_Frmrestore->SetTipText(L"最大化/还原");
  if (Btn_Frmmin) Btn_Frmmin->SetTipText(L"最小化");
  UIcontainer->AddImage(&img_icon, Skin(L"img_icon", Dpi()), L"img_icon", 0, 0, -1, -1, false);
  if (img_icon) MoveTo(img_icon, DpiScale(kIconBounds, Dpi()));
}

void TFFrmBrowser::CreateTabSet() {
  const int iconRight = img_icon ? img_icon->Left() + img_icon->Width() : Scaled(29);
  UIcontainer->AddGraphics(&BrowserGraphics, L"BrowserGraphics", iconRight + Scaled(kGap), 0,
                           Scaled(500), Scaled(kBandHeight), false);
  TabSet = std::make_unique<TstdBrowser>(this);
  TabSet->BindSurface(BrowserGraphics, UIcontainer.get());
  HookTabSet();
  // Until the first resize: the page area below the 100-pixel band of creation.
  const int bandBottom = UIcontainer->AttachRect().Bottom;
  TabSet->SetPageBounds(Scaled(2), bandBottom, Width() - Scaled(4),
                        Height() - bandBottom - Scaled(20));
  if (BrowserGraphics) BrowserGraphics->ResetGraphics();
  LoadTabPictures();
  TabSet->RepaintTabBar();
}

void TFFrmBrowser::LoadTabPictures() {
  TstdBrowserParams& p = TabSet->Params;
  p.SideButtonImage = Skin(L"img_tab_side", Dpi());
  p.TabImage = Skin(L"img_tab_item", Dpi());
  p.DefaultIconImage = Skin(L"img_tab_icon_default", Dpi());
  p.CloseImage = Skin(L"img_tab_close", Dpi());
  p.NewTabImage = Skin(L"img_tab_newtab", Dpi());
  p.ProcessImage = Skin(L"img_tab_process", Dpi());
}

void TFFrmBrowser::CreateToolBar() {
  UIcontainer->AddGraphics(&GraphicsToolBar1, L"GraphicsToolBar1", 0, 0, 0, 0, false);
  if (!GraphicsToolBar1) return;
  MoveTo(GraphicsToolBar1, DpiScale(kToolBarBounds, Dpi()), true);
  ToolBar1 = std::make_unique<TstdUIToolbar>(this);
  ToolBar1->AttachGraphics(GraphicsToolBar1, UIcontainer.get());
  ToolBar1->OnItemClick = [this](TstdUIToolbar* s, int32_t i) { ToolBarItemClick(s, i); };
  ToolBar1->OnDropDownClick = [this](TstdUIToolbar* s, int32_t i) { ToolBarDropDownClick(s, i); };
  LoadToolBarPictures();
  ToolBar1->SetItemGrid(SkinToolbarGridRect);
  ToolBar1->SetItemSpacing(0);
  ToolBar1->AddItem(L"登陆其他账号", 7, Skin(L"tb_addaccount", Dpi()), L"tb_addaccount",
                    L"登陆其他账号");
  ToolBar1->AddItem(L"", 3, Skin(L"tb_fullscreen", Dpi()), L"tb_fullscreen", L"全屏切换");
  ToolBar1->AddItem(L"", 3, Skin(VoiceIconName(), Dpi()),
                    L"tb_voice", L"游戏静音");
  ToolBar1->AddItem(L"", 3, Skin(L"tb_minimize", Dpi()), L"tb_minimize", L"隐藏至托盘图标");
  ToolBar1->AddItem(L"", 11, Skin(L"tb_tool", Dpi()), L"tb_tool", L"常用工具");
}

void TFFrmBrowser::LoadToolBarPictures() {
  ToolBar1->SetItemImage(Skin(L"img_tb_item", Dpi()));
  ToolBar1->SetDropDownImage(Skin(L"img_tb_dropdown", Dpi()));
  ToolBar1->SetArrowImage(Skin(L"img_tb_arrow", Dpi()));
}

const wchar_t* TFFrmBrowser::VoiceIconName() const {
  return GetMute(kMuteLineWaveOut) ? L"tb_voiceclose" : L"tb_voiceopen";
}

void TFFrmBrowser::LayOutToolBar() {
  if (!ToolBar1 || !GraphicsToolBar1) return;
  ToolBar1->Rebuild();
  GraphicsToolBar1->SetWidth(ToolBar1->Params().ItemsWidth);  // the toolbar follows its surface
  ToolBar1->Rebuild();
}

void TFFrmBrowser::FormFirstShow() {
  shownThisRun_ = true;
  // The surfaces held back since creation are made now. 10. The toolbar measures its caption and
  // its surface takes the items' width; the size handler then places the band around it, repaints
  // the tab bar and composes the band; the first paint presents it.
  UIcontainer->SetSurfaceDeferred(false);
  LayOutToolBar();
  WMSize(WindowState() == TWindowState::wsMaximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
}

void TFFrmBrowser::FormDpiChanged(uint32_t oldDpi, const RECT& suggested) {
  if (!UIcontainer) {
    TForm::FormDpiChanged(oldDpi, suggested);
    return;
  }
  const uint32_t dpi = Dpi();
  UIcontainer->SetDpi(dpi);
  // Every picture anew for this DPI, each element at its picture's size and its scaled place.
  if (img_Frmback) {
    img_Frmback->SetImage(Skin(L"img_Frmback", dpi));
    img_Frmback->SetGridRect(DpiScale(kBackGrid, dpi));
    // The whole draws it keeps show the old picture at the old scale.
    img_Frmback->SetKeepWholeDraws(false);
    img_Frmback->SetKeepWholeDraws(true);
  }
  if (img_Frmline) {
    const TGPImage line = Skin(L"img_Frmline", dpi);
    img_Frmline->SetImage(line);
    img_Frmline->Move(0, Scaled(kLineTop), -1, line ? static_cast<int>(line->GetHeight()) : 0,
                      false);
  }
  const bool showedMax = Btn_Frmrestore && Btn_Frmrestore->Image() == BtnMaxPicture;
  BtnMaxPicture = Skin(L"Btn_FrmMax", dpi);
  BtnRestorePicture = Skin(L"Btn_Frmrestore", dpi);
  auto button = [](TstdUIbutton* b, const TGPImage& picture) {
    if (!b) return;
    b->SetImage(picture);
    const int w = picture ? static_cast<int>(picture->GetWidth()) : 0;
    b->Move(-1, -1, StripLookWidth(w, b->PicNum()),
            picture ? static_cast<int>(picture->GetHeight()) : 0, false);
  };
  button(Btn_FrmClose, Skin(L"Btn_FrmClose", dpi));
  button(Btn_Frmrestore, showedMax ? BtnMaxPicture : BtnRestorePicture);
  button(Btn_Frmmin, Skin(L"Btn_Frmmin", dpi));
  if (img_icon) {
    img_icon->SetImage(Skin(L"img_icon", dpi));
    MoveTo(img_icon, DpiScale(kIconBounds, dpi));
  }
  if (BrowserGraphics && img_icon)
    BrowserGraphics->Move(img_icon->Left() + img_icon->Width() + Scaled(kGap), 0, Scaled(500),
                          Scaled(kBandHeight), false);
  if (TabSet) {
    // Pages without a site icon of their own show the default picture: this DPI's now.
    const TGPImage oldDefault = TabSet->Params.DefaultIconImage;
    LoadTabPictures();
    for (int i = 0; i < TabSet->GetCount(); ++i)
      if (TStdEmBrowser* page = TabSet->GetPage(i))
        if (page->Icon == oldDefault) page->Icon = TabSet->Params.DefaultIconImage;
  }
  if (ToolBar1 && GraphicsToolBar1) {
    LoadToolBarPictures();
    for (int32_t i = 0; i < ToolBar1->ItemCount(); ++i) {
      const std::wstring name = ToolBar1->GetItemName(i);
      ToolBar1->SetItemIcon(i, Skin(name == L"tb_voice" ? VoiceIconName() : name.c_str(), dpi));
    }
    // The toolbar takes its surface's size when the surface reports a resize.
    const TRect bar = DpiScale(kToolBarBounds, dpi);
    GraphicsToolBar1->Move(-1, bar.Top, -1, -1, false);
    GraphicsToolBar1->SetHeight(bar.Height());
    GraphicsToolBar1->SetWidth(bar.Width());
    // Hidden since its creation, the window lays its toolbar out when it first shows.
    if (shownThisRun_) LayOutToolBar();
  }
  if (lab_notice) SetUpNoticeLabel(lab_notice, dpi);
  SetBounds(suggested.left, suggested.top, suggested.right - suggested.left,
            suggested.bottom - suggested.top);
  // The same size gives no WM_SIZE; and tabs that keep their places would keep the old pixels.
  WMSize(WindowState() == TWindowState::wsMaximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
  if (TabSet) {
    TabSet->RepaintTabBar();
    // A page's zoom makes up for a monitor whose DPI is not the system's (OpticalZoom): each
    // page is told its zoom for the monitor it is on now.
    for (int i = 0; i < TabSet->GetCount(); ++i)
      if (TStdEmBrowser* page = TabSet->GetPage(i)) page->ApplyZoom();
  }
  if (NoticeVisible()) PresentNotice();
  if (IsFullScreen && FFrmFullScreen && FFrmFullScreen->Visible()) FFrmFullScreen->ShowBar();
  if (shownThisRun_) UIcontainer->Refresh();
  InvalidateRect(Handle(), nullptr, FALSE);  // the border's new width
}

void TFFrmBrowser::HookTabSet() {
  TabSet->OnTabItemMouseDown = [this](TstdBrowser*, int index, TMouseButton, TShiftState, int,
                                      int) {
    if (index != TabSet->GetActiveIndex()) TabSet->ActivateTab(index);
  };
  TabSet->OnTabCloseButtonClick = [this](TstdBrowser*, int index) { TabSet->CloseTab(index); };
  TabSet->OnWindowClosing = [this](int index, TStdEmBrowser*, VARIANT_BOOL, VARIANT_BOOL&) {
    TabSet->CloseTab(index);
  };
  TabSet->OnTitleChange = [this](int index, TStdEmBrowser* page, const std::wstring& text) {
    TabSetTitleChange(index, page, text);
  };
  TabSet->OnTabBeforeClose = [this](TstdBrowser*, int index, bool& cancel) {
    TabSetTabBeforeClose(index, cancel);
  };
  TabSet->OnTabClose = [this](TstdBrowser*, int) { TabSetTabClose(); };
  TabSet->OnDocumentComplete = [this](int index, TStdEmBrowser* page, IDispatch* pDisp,
                                      VARIANT*) { TabSetDocumentComplete(index, page, pDisp); };
  TabSet->OnTabBarMouseDown = [this](TstdBrowser*, TMouseButton, TShiftState, int, int) {
    DragWindow();
  };
  TabSet->OnTabBarDblClick = [this](TstdBrowser*) { ToggleMaximized(); };
}

// ---- Window messages -----------------------------------------------------------------------------

LRESULT TFFrmBrowser::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  const bool hiddenInTray = TrayIcon.Present() && !Visible();
  // A restarted shell that refuses the icon again would leave the hidden game with no way back.
  if (TrayIcon.HandleMessage(msg, wParam) && msg != WM_ENDSESSION && hiddenInTray &&
      !TrayIcon.Present())
    RestoreFromTray();
  if (msg == TBossKey::PeerMessage() && msg != 0) {
    LRESULT answer = 0;
    if (BossKey.HandlePeerMessage(wParam, lParam, answer)) AfterBossKey();
    return answer;
  }
  switch (msg) {
    case WM_SIZE: {
      LRESULT result = TForm::WndProc(msg, wParam, lParam);
      WMSize(wParam);
      return result;
    }
    case WM_WINDOWPOSCHANGING:
      WMWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam));
      break;
    case WM_ENTERSIZEMOVE:
    case WM_EXITSIZEMOVE:
      WMSizeMove(msg == WM_ENTERSIZEMOVE);
      break;
    case WM_NCHITTEST:
      return WMNCHitTest(lParam, TForm::WndProc(msg, wParam, lParam));
    case WM_ERASEBKGND:
      return 1;  // the paint handler fills what the band and the page leave
    case WM_NCPAINT: {
      // Borderless: the system would draw nothing, at a cost on every resize step.
      RECT window, client;
      if (GetWindowRect(Handle(), &window) && GetClientRect(Handle(), &client) &&
          window.right - window.left == client.right && window.bottom - window.top == client.bottom)
        return 0;
      break;
    }
    case WM_PAINT:
      WMPaint();
      return 0;
    case WM_COPYDATA:
      return WMCopyData(wParam, lParam);
    case WM_NOTIFYICON:
      WMNotifyIcon(lParam);
      return 0;
    case WM_WINDOWPOSCHANGED:
      NoteRestoredBounds();
      break;
    case WM_HOTKEY:
      if (BossKey.HandleHotKey(lParam)) AfterBossKey();
      return 0;
    case WM_ENDSESSION:
      if (wParam) SavePlacement();  // the process may be ended without its destructors
      break;
  }
  return TForm::WndProc(msg, wParam, lParam);
}

void TFFrmBrowser::AfterBossKey() {
  // Back from the boss key without the icon it was hidden in: the game comes back instead.
  if (!BossKey.Hidden() && BossKey.IconLost() && !Visible()) RestoreFromTray();
}

void TFFrmBrowser::WMSize(WPARAM kind) {
  const int w = Width(), h = Height();
  if (IsFullScreen) {
    if (TabSet) TabSet->SetPageBounds(0, 0, w, h);
    return;
  }
  if (kind == SIZE_MINIMIZED || !UIcontainer) return;
  // A window made narrower or lower exposes nothing: the border line at its new right and
  // bottom edges must be asked for.
  const RECT rightEdge = {w - Scaled(1), 0, w, h}, bottomEdge = {0, h - Scaled(1), w, h};
  InvalidateRect(Handle(), &rightEdge, FALSE);
  InvalidateRect(Handle(), &bottomEdge, FALSE);
  // While the border is dragged the band keeps its pixels and a step composes only what moved.
  const bool dragging = img_Frmback && img_Frmback->QuickStretch();
  const int widthBefore = UIcontainer->AttachRect().Width();
  const std::shared_ptr<Gdiplus::Image> restorePicture =
      Btn_Frmrestore ? Btn_Frmrestore->Image() : nullptr;
  DragStep.clear();
  for (size_t i = 0; dragging && i < UIcontainer->ElementCount(); ++i) {
    const TstdUIBase* e = UIcontainer->Element(i);
    TStepElement step;
    step.Before = e ? e->GetRect() : TRect();
    step.VisibleBefore = e && e->Visible();
    DragStep.push_back(step);
  }
  const int inset = Scaled(1), bandHeight = Scaled(kBandHeight), gap = Scaled(kGap);
  const TRect band{inset, inset, w - inset, bandHeight};
  bool bandKept = false;
  if (dragging)
    bandKept = UIcontainer->SetAttachRectKeepingPixels(band);
  else
    UIcontainer->SetAttachRect(band);
  if (img_Frmback) img_Frmback->Move(0, 0, w - inset, bandHeight, false);
  if (Btn_FrmClose) Btn_FrmClose->Move(w - Btn_FrmClose->Width(), 0, -1, -1, false);
  if (Btn_Frmrestore && Btn_FrmClose) {
    Btn_Frmrestore->Move(Btn_FrmClose->Left() - Btn_Frmrestore->Width(), 0, -1, -1, false);
    if (kind == SIZE_RESTORED) Btn_Frmrestore->SetImage(BtnMaxPicture);
    if (kind == SIZE_MAXIMIZED) Btn_Frmrestore->SetImage(BtnRestorePicture);
  }
  if (Btn_Frmmin && Btn_Frmrestore)
    Btn_Frmmin->Move(Btn_Frmrestore->Left() - Btn_Frmmin->Width(), 0, -1, -1, false);
  if (GraphicsToolBar1 && Btn_Frmmin)
    GraphicsToolBar1->Move(Btn_Frmmin->Left() - GraphicsToolBar1->Width() - gap, -1, -1, -1,
                           false);
  bool barKept = false;
  if (BrowserGraphics && GraphicsToolBar1) {
    // The surface takes the new width; the tabs are repainted when their places change with it.
    const int width = GraphicsToolBar1->Left() - BrowserGraphics->Left() - gap;
    if (TabSet) {
      barKept = TabSet->SetTabBarWidth(width);
    } else {
      BrowserGraphics->Move(-1, -1, width, -1, false);
      BrowserGraphics->ResetGraphics();
    }
  }
  PlaceNotice();
  const int bandBottom = UIcontainer->AttachRect().Bottom;
  LockWindowUpdate(Handle());
  if (TabSet)
    TabSet->SetPageBounds(Scaled(2), bandBottom, w - Scaled(4), h - bandBottom - Scaled(2));
  LockWindowUpdate(nullptr);
  const bool stepped = bandKept && (!Btn_Frmrestore || Btn_Frmrestore->Image() == restorePicture) &&
                       ComposeDragStep(widthBefore, barKept);
  if (!stepped) UIcontainer->Redraw();
  // A paint is usually on its way after a resize: it presents what was composed. (Presenting
  // a drag step's columns here instead cost more than half a millisecond a step under Wine.)
  if (!UIcontainer->PaintPending(WM_PAINT)) UIcontainer->PresentComposed();
}

bool TFFrmBrowser::ComposeDragStep(int widthBefore, bool barKept) {
  // Drawing a part again replaces its pixels only over an opaque back colour.
  if ((UIcontainer->BackColor() >> 24) != 0xFF || DragStep.size() != UIcontainer->ElementCount())
    return false;
  for (size_t i = 0; i < DragStep.size(); ++i) {
    TstdUIBase* e = UIcontainer->Element(i);
    TStepElement& step = DragStep[i];
    step.After = e ? e->GetRect() : TRect();
    step.VisibleAfter = e && e->Visible();
    bool anyWidth = false;
    if (e && e->GetKind() == kindImage &&
        static_cast<TstdUIimage*>(e)->QuickColumns(step.Head, step.Tail, anyWidth) &&
        (anyWidth || step.After == step.Before))
      step.Kind = TStepElement::Repeated;
    else if (e && e == BrowserGraphics && barKept && TabSet) {
      step.Kind = TStepElement::KeptLeft;
      step.ContentRight = BrowserGraphics->Left() + TabSet->TabBarContentRight();
    }
  }
  const TRect band = UIcontainer->AttachRect();
  const TResizeStepPlan plan = PlanResizeStep(DragStep, widthBefore, band.Width(), band.Height());
  if (!plan.Exact) return false;
  if (RectNotEmpty(plan.Moved) && !UIcontainer->ShiftPixels(plan.Moved, plan.Dx)) return false;
  for (const TRect& part : plan.Compose) UIcontainer->RectRedraw(part);
  UIcontainer->MarkUnpresented(plan.Changed);
  return true;
}

void TFFrmBrowser::WMSizeMove(bool entering) {
  // While the border is dragged the band's background is copied from its repeated columns
  // instead of stretched on every step; the frame shown once the drag ends is stretched again.
  // The line under the band keeps its width, but drawn from its columns too it can move with
  // the band's right-hand part instead of being drawn again under it (ComposeDragStep).
  if (!img_Frmback || img_Frmback->QuickStretch() == entering) return;
  img_Frmback->SetQuickStretch(entering);
  if (img_Frmline) img_Frmline->SetQuickStretch(entering);
  if (!entering && UIcontainer && !IsFullScreen) UIcontainer->Refresh();
}

void TFFrmBrowser::WMWindowPosChanging(WINDOWPOS* pos) {
  if (!pos || (pos->flags & SWP_NOSIZE)) return;
  if (!IsFullScreen) {
    // Measured against the work area of the window's own monitor. A maximise from another state
    // fills the monitor the window was last on (as the system's own maximise does; its
    // rectangle for a borderless window is the whole monitor, or under a test's monitors the
    // whole display). Any other change, a maximised window moved to another monitor among them,
    // goes by the monitor of the rectangle asked for.
    const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    const bool maximising = (style & WS_MAXIMIZE) && !(style & WS_MINIMIZE) && !placedMaximized_;
    RECT now = {};
    GetWindowRect(Handle(), &now);
    TRect own;
    if (maximising) {
      own = RectNotEmpty(placedRect_) ? placedRect_
                                      : TRect{now.left, now.top, now.right, now.bottom};
    } else {
      const bool move = !(pos->flags & SWP_NOMOVE);
      own.Left = move ? pos->x : now.left;
      own.Top = move ? pos->y : now.top;
      own.Right = own.Left + pos->cx;
      own.Bottom = own.Top + pos->cy;
    }
    const TRect work = MonitorOfRect(own).WorkArea;
    if (maximising || pos->cx > work.Width() || pos->cy > work.Height()) {
      pos->x = work.Left;
      pos->y = work.Top;
      pos->cx = work.Width();
      pos->cy = work.Height();
      pos->flags &= ~static_cast<UINT>(SWP_NOMOVE);
    }
  }
  pos->cx = std::max(pos->cx, Scaled(kMinWidth));
  pos->cy = std::max(pos->cy, Scaled(kMinHeight));
}

LRESULT TFFrmBrowser::ResizeZone(int x, int y, int w, int h, int zone) {
  struct TZone {
    int left, top, right, bottom;
    LRESULT code;
  };
  // In this order; left and top edges inside, right and bottom edges outside.
  const TZone zones[] = {
      {0, 0, zone, zone, HTTOPLEFT},
      {w - zone, h - zone, w, h, HTBOTTOMRIGHT},
      {w - zone, 0, w, zone, HTTOPRIGHT},
      {0, h - zone, zone, h, HTBOTTOMLEFT},
      {zone, 0, w - zone, zone, HTTOP},
      {0, zone, zone, h - zone, HTLEFT},
      {w - zone, zone, w, h - zone, HTRIGHT},
      {zone, h - zone, w - zone, h, HTBOTTOM},
  };
  for (const TZone& z : zones)
    if (x >= z.left && x < z.right && y >= z.top && y < z.bottom) return z.code;
  return HTNOWHERE;
}

LRESULT TFFrmBrowser::WMNCHitTest(LPARAM lParam, LRESULT inherited) {
  if (IsFullScreen) return inherited;
  LRESULT result = inherited;
  if (result == HTSYSMENU || result == HTMINBUTTON || result == HTMAXBUTTON || result == HTCLOSE)
    result = HTCLIENT;
  if (WindowState() == TWindowState::wsMaximized) return result;
  POINT p = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ScreenToClient(Handle(), &p);
  const LRESULT zone = ResizeZone(p.x, p.y, Width(), Height(), Scaled(kZone));
  return zone != HTNOWHERE ? zone : result;
}

void TFFrmBrowser::WMPaint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(Handle(), &ps);
  if (dc) {
    const int w = ClientWidth(), h = ClientHeight();
    // The background in the form's colour, except under the band (the container presents it
    // right after this handler, so filling there would only flicker).
    if (UIcontainer && !IsFullScreen) {
      const TRect band = UIcontainer->AttachRect();
      ExcludeClipRect(dc, band.Left, band.Top, band.Right, band.Bottom);
    }
    // Only what the paint was asked for (a resize step asks for a column or a row).
    FillRect(dc, &ps.rcPaint, FormBrush.Get(Color));
    Gdiplus::Color pen;
    if (SkinBorderPen && !IsFullScreen && SkinBorderPen->GetColor(&pen) == Gdiplus::Ok) {
      // The border: the skin pen's colour over the form colour, drawn with GDI (a GDI+ draw on
      // a window's device context reads the whole window back and costs a hundred times more).
      HBRUSH line = BorderBrush.Get(BlendOverOpaque(pen.GetValue(), Color));
      // As wide as the band's inset from the window's edge.
      const int b = Scaled(1);
      const RECT sides[] = {{0, 0, w, b}, {0, h - b, w, h}, {0, 0, b, h}, {w - b, 0, w, h}};
      RECT part;
      for (const RECT& side : sides)
        if (IntersectRect(&part, &side, &ps.rcPaint)) FillRect(dc, &part, line);
    }
  }
  EndPaint(Handle(), &ps);
}

// ---- Frame mouse -----------------------------------------------------------------------------------

void TFFrmBrowser::UIcontainerMouseDown(TstdUIBase* Sender, const std::wstring& /*ctlName*/,
                                        TMouseButton, TShiftState, int32_t, int32_t) {
  if (Sender && Sender == img_Frmback) DragWindow();
}

void TFFrmBrowser::DragWindow() {
  if (WindowState() == TWindowState::wsMaximized && OsVersion.dwMajorVersion < 6) return;
  PostMessageW(Handle(), WM_LBUTTONUP, 0, 0);
  PostMessageW(Handle(), WM_SYSCOMMAND, kMoveByCaption, 0);
}

void TFFrmBrowser::ToggleMaximized() {
  SetWindowState(WindowState() == TWindowState::wsNormal ? TWindowState::wsMaximized
                                                          : TWindowState::wsNormal);
}

void TFFrmBrowser::UIcontainerClick(TstdUIBase* Sender, const std::wstring& /*ctlName*/) {
  if (!Sender) return;
  if (Sender == Btn_Frmmin) {
    SetWindowState(TWindowState::wsMinimized);
  } else if (Sender == Btn_Frmrestore) {
    ToggleMaximized();
  } else if (Sender == Btn_FrmClose) {
    Close();
  }
}

void TFFrmBrowser::FormCloseQuery(bool& canClose) {
  if (MessageBoxW(Handle(), L"窗口即将关闭，确定要退出吗？", kQuestionCaption,
                  MB_OKCANCEL | MB_ICONINFORMATION) != IDOK) {
    canClose = false;
    return;
  }
  // The start window is the main window: closing it ends the program.
  if (FFrmMain) FFrmMain->Close();
  canClose = true;
}

// ---- Application events --------------------------------------------------------------------------

void TFFrmBrowser::aplctnvnts1Message(MSG& msg, bool& handled) {
  if (ZoomMessage(msg)) {
    handled = true;
    return;
  }
  if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST || !IsEditingKey(msg.wParam)) return;
  TStdEmBrowser* page = TabSet ? TabSet->GetPage(TabSet->GetActiveIndex()) : nullptr;
  if (!page || !page->Handle() || !IsChild(page->Handle(), msg.hwnd)) return;
  // The page's own control gets these keys first, so they edit the page instead of moving the
  // focus or pressing a button of the window.
  try {
    if (page->TranslateAccelerator(&msg) == S_OK) {
      handled = true;
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    handled = true;
  } catch (const std::exception&) {
  }
}

void TFFrmBrowser::aplctnvnts1ShortCut(MSG& msg, bool& /*handled*/) {
  if (msg.message != WM_KEYDOWN || msg.wParam != VK_F11 || ModifierDown()) return;
  if (!Visible()) return;
  IsFullScreen = !IsFullScreen;
  SetFullScreen(IsFullScreen);
}

void TFFrmBrowser::aplctnvnts1Exception(const std::exception* /*error*/) {}

void TFFrmBrowser::FormShortCut(MSG& msg, bool& /*handled*/) {
  if (ModifierDown()) return;
  if (msg.wParam == VK_F5) OnPmNotifyClick(N1);
  if (msg.wParam == VK_F10) OnPmNotifyClick(N2);
  if (msg.wParam == VK_F12) OnPmNotifyClick(N8);
}

// ---- Commands --------------------------------------------------------------------------------------

void TFFrmBrowser::ToolBarItemClick(TstdUIToolbar* Sender, int32_t ItemIndex) {
  const std::wstring name = Sender->GetItemName(ItemIndex);
  if (name == L"tb_addaccount") {
    if (!FFrmAddAccount) return;
    const TRect item = Sender->GetItemScreenRect(ItemIndex);
    FFrmAddAccount->SetPos(item.Right - FFrmAddAccount->Width(), item.Bottom);
    FFrmAddAccount->Show();
  } else if (name == L"tb_fullscreen") {
    SetFullScreen(true);
  } else if (name == L"tb_voice") {
    // Toggled only when the state could be read: a blind write could mute what was muted.
    bool muted = false;
    if (TryGetMute(kMuteLineWaveOut, muted)) SetMute(kMuteLineWaveOut, !muted);
    ShowVoiceIcon();
  } else if (name == L"tb_minimize") {
    HideToTray();
  } else if (name == L"tb_tool") {
    ToolBarDropDownClick(Sender, ItemIndex);
  }
}

void TFFrmBrowser::ShowVoiceIcon() {
  if (!ToolBar1) return;
  for (int32_t i = 0; i < ToolBar1->ItemCount(); ++i) {
    if (ToolBar1->GetItemName(i) != L"tb_voice") continue;
    ToolBar1->SetItemIcon(i, Skin(VoiceIconName(), Dpi()));
    ToolBar1->RepaintItem(i);
  }
}

void TFFrmBrowser::ToolBarDropDownClick(TstdUIToolbar* Sender, int32_t ItemIndex) {
  if (Sender->GetItemName(ItemIndex) != L"tb_tool") return;
  Sender->SetItemPushed(ItemIndex, true);
  Sender->RepaintItem(ItemIndex);
  const TRect item = Sender->GetItemScreenRect(ItemIndex);
  TMenuItem* chosen = pmNotify.Track(item.Left, item.Bottom);
  Sender->SetItemPushed(ItemIndex, false);
  Sender->RepaintItem(ItemIndex);
  // The command runs once the item looks released again (it may open a question box).
  if (chosen) chosen->Click();
}

void TFFrmBrowser::OnPmNotifyClick(TMenuItem* Sender) {
  if (!Sender) return;
  if (Sender == N1) {
    if (TStdEmBrowser* page = TabSet ? TabSet->GetPage(TabSet->GetActiveIndex()) : nullptr)
      page->Refresh();
  } else if (Sender == N2) {
    if (Visible())
      HideToTray();
    else
      RestoreFromTray();
  } else if (Sender == N3) {
    if (FFrmDeleteCache && !FFrmDeleteCache->Visible()) {
      FFrmDeleteCache->Show();
      FFrmDeleteCache->CleanCache();
    }
  } else if (Sender == N5) {
    StartUpdateCheck(true);
  } else if (Sender == N8) {
    TakeScreenshot();
  } else if (Sender == N7) {
    if (!Visible()) RestoreFromTray();
    Close();
  }
}

void TFFrmBrowser::WMNotifyIcon(LPARAM lParam) {
  switch (static_cast<UINT>(lParam)) {
    case WM_LBUTTONDOWN:
      RestoreFromTray();
      break;
    case WM_RBUTTONDOWN: {
      POINT p = {};
      GetCursorPos(&p);
      pmNotify.Popup(p.x, p.y);
      break;
    }
  }
}

void TFFrmBrowser::HideToTray() {
  if (!TrayIcon.Add()) {
    // No icon to come back by: a hidden window would be lost. Out of the way on the taskbar
    // instead; the sound is left alone, since no restore from the tray would put it back. The
    // full-screen bar stays on top of everything: it goes as it does with an icon.
    if (FFrmFullScreen && FFrmFullScreen->Visible()) FFrmFullScreen->Hide();
    if (Visible()) SetWindowState(TWindowState::wsMinimized);
    return;
  }
  Hide();
  // The full-screen bar would otherwise float over the desktop with nothing to return to.
  if (FFrmFullScreen && FFrmFullScreen->Visible()) FFrmFullScreen->Hide();
  // Silent while hidden; left alone when the state cannot be read (it could not be put back).
  SavedMuteKnown = MuteWhileHidden(SavedMute);
}

void TFFrmBrowser::RestoreFromTray() {
  TrayIcon.Remove();
  Show();
  if (IsFullScreen && FFrmFullScreen) FFrmFullScreen->ShowBar();
  RestoreSavedMute();
}

void TFFrmBrowser::RestoreSavedMute() {
  if (SavedMuteKnown) RestoreMuteAfterHiding(SavedMute);
  SavedMuteKnown = false;
}

void TFFrmBrowser::SetFullScreen(bool on) {
  IsFullScreen = on;
  if (on) {
    SavedWindowState = WindowState();
    SavedBounds = {Left(), Top(), Width(), Height()};
    // The whole of the window's own monitor.
    const TRect screen = MonitorOfWindow(Handle()).Bounds;
    SetBounds(screen.Left, screen.Top, screen.Width(), screen.Height());
    if (FFrmFullScreen) FFrmFullScreen->ShowBar();
  } else {
    SetWindowState(SavedWindowState);
    SetBounds(SavedBounds.X, SavedBounds.Y, SavedBounds.Width, SavedBounds.Height);
    if (FFrmFullScreen && FFrmFullScreen->Visible()) FFrmFullScreen->Hide();
  }
  // A window that already had these bounds (maximised over a screen without a taskbar) gets no
  // WM_SIZE: lay the page area out for the new mode all the same.
  WMSize(WindowState() == TWindowState::wsMaximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
  // A notice still showing moves to where the new mode lets it be seen; its time runs on.
  if (NoticeVisible()) PresentNotice();
}

// ---- Tab-set listeners -----------------------------------------------------------------------------

void TFFrmBrowser::TabSetTitleChange(int ItemIndex, TStdEmBrowser* /*ASender*/,
                                     const std::wstring& Text) {
  TStdEmBrowser* page = TabSet->GetPage(ItemIndex);
  if (!page || page->LockCaption || Text == L"about:blank") return;
  TabSet->SetTabTitle(ItemIndex, Text);
}

void TFFrmBrowser::TabSetTabBeforeClose(int ItemIndex, bool& Cancel) {
  TStdEmBrowser* page = TabSet->GetPage(ItemIndex);
  if (!page || !page->LockCaption) return;  // a pop-up of the game closes without asking
  const std::wstring question = L"确定要退出账号：" + page->Title + L"  ？";
  if (MessageBoxW(Handle(), question.c_str(), kQuestionCaption,
                  MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
    Cancel = true;
}

void TFFrmBrowser::TabSetTabClose() {
  if (TabSet->GetCount() > 0) return;
  // No game left: back to the start window and its login overlay. Full-screen mode and the
  // notification icon end with it, so nothing is left behind for a window that is gone.
  if (IsFullScreen) SetFullScreen(false);
  if (TrayIcon.Present()) {
    TrayIcon.Remove();
    RestoreSavedMute();
  }
  Hide();
  if (FFrmMain) FFrmMain->Show();
  if (FFrmLogin) FFrmLogin->Show();
}
