// Browser pages, the tab set's operations and the icon worker. The tab bar's drawing and mouse
// handling are in stdBrowserTabBar.cpp.
#include "browser/stdBrowser.h"

#include <exdisp.h>
#include <mshtmhst.h>

#include <atomic>
#include <deque>

#include "browser/IconRequestQueue.h"
#include "core/ImageHeader.h"
#include "core/Params.h"
#include "platform/SysUtils.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/Threads.h"

// ---- icon queue and worker ----------------------------------------------------------------------

namespace IconQueue {
namespace {
// Never destroyed: the worker runs until the process ends, also while static objects are being
// destroyed at exit. (The lock and the condition are constant-initialised and need no
// destruction.)
TLock g_lock;
TLock& Lock() { return g_lock; }
TIconRequestQueue& Queue() {
  static auto* q = new TIconRequestQueue;
  return *q;
}
// Signalled when a request is queued, so an idle worker sleeps without waking up to look.
TCondition g_queued;
TCondition& Queued() { return g_queued; }
std::atomic<unsigned long long> g_appended{0};
std::atomic<unsigned long long> g_done{0};

// Waits until a request can be taken and takes it.
void TakeFirst(std::wstring& iconAddress) {
  TLockHold hold(Lock());
  while (!Queue().TakeFirst(iconAddress)) Queued().Wait(Lock(), INFINITE);
}

void Worker() {
  for (;;) {
    std::wstring iconAddress;
    TakeFirst(iconAddress);
    try {
      std::wstring localFile;
      // The result is not needed: the cache is. The short bounds keep a dead or slow site from
      // holding back the icons of the other tabs.
      DownloadToCache(iconAddress, localFile, kDownloadTimeoutMs, kMaxIconFileBytes);
    } catch (...) {
      // Nothing may end the worker (or the process): the next request is tried as usual.
    }
    {
      TLockHold hold(Lock());
      Queue().Done(iconAddress);
    }
    g_done++;
    Sleep(10);
  }
}
}  // namespace

bool Append(TstdIcon icon) {
  TIconRequestQueue::TPush result;
  {
    TLockHold hold(Lock());
    result = Queue().Push(icon.Url);
  }
  if (result != TIconRequestQueue::TPush::Queued) return false;
  // The worker starts with the first request, not with the tab set: a launcher whose game window
  // stays hidden keeps no thread (and, under Wine, no megabyte of thread stack) for it.
  StartWorker();
  Queued().NotifyOne();
  g_appended++;
  return true;
}

size_t Count() {
  TLockHold hold(Lock());
  return Queue().Count();
}

unsigned long long AppendedTotal() { return g_appended; }
unsigned long long DownloadsDone() { return g_done; }

std::atomic<bool> g_workerStarted{false};

void StartWorker() {
  static TLock startLock;
  TLockHold hold(startLock);
  if (g_workerStarted) return;
  // No thread (out of resources): the requests wait, and the next one tries again.
  g_workerStarted = StartThread(Worker);
}

bool WorkerStarted() { return g_workerStarted; }
}  // namespace IconQueue

// ---- the page ---------------------------------------------------------------------------------

namespace {
uint64_t NextPageSerial() {
  static uint64_t last = 0;  // pages are made on the user-interface thread only
  return ++last;
}
}  // namespace

TStdEmBrowser::TStdEmBrowser(TForm* owner)
    : TWebBrowser(owner ? owner->Handle() : nullptr), Serial(NextPageSerial()), owner_(owner) {
  CanGoBack = false;
  CanGoForward = false;
}

TStdEmBrowser::~TStdEmBrowser() = default;

