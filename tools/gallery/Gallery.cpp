// The element gallery: every kind of skinned element in one window, drawn with the real skin
// pictures, for looking at them (and for the README screenshot, tools/gallery.sh).
//   UIGallery.exe [--quit-after=MS]
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/ScopedWin.h"
#include "platform/Timer.h"
#include "ui/stdUIContainer.h"
#include "ui/stdUIFont.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUILabel.h"
#include "ui/stdUISkin.h"
#include "ui/stdUIToolbar.h"
#include "ui/stdUIbutton.h"
#include "ui/stdUIimage.h"

#include <memory>
#include <string>

namespace {

// Builds one fixed-size form whose container holds samples of each element kind, then runs the
// message loop until the form closes. FormCreate attaches the container to the form's window, the
// Add methods fill it at hard-coded coordinates, and a single Redraw at the end composes the
// result. Pictures come by resource name through Skin, and clicks come back to the form by element
// name. The toolbar is a separate object drawing on a surface that belongs to the container, so
// the container has to outlive it. GDI+ must be up before the form is created and stay up until it
// is destroyed.
constexpr int kWidth = 640, kHeight = 400;

// Reports no failure: the caller gets the image as LoadSkinImage left it, which is why AddImages
// tests its picture before cloning from it.
TGPImage Skin(const wchar_t* name) {
  TGPImage image;
  LoadSkinImage(name, RT_RCDATA, image);
  return image;
}

class TFGallery : public TForm {
 public:
  TFGallery() : TForm(L"TFGallery") {}

 protected:
  void CreateParams(TCreateParams& p) override {
    TForm::CreateParams(p);
    p.X = 20;
    p.Y = 20;
    p.Width = kWidth;
    p.Height = kHeight;
    p.Caption = L"元素画廊 Element gallery";
  }

  void FormCreate() override {
    UIcontainer = std::make_unique<TstdUIContainer>(this);
    UIcontainer->SetName(L"UIcontainer");
    UIcontainer->Attach(Handle(), {0, 0, kWidth, kHeight});
    // Clicks are told apart by element name. Only btn_close acts; the sample buttons, the title
    // band's Btn_FrmClose among them, do nothing here.
    UIcontainer->OnClick = [this](TstdUIBase*, const std::wstring& name) {
      if (name == L"btn_close") Close();
    };
    // The order follows the overlaps: the background spans the whole form, and the toolbar lies
    // over the title band.
    AddBackground();
    AddButtons();
    AddTitleBand();
    AddToolbar();
    AddImages();
    AddLabelAndSurface();
    // The first WM_PAINT presents the surface.
    UIcontainer->Redraw();
  }

 private:
  // The label is added with an empty text and gets its caption last, once colour and size are set,
  // so the text is measured with its final font. The returned pointer is not owned by the caller.
  TstdUIlabel* AddText(const std::wstring& name, const std::wstring& text, int x, int y,
                       Gdiplus::ARGB color = 0xFF333333, double size = 12) {
    TstdUIlabel* lab = nullptr;
    UIcontainer->AddLabel(&lab, name, L"", x, y, -1, -1, false);
    lab->SetFontColor(color);
    lab->SetFontSize(size);
    lab->SetCaption(text);
    return lab;
  }

  void AddBackground() {
    TstdUIimage* back = nullptr;
    UIcontainer->AddImage(&back, SkinDialogBackImage, L"img_frmback", 0, 0, kWidth, kHeight, false);
    back->SetDrawStyle(EnumGrid);
    back->SetGridRect(SkinDialogGridRect);
    AddText(L"lab_title", L"元素画廊 · Element gallery", 10, 7, 0xFFFFFFFF, 13);
    UIcontainer->AddButton(nullptr, Skin(L"btn_pub_close"), L"btn_close", kWidth - 26, 4, -1, -1,
                           false);
  }

