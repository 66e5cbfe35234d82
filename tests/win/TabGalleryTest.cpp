// The tab bar as a player sees it, saved as a picture for the README (not a test: disabled, run
// by tools/tabbar-shot.sh with --gtest_also_run_disabled_tests). Four tabs with Chinese titles:
// the active account, a hovered one, a loading one and a new tab, drawn with the real skin.
#include <gtest/gtest.h>

#include "browser/stdBrowser.h"
#include "platform/Application.h"
#include "platform/ScriptedWebEngine.h"
#include "tests/win/TabTestSupport.h"
#include "tests/win/TestSupport.h"
#include "ui/stdUIContainer.h"
#include "ui/stdUIGraphics.h"
#include "ui/stdUISkin.h"

#include <cstdlib>

namespace {

class TGalleryForm : public TForm {
 public:
  TGalleryForm() : TForm(L"TTabBarGallery") {}

 protected:
  void CreateParams(TCreateParams& p) override {
    TForm::CreateParams(p);
    p.Style = WS_POPUP | WS_CLIPCHILDREN;
    p.X = 20;
    p.Y = 20;
    p.Width = 1000;
    p.Height = 34;
  }
};

}  // namespace

TEST(TabGallery, DISABLED_Screenshot) {
  ScopedScriptedWebEngines scripted;
  TGalleryForm form;
  form.Create();
  form.Show();
  TstdUIContainer container(&form);
  container.SetBackColor(0xFFF3F6FA);  // the title band's light colour behind the bar
  container.Attach(form.Handle(), TRect{0, 0, 1000, 34});
  TstdUIGraphics* surface = nullptr;
  container.AddGraphics(&surface, L"BrowserGraphics", 10, 1, 980, 32, false);
  TstdBrowser tabs(&form);
  tabs.BindSurface(surface, &container);
  LoadSkinImage(L"img_tab_item", RT_RCDATA, tabs.Params.TabImage);
  LoadSkinImage(L"img_tab_close", RT_RCDATA, tabs.Params.CloseImage);
  LoadSkinImage(L"img_tab_process", RT_RCDATA, tabs.Params.ProcessImage);
  LoadSkinImage(L"img_tab_icon_default", RT_RCDATA, tabs.Params.DefaultIconImage);
  const wchar_t* titles[] = {L"账号：剑影流云", L"风云再起 - 双线二区", L"正在进入游戏…",
                             L"新建标签"};
  for (int i = 0; i < 4; ++i) {
    tabs.AddPage(L"http://127.0.0.1:9/game" + std::to_wstring(i), i == 0);
    tabs.GetPage(i)->Title = titles[i];
    tabs.GetPage(i)->Loading = i == 2;
  }
  tabs.GetPage(0)->LockCaption = true;
  tabs.GetPage(2)->AnimFrame = 6;
  container.Redraw();
  tabs.RefreshTabBar();
  // Hover over the second tab: the cursor really there (the surface polls it), and the move.
  SetCursorPos(20 + 10 + 230 + 100, 20 + 12);
  SendMessageW(form.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(10 + 230 + 100, 12));
  container.Refresh();
  Application.ProcessMessages();
  Sleep(300);
  Application.ProcessMessages();
  const char* out = std::getenv("TABBAR_SHOT");
  std::string path = out ? out : "tabbar.png";
  EXPECT_TRUE(testsupport::SaveWindowPng(form.Handle(), std::wstring(path.begin(), path.end())));
}