namespace {

// A site icon from a file of the URL cache, scaled to the size it is drawn at. The file came from
// the network: its size and the picture's declared size are checked before anything is decoded.
struct FileCloser {
  void operator()(HANDLE h) const { CloseHandle(h); }
};
using ScopedFile = std::unique_ptr<void, FileCloser>;

TGPImage LoadImageFile(const std::wstring& file) {
  HANDLE opened = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, 0, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return nullptr;
  ScopedFile h(opened);
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(h.get(), &size) || size.QuadPart <= 0 ||
      size.QuadPart > static_cast<LONGLONG>(IconQueue::kMaxIconFileBytes))
    return nullptr;
  std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  if (!ReadFile(h.get(), &bytes[0], static_cast<DWORD>(bytes.size()), &read, nullptr) ||
      read != bytes.size())
    return nullptr;
  TImageExtent extent;
  if (!ReadImageExtent(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), extent) ||
      extent.Width == 0 || extent.Height == 0 || extent.Width > IconQueue::kMaxIconSide ||
      extent.Height > IconQueue::kMaxIconSide)
    return nullptr;

  TGPImage result;
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  void* data = mem ? GlobalLock(mem) : nullptr;
  if (!data) {
    if (mem) GlobalFree(mem);
    return nullptr;
  }
  memcpy(data, bytes.data(), bytes.size());
  GlobalUnlock(mem);
  ComPtr<IStream> stream;  // owns `mem` once created
  if (FAILED(CreateStreamOnHGlobal(mem, TRUE, stream.put()))) {
    GlobalFree(mem);
    return nullptr;
  }
  std::unique_ptr<Gdiplus::Bitmap> decoded(Gdiplus::Bitmap::FromStream(stream.get()));
  // The decoder may see more than the header said (another frame of the file): check again.
  if (decoded && decoded->GetLastStatus() == Gdiplus::Ok && decoded->GetWidth() > 0 &&
      decoded->GetHeight() > 0 && decoded->GetWidth() <= IconQueue::kMaxIconSide &&
      decoded->GetHeight() <= IconQueue::kMaxIconSide) {
    // Kept only at the size it is drawn, in a bitmap of our own (the decoded one keeps reading
    // from the stream).
    const int side = kTabIconSize;
    auto copy = std::make_shared<Gdiplus::Bitmap>(side, side, PixelFormat32bppARGB);
    if (copy->GetLastStatus() == Gdiplus::Ok) {
      Gdiplus::Graphics g(copy.get());
      g.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
      g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
      g.DrawImage(decoded.get(), Gdiplus::Rect(0, 0, side, side), 0, 0,
                  static_cast<INT>(decoded->GetWidth()), static_cast<INT>(decoded->GetHeight()),
                  Gdiplus::UnitPixel);
      result = copy;
    }
  }
  return result;
}

}  // namespace

// ---- the tab set --------------------------------------------------------------------------------

TstdBrowser::TstdBrowser(TForm* owner) : owner_(owner), animationTimer_(owner) {
  HoverIndex = -1;
  animationTimer_.SetEnabled(false);
  animationTimer_.SetInterval(50);
  animationTimer_.OnTimer = [this] { AnimationTick(); };
  ActiveIndex = -1;
}

TstdBrowser::~TstdBrowser() {
  animationTimer_.SetEnabled(false);
  while (!Pages.empty()) {
    std::unique_ptr<TStdEmBrowser> page = std::move(Pages.back());
    Pages.pop_back();
    TWebBrowser::Free(std::move(page));
  }
}

std::unique_ptr<TStdEmBrowser> TstdBrowser::CreatePage() {
  auto page = std::make_unique<TStdEmBrowser>(owner_);
  PreparePage(page.get());
  return page;
}

void TstdBrowser::PreparePage(TStdEmBrowser* page) {
  page->Title = L"新建标签";
  page->Loading = false;
  page->AnimFrame = 1;
  page->Icon = Params.DefaultIconImage;
  HookPage(page);
  // Out of sight while it is prepared, a hidden child of the game window at the bottom.
  page->SetBounds(-page->Width(), -page->Height(), page->Width(), page->Height());
  if (owner_) page->SetParentWindow(owner_->Handle());
  page->SendToBack();
  page->SetVisible(false);
  page->SetUserInterfaceOptions(page->UserInterfaceOptions() | DOCHOSTUIFLAG_NO3DBORDER);
  page->SetBounds(pageBounds_.X, pageBounds_.Y, pageBounds_.Width, pageBounds_.Height);
}