  // One push button per state, with its state written under it.
  void AddButtons() {
    AddText(L"lab_buttons", L"按钮 Buttons", 12, 44, 0xFF1F5FAF);
    // The disabled look is not a state number of its own: it is state 0 with enabled false.
    struct Look {
      const wchar_t* skin;
      const wchar_t* caption;
      const wchar_t* note;
      uint8_t state;
      bool enabled;
    } looks[] = {
        {L"btn_pub_normal", L"正常", L"normal", 0, true},
        {L"btn_pub_normal", L"悬停", L"hover", 1, true},
        {L"btn_pub_normal", L"按下", L"down", 2, true},
        {L"btn_pub_normal", L"禁用", L"disabled", 0, false},
        {L"btn_pub_ok", L"确定 OK", L"default", 0, true},
    };
    int x = 12;
    for (const Look& l : looks) {
      TstdUIbutton* b = nullptr;
      // The note names both elements of a pair, such as btn_hover and lab_hover, so a new row
      // needs a note of its own.
      UIcontainer->AddButton(&b, Skin(l.skin), std::wstring(L"btn_") + l.note, x, 66, -1, -1, false);
      b->SetCaption(l.caption);
      // Params are edited in a copy and handed back whole, which keeps the fields not set here.
      TstdUIbuttonParams p = b->Params();
      p.State = l.state;
      p.Enabled = l.enabled;
      b->SetParams(p);
      AddText(std::wstring(L"lab_") + l.note, l.note, x + 4, 92, 0xFF707070, 11);
      // Gives the columns x = 12, 97, 182, 267 and 352.
      x += 85;
    }
  }

  // The game window's title band: nine-grid background, icon, line, three title buttons.
  void AddTitleBand() {
    TstdUIimage* band = nullptr;
    UIcontainer->AddImage(&band, Skin(L"img_Frmback"), L"img_Frmback", 12, 120, 616, 32, false);
    band->SetDrawStyle(EnumGrid);
    band->SetGridRect({2, 2, 4, 30});
    TstdUIimage* line = nullptr;
    UIcontainer->AddImage(&line, Skin(L"img_Frmline"), L"img_Frmline", 12, 152, 616, 1, false);
    line->SetDrawStyle(EnumStretch);
    UIcontainer->AddImage(nullptr, Skin(L"img_icon"), L"img_icon", 16, 124, 24, 24, false);
    AddText(L"lab_band", L"KelmoOrvane登陆器 — title band", 46, 128, 0xFF1A3A5A, 12);
    // Counts back from the band's right edge, 12 + 616 = 628, by the widths of the three buttons:
    // they start at 535, 562 and 589, and the last one ends at 589 + 39 = 628.
    int x = 628 - 39 - 27 - 27;
    TstdUIbutton* b = nullptr;
    // The three calls reuse b, so after them it points to the close button, the one whose state is
    // changed below. Keep that button last.
    UIcontainer->AddButton(&b, Skin(L"Btn_Frmmin"), L"Btn_Frmmin", x, 120, -1, -1, false);
    UIcontainer->AddButton(&b, Skin(L"Btn_FrmMax"), L"Btn_FrmMax", x + 27, 120, -1, -1, false);
    UIcontainer->AddButton(&b, Skin(L"Btn_FrmClose"), L"Btn_FrmClose", x + 54, 120, -1, -1, false);
    TstdUIbuttonParams p = b->Params();
    p.State = 1;  // the close button as the cursor would leave it
    b->SetParams(p);
  }

