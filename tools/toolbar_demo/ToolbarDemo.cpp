// The toolbar demo: the game window's title band with its five toolbar items, on a surface
// narrowed so that the last two hide behind the chevron.
//
//   toolbar_demo.exe               shows the window; hover, click, open the chevron menu
//   toolbar_demo.exe --shots DIR   scripted run for the README pictures: hovers the first item
//                                  until its tip shows, then opens the chevron menu with an entry
//                                  selected. At each stage it writes DIR\<stage>.ready and waits
//                                  for DIR\<stage>.taken (tools/toolbar_demo/shots.sh takes the
//                                  screenshot in between), then goes on; it ends by itself.
#include <windows.h>
#include <shellapi.h>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/PopupMenu.h"
#include "platform/ScopedWin.h"
#include "platform/Timer.h"
#include "tools/common/ShotStages.h"
#include "ui/stdUIContainer.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUISkin.h"
#include "ui/stdUIToolbar.h"
#include "ui/stdUIimage.h"

#include <memory>
#include <string>

namespace {

using shots::PumpFor;

// The window: the title band on top, a quiet page below it for the tip and the menu to fall on.
constexpr int kFormX = 40, kFormY = 40, kFormW = 320, kFormH = 140, kBandH = 32;
constexpr int kToolbarLeft = 8, kToolbarTop = 4;

TGPImage Skin(const wchar_t* name) {
  TGPImage image;
  LoadSkinImage(name, RT_RCDATA, image);
  return image;
}

std::wstring g_shotsDir;  // empty: interactive

class TToolbarDemo : public TForm {
 public:
  TToolbarDemo() : TForm(L"TToolbarDemo") {}

  // The scripted run of --shots (called once the window shows).
  void RunShots();

 protected:
  void CreateParams(TCreateParams& p) override {
    TForm::CreateParams(p);
    p.X = kFormX;
    p.Y = kFormY;
    p.Width = kFormW;
    p.Height = kFormH;
    p.Caption = L"Toolbar demo";
  }

  void FormCreate() override {
    container_ = std::make_unique<TstdUIContainer>(this);
    container_->SetName(L"UIcontainer");
    container_->SetBackColor(0xFFF7F9FC);
    container_->Attach(Handle(), {0, 0, kFormW, kFormH});
    // The game window's title band under the toolbar.
    TstdUIimage* band = nullptr;
    container_->AddImage(&band, Skin(L"img_Frmback"), L"img_frmback", 0, 0, kFormW, kBandH,
                         false);
    if (band) {
      band->SetDrawStyle(EnumGrid);
      band->SetGridRect({2, 2, 4, 30});
    }
    container_->AddGraphics(&surface_, L"GraphicsToolBar1", kToolbarLeft, kToolbarTop, 400, 24,
                            false);

    toolbar_ = std::make_unique<TstdUIToolbar>(this);
    toolbar_->AttachGraphics(surface_, container_.get());
    toolbar_->SetItemImage(Skin(L"img_tb_item"));
    toolbar_->SetDropDownImage(Skin(L"img_tb_dropdown"));
    toolbar_->SetArrowImage(Skin(L"img_tb_arrow"));
    toolbar_->SetItemGrid(SkinToolbarGridRect);
    toolbar_->SetItemSpacing(0);
    toolbar_->AddItem(L"登陆其他账号", 7, Skin(L"tb_addaccount"), L"tb_addaccount",
                      L"登陆其他账号");
    toolbar_->AddItem(L"", 3, Skin(L"tb_fullscreen"), L"tb_fullscreen", L"全屏切换");
    toolbar_->AddItem(L"", 3, Skin(L"tb_voiceopen"), L"tb_voice", L"游戏静音");
    toolbar_->AddItem(L"", 3, Skin(L"tb_minimize"), L"tb_minimize", L"隐藏至托盘图标");
    toolbar_->AddItem(L"", 11, Skin(L"tb_tool"), L"tb_tool", L"常用工具");
    toolbar_->Rebuild();
    // Narrowed so that the last two items hide and the chevron shows whole.
    const int32_t width = toolbar_->Item(3).ItemRect.X + kRebarWidth;
    surface_->Move(-1, -1, width, 24, false);
    toolbar_->Rebuild();

    // What the items do here: the sound item toggles its icon, the tools part pops a menu up.
    toolbar_->OnItemClick = [this](TstdUIToolbar* tb, int32_t index) {
      if (tb->GetItemName(index) == L"tb_voice") {
        muted_ = !muted_;
        tb->SetItemIcon(index, Skin(muted_ ? L"tb_voiceclose" : L"tb_voiceopen"));
        tb->RepaintItem(index);
      }
    };
    toolbar_->OnRebarMenuClick = [this](TstdUIToolbar* tb, int32_t index) {
      SetCaption(L"Toolbar demo: " + tb->GetItemName(index));
    };
    container_->Redraw();
  }

 private:
  std::unique_ptr<TstdUIContainer> container_;
  TstdUIGraphics* surface_ = nullptr;  // owned by the container
  std::unique_ptr<TstdUIToolbar> toolbar_;
  bool muted_ = false;
};

void TToolbarDemo::RunShots() {
  PumpFor(300);
  // Stage 1: the first item hovered, its tip showing.
  TPoint item = {kToolbarLeft + 12, kToolbarTop + 12};
  POINT screen = {item.X, item.Y};
  ClientToScreen(Handle(), &screen);
  SetCursorPos(screen.x, screen.y);
  SendMessageW(Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(item.X, item.Y));
  PumpFor(900);
  shots::Stage(g_shotsDir, L"hover");

  // Stage 2: the chevron pressed, its menu open with the first entry selected.
  const TSizeRect chevron = toolbar_->RebarItem().ItemRect;
  TPoint at = {kToolbarLeft + chevron.X + 8, kToolbarTop + 12};
  screen = {at.X, at.Y};
  ClientToScreen(Handle(), &screen);
  SetCursorPos(screen.x, screen.y);
  SendMessageW(Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(at.X, at.Y));
  PumpFor(200);
  shots::MenuStage(g_shotsDir, 6, [&] {
    SendMessageW(Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.X, at.Y));  // until it closes
  });
  Close();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  for (int i = 1; argv && i + 1 < argc; ++i)
    if (std::wstring(argv[i]) == L"--shots") g_shotsDir = argv[i + 1];
  if (argv) LocalFree(argv);

  ScopedOleInit ole;
  ScopedGdiplus gdiplus;
  ScopedSkinObjects skin;
  Application.Initialize();
  Application.SetTitle(L"Toolbar demo");
  TToolbarDemo* form = Application.CreateForm<TToolbarDemo>();
  if (g_shotsDir.empty()) {
    Application.Run();
  } else {
    form->Show();
    form->RunShots();
  }
  // The forms go while GDI+ and the skin objects they use are still there.
  Application.DestroyForms();
  return 0;
}
