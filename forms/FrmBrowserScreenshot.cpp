// The game window's screenshot command (F12, "截图" in the tools menu) and the short notice in the
// title band that says where the picture went (over the page in full-screen mode, where the page
// covers the band: forms/FrmScreenshotNotice.h).
//
// The picture is the active page only, at its own size: the page's document draws itself into
// our bitmap (IViewObject::Draw through the browser component), which leaves the page exactly as
// it was and never shows the band or anything laid over the page. When the control offers no
// document (under Wine it has no HTML engine) the page window's pixels are copied instead.
#include "forms/FrmBrowser.h"

#include "core/Config.h"
#include "core/ScreenshotNames.h"
#include "forms/FrmFullScreen.h"
#include "forms/FrmScreenshotNotice.h"
#include "platform/PageCapture.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUILabel.h"
#include "ui/stdUIimage.h"

namespace {

const UINT kNoticeMs = 4000;           // how long the notice stays
const int kMaxNameAttempts = 20;       // captures within one millisecond get _2, _3, ...

TCaptureTime Now() {
  SYSTEMTIME st = {};
  GetLocalTime(&st);
  TCaptureTime t;
  t.Year = st.wYear, t.Month = st.wMonth, t.Day = st.wDay;
  t.Hour = st.wHour, t.Minute = st.wMinute, t.Second = st.wSecond;
  t.Milliseconds = st.wMilliseconds;
  return t;
}

}  // namespace

std::wstring TFFrmBrowser::TakeScreenshot() {
  TStdEmBrowser* page = TabSet ? TabSet->GetPage(TabSet->GetActiveIndex()) : nullptr;
  if (!page) {
    ShowNotice(L"截图失败：没有打开的游戏页面", true);
    return std::wstring();
  }
  TPagePicture picture;
  std::wstring why;
  if (!CapturePage(*page, picture, why)) {
    ShowNotice(L"截图失败：" + why, true);
    return std::wstring();
  }
  // The clipboard gets the picture whatever happens to the file, and the other way round.
  std::wstring clipboardWhy;
  const bool copied = CopyPictureToClipboard(picture, Handle(), clipboardWhy);

  std::wstring root = ScreenshotRoot;
  if (root.empty()) {
    const std::wstring pictures = UserPicturesFolder();
    if (!pictures.empty()) root = pictures + L"\\Orvane";
  }
  std::wstring path;
  if (root.empty()) {
    why = L"找不到“图片”文件夹";
  } else {
    // The account's caption comes from the game's page: made safe as one folder name.
    const std::wstring folder = root + L"\\" + SafeFolderName(page->Title);
    if (EnsureFolder(folder, why)) {
      const TCaptureTime time = Now();
      DWORD code = 0;
      for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
        const std::wstring candidate = folder + L"\\" + ScreenshotFileName(time, attempt);
        if (SavePicturePng(picture, candidate, code, why)) {
          path = candidate;
          break;
        }
        if (code != ERROR_FILE_EXISTS) break;
      }
    }
  }
  if (!path.empty()) {
    ShowNotice(L"截图已保存：" + path + (copied ? L"（已复制到剪贴板）" : L""), false);
  } else {
    ShowNotice(L"截图未能保存：" + why +
                   (copied ? L"（图片已复制到剪贴板）" : L"；复制到剪贴板也失败：" + clipboardWhy),
               true);
  }
  return path;
}

void TFFrmBrowser::ShowNotice(const std::wstring& text, bool failure) {
  if (!UIcontainer || !GraphicsToolBar1 || !BrowserGraphics) return;
  if (!lab_notice) {
    UIcontainer->AddImage(&img_notice, NoticeBox(1, 1, false), L"img_notice", 0, 0, 1, 1, false);
    UIcontainer->AddLabel(&lab_notice, L"lab_notice", L"", 0, 0, -1, -1, false);
    if (!img_notice || !lab_notice) return;
    // Hidden until placed: nothing of them is drawn where they were made.
    img_notice->SetVisible(false);
    lab_notice->SetVisible(false);
    img_notice->SetDrawStyle(Enumartwork);
    SetUpNoticeLabel(lab_notice, Dpi());
    tmrNotice.SetInterval(kNoticeMs);
    tmrNotice.OnTimer = [this] { HideNotice(); };
  }
  HideNotice();  // a notice still showing gives way at once
  noticeText_ = text;
  noticeFailure_ = failure;
  PresentNotice();
  tmrNotice.SetEnabled(true);
}

void TFFrmBrowser::PresentNotice() {
  if (!img_notice || !lab_notice) return;
  if (IsFullScreen) {
    // The page covers the band: over the page instead, where the player looks.
    if (img_notice->Visible()) {
      img_notice->SetVisible(false);
      lab_notice->SetVisible(false);
      UIcontainer->RectRefresh(img_notice->GetRect());
    }
    if (!FullScreenNotice) {
      FullScreenNotice = std::make_unique<TFFrmScreenshotNotice>(Handle());
      FullScreenNotice->Create();
    }
    // Below the full-screen bar, which comes down over the top of the page when the mouse
    // touches it: the notice is never hidden under it and may take the screen's whole width.
    const int bar = FFrmFullScreen ? FFrmFullScreen->Height() : 0;
    FullScreenNotice->ShowNotice(noticeText_, noticeFailure_, bar, Dpi());
    return;
  }
  if (FullScreenNotice) FullScreenNotice->HideNotice();
  // Laid out while hidden (a caption change repaints where the label stood), then shown.
  PlaceNotice(true);
  img_notice->SetVisible(true);
  lab_notice->SetVisible(true);
  UIcontainer->RectRefresh(img_notice->GetRect());
}

void TFFrmBrowser::PlaceNotice(bool fitText) {
  if (!img_notice || !lab_notice || !GraphicsToolBar1 || !BrowserGraphics) return;
  if (!fitText && !NoticeVisible()) return;
  // Its room: from the tab bar's left end to the toolbar, right-aligned against the toolbar.
  const int right = GraphicsToolBar1->Left() - Scaled(6);
  const int padX = Scaled(kNoticePadX), padY = Scaled(kNoticePadY);
  if (fitText)
    FitNoticeCaption(lab_notice, noticeText_, right - BrowserGraphics->Left() - 2 * padX);
  const int w = lab_notice->Width() + 2 * padX, h = lab_notice->Height() + 2 * padY;
  const TRect band = UIcontainer->AttachRect();
  const int left = right - w, top = (band.Bottom - band.Top - h) / 2;
  if (fitText)
    img_notice->SetImage(NoticeBox(w, h, noticeFailure_, Scaled(1)));
  img_notice->Move(left, top, w, h, false);
  lab_notice->Move(left + padX, top + padY, -1, -1, false);
}

void TFFrmBrowser::HideNotice() {
  tmrNotice.SetEnabled(false);
  if (FullScreenNotice) FullScreenNotice->HideNotice();
  if (!img_notice || !lab_notice || !img_notice->Visible()) return;
  img_notice->SetVisible(false);
  lab_notice->SetVisible(false);
  if (UIcontainer) UIcontainer->RectRefresh(img_notice->GetRect());
}

std::wstring TFFrmBrowser::NoticeText() const { return noticeText_; }
bool TFFrmBrowser::NoticeVisible() const {
  return (img_notice && img_notice->Visible()) || (FullScreenNotice && FullScreenNotice->Showing());
}