  // The game window's toolbar on the title band, left of the title buttons, on a surface narrowed
  // so that its last two items hide behind the chevron.
  void AddToolbar() {
    TstdUIGraphics* surface = nullptr;
    // Starts at 400 wide as room for laying out the items; the final width is known only after the
    // first Rebuild.
    UIcontainer->AddGraphics(&surface, L"GraphicsToolBar1", 300, 124, 400, 24, false);
    if (!surface) return;
    toolbar = std::make_unique<TstdUIToolbar>(this);
    toolbar->AttachGraphics(surface, UIcontainer.get());
    toolbar->SetItemImage(Skin(L"img_tb_item"));
    toolbar->SetDropDownImage(Skin(L"img_tb_dropdown"));
    toolbar->SetArrowImage(Skin(L"img_tb_arrow"));
    toolbar->SetItemGrid(SkinToolbarGridRect);
    toolbar->AddItem(L"登陆其他账号", 7, Skin(L"tb_addaccount"), L"tb_addaccount", L"登陆其他账号");
    toolbar->AddItem(L"", 3, Skin(L"tb_fullscreen"), L"tb_fullscreen", L"全屏切换");
    toolbar->AddItem(L"", 3, Skin(L"tb_voiceopen"), L"tb_voice", L"游戏静音");
    toolbar->AddItem(L"", 3, Skin(L"tb_minimize"), L"tb_minimize", L"隐藏至托盘图标");
    toolbar->AddItem(L"", 11, Skin(L"tb_tool"), L"tb_tool", L"常用工具");
    toolbar->Rebuild();
    // Item 3 is the fourth item, so its left edge is the total width of the first three. Adding
    // kRebarWidth leaves room for those three and the chevron, and items 3 and 4 no longer fit.
    const int32_t width = toolbar->Item(3).ItemRect.X + kRebarWidth;
    // Puts the right edge at 529, six pixels left of the minimise button at 535; a width of 200
    // would give x = 329.
    surface->Move(628 - 39 - 27 - 27 - 6 - width, -1, width, 24, false);
    // The first layout was made for the wide surface, so the items are laid out again for the
    // narrow one.
    toolbar->Rebuild();
  }

  // The four image styles.
  void AddImages() {
    AddText(L"lab_images", L"图片 Images", 12, 166, 0xFF1F5FAF);
    // The grid is read only for the EnumGrid row; the other rows leave it empty.
    struct Style {
      const wchar_t* skin;
      TstdUIImageDrawStyle style;
      const wchar_t* note;
      int w, h;
      TRect grid;
    } styles[] = {
        {L"tb_tool", EnumTilesMap, L"tiles", 72, 40, {}},
        {L"img_icon", EnumStretch, L"stretch", 40, 40, {}},
        {L"tb_addaccount", Enumartwork, L"artwork", 40, 40, {}},
        {L"img_tb_item", EnumGrid, L"nine-grid", 72, 40, {3, 3, 5, 21}},
    };
    int x = 12;
    for (const Style& s : styles) {
      TstdUIimage* img = nullptr;
      TGPImage picture = Skin(s.skin);
      UIcontainer->AddImage(&img, picture, std::wstring(L"img_") + s.note, x, 188, s.w, s.h, false);
      img->SetDrawStyle(s.style);
      // Cuts columns 9 to 17 out of the strip, the second of its 9-pixel cells, since the whole
      // strip would show several looks side by side. The clone is a new bitmap handed to its own
      // TGPImage. The cast relies on the skin picture being a bitmap; an empty picture is passed
      // on as it is.
      if (s.style == EnumGrid) {
        // The hover look of the toolbar strip as a nine-grid.
        img->SetImage(picture ? TGPImage(static_cast<Gdiplus::Bitmap*>(picture.get())
                                             ->Clone(9, 0, 9, 24, PixelFormat32bppARGB))
                              : picture);
        img->SetGridRect(s.grid);
      }
      img->SetTipText(std::wstring(L"样式 ") + s.note);
      AddText(std::wstring(L"lab_") + s.note, s.note, x, 232, 0xFF707070, 11);
      // Widths differ by row, so the step does too: x runs 12, 100, 156, 212.
      x += s.w + 16;
    }
  }

