#include "forms/FrmScreenshotNotice.h"

#include "core/Dpi.h"
#include "ui/stdUILabel.h"
#include "ui/stdUIimage.h"

namespace {

const Gdiplus::ARGB kNoticeBack = 0xFFFFF7D6, kNoticeFailBack = 0xFFFFE1DC;
const Gdiplus::ARGB kNoticeBorder = 0xFFB8A878, kNoticeText = 0xFF303030;

}  // namespace

TGPImage NoticeBox(int width, int height, bool failure, int border) {
  auto box = std::make_shared<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
  Gdiplus::Graphics g(box.get());
  Gdiplus::SolidBrush fill{Gdiplus::Color(failure ? kNoticeFailBack : kNoticeBack)};
  Gdiplus::Pen line{Gdiplus::Color(kNoticeBorder)};
  g.FillRectangle(&fill, 0, 0, width, height);
  for (int i = 0; i < border; ++i)
    g.DrawRectangle(&line, i, i, width - 1 - 2 * i, height - 1 - 2 * i);
  return box;
}

void SetUpNoticeLabel(TstdUIlabel* label, uint32_t dpi) {
  label->SetFontColor(kNoticeText);
  label->SetFontSize(DpiScale(12, dpi));
  label->SetMaxWidth(4096);  // one line: the notice is cut to its room instead
  label->SetMaxHeight(DpiScale(32, dpi));
}

void FitNoticeCaption(TstdUIlabel* label, const std::wstring& text, int room) {
  label->SetCaption(text);
  if (label->Width() > room && room > 0) {
    const size_t keep = text.size() * room / label->Width();
    label->SetCaption(L"…" + text.substr(text.size() - (keep > 1 ? keep - 1 : 0)));
  }
}

TFFrmScreenshotNotice::TFFrmScreenshotNotice(HWND parent)
    : TForm(L"TFFrmScreenshotNotice"), parent_(parent) {}

TFFrmScreenshotNotice::~TFFrmScreenshotNotice() = default;

void TFFrmScreenshotNotice::CreateParams(TCreateParams& params) {
  TForm::CreateParams(params);
  // Clipped by its siblings, and the page windows are clipped by it: neither paints over the other.
  params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  params.WndParent = parent_;
  params.Width = 1;
  params.Height = 1;
  params.Caption = L"";
}

void TFFrmScreenshotNotice::FormCreate() {
  UIcontainer = std::make_unique<TstdUIContainer>(this);
  UIcontainer->Attach(Handle(), TRect{0, 0, 1, 1});
  UIcontainer->SetBackColor(kNoticeBack);  // under the box, which covers it all
  UIcontainer->SetName(L"UIcontainer");
  UIcontainer->SetDpi(Dpi());  // the DPI its label is set up for
  UIcontainer->AddImage(&img_notice, NoticeBox(1, 1, false), L"img_notice", 0, 0, 1, 1, false);
  UIcontainer->AddLabel(&lab_notice, L"lab_notice", L"", kNoticePadX, kNoticePadY, -1, -1, false);
  if (img_notice) img_notice->SetDrawStyle(Enumartwork);
  if (lab_notice) SetUpNoticeLabel(lab_notice, Dpi());
}

void TFFrmScreenshotNotice::ShowNotice(const std::wstring& text, bool failure, int above,
                                       uint32_t dpi) {
  if (!UIcontainer || !img_notice || !lab_notice || !parent_) return;
  if (dpi != UIcontainer->Dpi()) {
    UIcontainer->SetDpi(dpi);
    SetUpNoticeLabel(lab_notice, dpi);
  }
  const int margin = DpiScale(kMargin, dpi);
  const int padX = DpiScale(kNoticePadX, dpi), padY = DpiScale(kNoticePadY, dpi);
  RECT client = {};
  GetClientRect(parent_, &client);
  FitNoticeCaption(lab_notice, text, client.right - 2 * margin - 2 * padX);
  const int w = lab_notice->Width() + 2 * padX, h = lab_notice->Height() + 2 * padY;
  UIcontainer->SetAttachRect(TRect{0, 0, w, h});
  img_notice->SetImage(NoticeBox(w, h, failure, DpiScale(1, dpi)));
  img_notice->Move(0, 0, w, h, false);
  lab_notice->Move(padX, padY, -1, -1, false);
  UIcontainer->Redraw();
  // Above the page windows, which are its siblings; the game keeps the focus.
  SetWindowPos(Handle(), HWND_TOP, client.right - margin - w, above + margin, w, h,
               SWP_NOACTIVATE);
  ShowNoActivate();
  InvalidateRect(Handle(), nullptr, FALSE);
}

void TFFrmScreenshotNotice::HideNotice() { Hide(); }

bool TFFrmScreenshotNotice::Showing() const {
  return HandleAllocated() && (GetWindowLongW(Handle(), GWL_STYLE) & WS_VISIBLE) != 0;
}

LRESULT TFFrmScreenshotNotice::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The mouse goes through to the page under the notice: the game stays playable there.
  if (msg == WM_NCHITTEST) return HTTRANSPARENT;
  return TForm::WndProc(msg, wParam, lParam);
}