void TstdBrowser::HookPage(TStdEmBrowser* page) {
  // Every forwarded notification: the page's index (-1 when it left the set), the page, then the
  // control's own arguments unchanged.
  auto index = [this](TWebBrowser* s) { return IndexOfPage(s); };
  auto self = [](TWebBrowser* s) { return static_cast<TStdEmBrowser*>(s); };

  page->OnProgressChange = [=](TWebBrowser* s, int progress, int progressMax) {
    int i = index(s);
    if (OnProgressChange) OnProgressChange(i, self(s), progress, progressMax);
  };
  page->OnCommandStateChange = [=](TWebBrowser* s, int command, VARIANT_BOOL enable) {
    int i = index(s);
    if (command == CSC_NAVIGATEBACK) self(s)->CanGoBack = enable != VARIANT_FALSE;
    if (command == CSC_NAVIGATEFORWARD) self(s)->CanGoForward = enable != VARIANT_FALSE;
    if (OnCommandStateChange) OnCommandStateChange(i, self(s), command, enable);
  };
  page->OnTitleChange = [=](TWebBrowser* s, const std::wstring& text) {
    int i = index(s);
    if (OnTitleChange) OnTitleChange(i, self(s), text);
  };
  page->OnPropertyChange = [=](TWebBrowser* s, const std::wstring& prop) {
    int i = index(s);
    if (OnPropertyChange) OnPropertyChange(i, self(s), prop);
  };
  page->OnBeforeNavigate2 = [=](TWebBrowser* s, IDispatch* pDisp, VARIANT* url, VARIANT* flags,
                                VARIANT* target, VARIANT* post, VARIANT* headers,
                                VARIANT_BOOL& cancel) {
    PageBeforeNavigate2(self(s), pDisp, url, flags, target, post, headers, cancel);
  };
  page->OnNewWindow2 = [=](TWebBrowser* s, IDispatch** ppDisp, VARIANT_BOOL& cancel) {
    OpenNewWindow(self(s), ppDisp, cancel);
  };
  page->OnNavigateComplete2 = [=](TWebBrowser* s, IDispatch* pDisp, VARIANT* url) {
    int i = index(s);
    if (OnNavigateComplete2) OnNavigateComplete2(i, self(s), pDisp, url);
  };
  page->OnDocumentComplete = [=](TWebBrowser* s, IDispatch* pDisp, VARIANT* url) {
    int i = index(s);
    if (OnDocumentComplete) OnDocumentComplete(i, self(s), pDisp, url);
  };
  auto boolHook = [=](auto& ours) {
    return [=, &ours](TWebBrowser* s, VARIANT_BOOL v) {
      int i = index(s);
      if (ours) ours(i, self(s), v);
    };
  };
  page->OnVisible = boolHook(OnVisible);
  page->OnToolBar = boolHook(OnToolBar);
  page->OnMenuBar = boolHook(OnMenuBar);
  page->OnStatusBar = boolHook(OnStatusBar);
  page->OnFullScreen = boolHook(OnFullScreen);
  page->OnTheaterMode = boolHook(OnTheaterMode);
  page->OnAddressBar = boolHook(OnAddressBar);
  page->OnWindowSetResizable = boolHook(OnWindowSetResizable);
  page->OnPrivacyImpactedStateChange = boolHook(OnPrivacyImpactedStateChange);
  auto intHook = [=](auto& ours) {
    return [=, &ours](TWebBrowser* s, int v) {
      int i = index(s);
      if (ours) ours(i, self(s), v);
    };
  };
  page->OnWindowSetLeft = intHook(OnWindowSetLeft);
  page->OnWindowSetTop = intHook(OnWindowSetTop);
  page->OnWindowSetWidth = intHook(OnWindowSetWidth);
  page->OnWindowSetHeight = intHook(OnWindowSetHeight);
  page->OnSetSecureLockIcon = intHook(OnSetSecureLockIcon);
  page->OnWindowClosing = [=](TWebBrowser* s, VARIANT_BOOL isChild, VARIANT_BOOL& cancel) {
    int i = index(s);
    if (OnWindowClosing) OnWindowClosing(i, self(s), isChild, cancel);
  };
  page->OnClientToHostWindow = [=](TWebBrowser* s, int& cx, int& cy) {
    int i = index(s);
    if (OnClientToHostWindow) OnClientToHostWindow(i, self(s), cx, cy);
  };
  page->OnFileDownload = [=](TWebBrowser* s, IMoniker* pmk, IBindCtx* pbc, DWORD verb, LONG bindf,
                             BINDINFO* info, LPCOLESTR headers, LPCOLESTR redir, UINT cp,
                             HRESULT& rezult) {
    int i = index(s);
    if (OnFileDownload) OnFileDownload(i, s, pmk, pbc, verb, bindf, info, headers, redir, cp, rezult);
  };
  page->OnNavigateError = [=](TWebBrowser* s, IDispatch* pDisp, VARIANT* url, VARIANT* frame,
                              VARIANT* status, VARIANT_BOOL& cancel) {
    int i = index(s);
    if (OnNavigateError) OnNavigateError(i, self(s), pDisp, url, frame, status, cancel);
  };
  page->OnPrintTemplateInstantiation = [=](TWebBrowser* s, IDispatch* pDisp) {
    int i = index(s);
    if (OnPrintTemplateInstantiation) OnPrintTemplateInstantiation(i, self(s), pDisp);
  };
  page->OnPrintTemplateTeardown = [=](TWebBrowser* s, IDispatch* pDisp) {
    int i = index(s);
    if (OnPrintTemplateTeardown) OnPrintTemplateTeardown(i, self(s), pDisp);
  };
  page->OnUpdatePageStatus = [=](TWebBrowser* s, IDispatch* pDisp, VARIANT* nPage, VARIANT* fDone) {
    int i = index(s);
    if (OnUpdatePageStatus) OnUpdatePageStatus(i, self(s), pDisp, nPage, fDone);
  };
  page->OnNewWindow3 = [=](TWebBrowser* s, IDispatch** ppDisp, VARIANT_BOOL& cancel, DWORD flags,
                           const std::wstring& context, const std::wstring& url) {
    int i = index(s);
    if (OnNewWindow3) OnNewWindow3(i, self(s), ppDisp, cancel, flags, context, url);
  };
  page->OnKeyDown = [=](TWebBrowser* s, WORD& key, WORD scan, TShiftState shift) {
    int i = index(s);
    if (OnKeyDown) OnKeyDown(i, self(s), key, scan, shift);
  };
  page->OnMove = [=](TWebBrowser* s, int, int) { HoldInPageArea(self(s)); };
  page->OnMoveBy = [=](TWebBrowser* s, int, int) { HoldInPageArea(self(s)); };
}