  void AddLabelAndSurface() {
    AddText(L"lab_label", L"标签 Label", 12, 256, 0xFF1F5FAF);
    TstdUIlabel* lab = nullptr;
    UIcontainer->AddLabel(&lab, L"lab_wrap", L"", 12, 278, -1, -1, false);
    // Set before the caption so that the text wraps when it is laid out. At 280 the label ends at
    // x = 292, clear of the drawing surface at 320.
    lab->SetMaxWidth(280);
    lab->SetCaption(
        L"标签只渲染一次，按文字大小调整自身，并在最大宽度处换行。A label renders its caption "
        L"once, sizes itself to the text and wraps at MaxWidth.");

    AddText(L"lab_surface", L"绘图表面 Drawing surface", 320, 256, 0xFF1F5FAF);
    TstdUIGraphics* surface = nullptr;
    UIcontainer->AddGraphics(&surface, L"GraphicsGallery", 320, 278, 300, 100, false);
    Gdiplus::Graphics* g = surface->Graphics();
    // Without a Graphics the surface stays blank and the rest of the gallery is unaffected.
    if (!g) return;
    Gdiplus::LinearGradientBrush fill(Gdiplus::Point(0, 0), Gdiplus::Point(300, 0),
                                      Gdiplus::Color(0xFFE8F1FC), Gdiplus::Color(0xFFB9D3F3));
    g->FillRectangle(&fill, 0, 0, 299, 99);
    Gdiplus::Pen border(Gdiplus::Color(0xFF5E8FD0), 1.0f);
    // A one-pixel outline of 299 by 99 reaches pixel 299, 99, the last one of the 300 by 100
    // surface; 300 by 100 would lose its right and bottom edges.
    g->DrawRectangle(&border, 0, 0, 299, 99);
    Gdiplus::SolidBrush dot(Gdiplus::Color(0xC0E06020));
    // Five dots climbing to the right, from (190, 60) to (270, 28); their alpha lets the gradient
    // show through.
    for (int i = 0; i < 5; i++) g->FillEllipse(&dot, 190 + i * 20, 60 - i * 8, 16, 16);
    TFontFamilyRef family = ResolveFontFamily(L"WenQuanYi Micro Hei");
    auto font = MakeFont(family.get(), 14, Gdiplus::FontStyleRegular);
    // The gradient, border and dots are already drawn, so a missing font costs only the two text
    // lines.
    if (!font) return;
    Gdiplus::SolidBrush ink(Gdiplus::Color(0xFF1A3A5A));
    g->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    g->DrawString(L"自由绘图 free drawing", -1, font.get(), Gdiplus::PointF(10, 12), &ink);
    g->DrawString(L"GDI+ into its own bitmap", -1, font.get(), Gdiplus::PointF(10, 36), &ink);
  }

  std::unique_ptr<TstdUIContainer> UIcontainer;  // owned; owns the elements
  // Declared after UIcontainer so that it is destroyed first, while the surface it draws on still
  // exists.
  std::unique_ptr<TstdUIToolbar> toolbar;        // owned; draws on a surface of UIcontainer
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR cmdLine, int) {
  // These three are destroyed in reverse order at the end of wWinMain: skin objects first, then
  // GDI+, then OLE.
  ScopedOleInit ole;
  ScopedGdiplus gdiplus;
  ScopedSkinObjects skin;
  Application.Initialize();
  std::wstring args = cmdLine ? cmdLine : L"";
  const std::wstring quit = L"--quit-after=";
  size_t at = args.find(quit);
  // Reads the digits right after the equals sign: "--quit-after=5000" gives 5000. A missing option
  // or a value that is no number gives 0, which leaves the timer off.
  int quitAfter = at == std::wstring::npos ? 0 : _wtoi(args.c_str() + at + quit.size());
  TFGallery* form = nullptr;
  Application.CreateForm(&form);
  // Declared outside the if so that it is still alive while Run handles messages.
  TTimer tmr1;
  if (quitAfter > 0) {
    tmr1.SetInterval(static_cast<UINT>(quitAfter));
    tmr1.OnTimer = [form] { form->Close(); };
    tmr1.SetEnabled(true);
  }
  Application.Run();
  // Forms (and their containers) go while GDI+ is still up.
  Application.DestroyForms();
  return 0;
}