void TstdBrowser::HoldInPageArea(TStdEmBrowser* page) {
  int i = IndexOfPage(page);
  if (i < 0 || i != ActiveIndex) return;
  if (page->Left() != pageBounds_.X || page->Top() != pageBounds_.Y ||
      page->Width() != pageBounds_.Width || page->Height() != pageBounds_.Height)
    page->SetBounds(pageBounds_.X, pageBounds_.Y, pageBounds_.Width, pageBounds_.Height);
}

void TstdBrowser::PageBeforeNavigate2(TStdEmBrowser* page, IDispatch* pDisp, VARIANT* URL,
                                      VARIANT* Flags, VARIANT* TargetFrameName,
                                      VARIANT* PostData, VARIANT* Headers, VARIANT_BOOL& Cancel) {
  int index = IndexOfPage(page);
  if (OnBeforeNavigate2)
    OnBeforeNavigate2(index, page, pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel);
  if (Cancel != VARIANT_FALSE || index < 0) return;
  // The listener may have closed tabs: look the page up again before touching the set.
  index = IndexOfPage(page);
  if (index < 0 || page->FreePending()) return;
  if (index == ActiveIndex) HoldInPageArea(page);

  if (!page->IsTopLevel(pDisp)) return;  // a frame inside the page
  std::wstring address = VariantText(URL);
  std::wstring iconAddress, localFile;
  FindCachedFavicon(address, iconAddress, localFile);
  TGPImage icon = localFile.empty() ? nullptr : LoadImageFile(localFile);
  if (icon) {
    page->Icon = icon;
  } else {
    page->Icon = Params.DefaultIconImage;
    // Queued even when the icon was cached but unreadable: the next download may fix it. Only
    // http/https sites, once while pending (see IconRequestQueue.h).
    IconQueue::Append(TstdIcon{address, index, page});
  }
  page->Loading = true;
  page->QuietTicks = 0;
  if (!animationTimer_.Enabled()) animationTimer_.SetEnabled(true);
  if (OnLoadingStart) OnLoadingStart(index, page);
}

void TstdBrowser::OpenNewWindow(TStdEmBrowser* page, IDispatch** ppDisp, VARIANT_BOOL& Cancel) {
  (void)page;
  if (GetCount() >= kPopUpTabLimit) {
    Cancel = VARIANT_TRUE;  // no page, no event, no dialog: the control opens nothing
    return;
  }
  if (OnTabBeforeNewTab) {
    OnTabBeforeNewTab(this, Cancel);
    if (Cancel != VARIANT_FALSE) return;
  }
  std::unique_ptr<TStdEmBrowser> created = CreatePage();
  TStdEmBrowser* fresh = created.get();
  int count = GetCount();
  int newIndex;
  if (GetActiveIndex() == count - 1) {
    Pages.push_back(std::move(created));
    newIndex = count;
  } else {
    newIndex = GetActiveIndex() + 1;
    Pages.insert(Pages.begin() + newIndex, std::move(created));
  }
  ActivateTab(newIndex);
  RefreshTabBar();
  if (OnTabNewTab) OnTabNewTab(this, newIndex);
  if (ppDisp) {
    ComPtr<IDispatch> app = fresh->Application();
    // Only while the page still exists (a listener may have closed it).
    if (IndexOfPage(fresh) >= 0 && app) {
      if (*ppDisp) (*ppDisp)->Release();
      *ppDisp = app.get();
      (*ppDisp)->AddRef();
    }
  }
}

int TstdBrowser::AddPage(const std::wstring& address, bool activate) {
  // Listeners of the activation and of the navigation start may close or open tabs: the result
  // is where the new page is at the end, found by the page itself.
  TTabRef tab{nullptr, 0};  // matches no page until one was made
  try {
    Pages.push_back(CreatePage());
    tab = RefOf(GetCount() - 1);
    if (activate) ActivateTab(GetCount() - 1);
    const int index = IndexOf(tab);
    // A navigation that fails leaves the tab (the player sees it and may refresh or close it),
    // so it is reported like any other: the caller marks it as the account's.
    if (index >= 0) Pages[static_cast<size_t>(index)]->Navigate(address);
  } catch (...) {
    // Whatever was made stays in the list and is reported.
  }
  RefreshTabBar();
  return IndexOf(tab);
}

TstdBrowser::TTabRef TstdBrowser::RefOf(int index) const {
  const TStdEmBrowser* page = Pages[static_cast<size_t>(index)].get();
  return {page, page->Serial};
}

int TstdBrowser::IndexOf(const TTabRef& tab) const {
  for (size_t i = 0; i < Pages.size(); ++i)
    if (Pages[i].get() == tab.page && Pages[i]->Serial == tab.serial) return static_cast<int>(i);
  return -1;
}

void TstdBrowser::ActivateTab(int index) {
  if (index < 0 || index >= GetCount()) return;
  if (OnTabBeforeActivate) {
    const TTabRef tab = RefOf(index);
    bool cancel = false;
    OnTabBeforeActivate(this, index, cancel);
    if (cancel) return;
    index = IndexOf(tab);  // tabs may have come or gone meanwhile
    if (index < 0) return;
  }
  int old = ActiveIndex;
  ActiveIndex = index;
  if (old >= 0 && old < GetCount()) {
    RedrawTab(old);
    Pages[static_cast<size_t>(old)]->SetVisible(false);
  }
  RedrawTab(ActiveIndex);
  TStdEmBrowser* page = Pages[static_cast<size_t>(ActiveIndex)].get();
  page->SetBounds(pageBounds_.X, pageBounds_.Y, pageBounds_.Width, pageBounds_.Height);
  page->SetVisible(true);
  if (OnTabActivate) OnTabActivate(this, ActiveIndex);
}

void TstdBrowser::CloseTab(int index) {
  if (index < 0 || index >= GetCount()) return;
  if (OnTabBeforeClose) {
    const TTabRef tab = RefOf(index);
    bool cancel = false;
    OnTabBeforeClose(this, index, cancel);
    if (cancel) return;
    // The listener may have asked the player: pop-ups closed or opened meanwhile, so the index
    // may name another account's tab now. Close the page that was asked about, if still there.
    index = IndexOf(tab);
    if (index < 0) return;
  }
  TStdEmBrowser* activePage = nullptr;
  int oldActive = ActiveIndex;
  if (ActiveIndex >= 0 && ActiveIndex < GetCount()) activePage = Pages[static_cast<size_t>(ActiveIndex)].get();
  std::unique_ptr<TStdEmBrowser> closing = std::move(Pages[static_cast<size_t>(index)]);
  Pages.erase(Pages.begin() + index);

  int stillThere = activePage ? IndexOfPage(activePage) : -1;
  if (stillThere >= 0) {
    ActiveIndex = stillThere;
  } else if (activePage) {
    ActivateTab(oldActive < GetCount() ? oldActive : GetCount() - 1);
  } else {
    ActivateTab(GetCount() - 1);
  }
  RefreshTabBar();

  try {
    closing->Stop();
  } catch (...) {
  }
  closing->SetVisible(false);
  Application.ProcessMessages();
  TWebBrowser::Free(std::move(closing));
  if (OnTabClose) OnTabClose(this, index);
}

TStdEmBrowser* TstdBrowser::GetPage(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return Pages[static_cast<size_t>(index)].get();
}

int TstdBrowser::GetActiveIndex() const { return ActiveIndex < GetCount() ? ActiveIndex : -1; }

int TstdBrowser::IndexOfPage(const TWebBrowser* page) const {
  for (size_t i = 0; i < Pages.size(); ++i)
    if (Pages[i].get() == page) return static_cast<int>(i);
  return -1;
}

void TstdBrowser::SetTabTitle(int index, const std::wstring& title) {
  TStdEmBrowser* page = GetPage(index);
  if (!page) return;
  page->Title = title;
  RedrawTab(index);
}

void TstdBrowser::SetPageBounds(int left, int top, int width, int height) {
  pageBounds_ = {left, top, width, height};
  if (TStdEmBrowser* page = GetPage(ActiveIndex)) page->SetBounds(left, top, width, height);
}

void TstdBrowser::AnimationTick() {
  bool anyLoading = false;
  std::vector<int>& redraw = tickTabs_;  // repainted together: one present per tick, not one per tab
  redraw.clear();                          // keeps its capacity: no allocation per tick
  for (int i = 0; i < GetCount(); ++i) {
    TStdEmBrowser* page = Pages[static_cast<size_t>(i)].get();
    if (!page->Loading) continue;
    anyLoading = true;
    int state = page->ReadyState();
    bool quiet = (state == READYSTATE_UNINITIALIZED || state == READYSTATE_INTERACTIVE ||
                  state == READYSTATE_COMPLETE) &&
                 !page->Busy();
    bool advance = true;
    if (!quiet) {
      page->QuietTicks = 0;
    } else if (page->QuietTicks < 8) {
      page->QuietTicks++;
    } else {
      if (OnloadingComplete) OnloadingComplete(i, page);
      // The listener may have closed tabs: only touch the page if it is still ours.
      if (GetPage(i) != page) continue;
      page->Loading = false;
      advance = false;
    }
    if (advance && ++page->AnimFrame > 16) page->AnimFrame = 1;
    redraw.push_back(i);
  }
  RedrawIcons(redraw);
  if (!anyLoading) animationTimer_.SetEnabled(false);
}
