// The add-account dialog in this process: its picture and buttons where the form and button
// sizes put them, what "是" and "否" start (this test program stands in for the launcher and
// records the command lines it is started with), and closing on any click elsewhere.
#include <gtest/gtest.h>

#include "LauncherFormsFixture.h"
#include "TestSupport.h"
#include "UITestHost.h"
#include "forms/FrmAddAccount.h"
#include "ui/stdUIbutton.h"
#include "ui/stdUIimage.h"

#include <string>
#include <vector>

using namespace testsupport;

namespace {

class FrmAddAccount : public LauncherForms {
 protected:
  void SetUp() override {
    LauncherForms::SetUp();
    dialog = forms->AddAccount;
    record = temp.Path() + L"starts.txt";
    SetEnvironmentVariableW(L"LAUNCHER_TEST_RECORD_START", record.c_str());
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"LAUNCHER_TEST_RECORD_START", nullptr);
    LauncherForms::TearDown();
  }
  TstdUIBase* Element(const wchar_t* name) const {
    TstdUIBase* e = nullptr;
    dialog->UIcontainer->FindByName(name, &e);
    return e;
  }
  void Open() {
    dialog->SetPos(300, 200);
    dialog->Show();
    SetForegroundWindow(dialog->Handle());
    testsupport::PumpFor(20);
  }
  // Press on `down`, release on `up` (elements' centres, window coordinates), a second after
  // the previous one (a press counts for a click for 800 ms).
  void Click(const wchar_t* down, const wchar_t* up) {
    clock.now += 1000;
    TstdUIBase* a = Element(down);
    TstdUIBase* b = Element(up);
    HWND h = dialog->Handle();
    SendMouse(h, WM_MOUSEMOVE, a->Left() + a->Width() / 2, a->Top() + a->Height() / 2);
    SendMouse(h, WM_LBUTTONDOWN, a->Left() + a->Width() / 2, a->Top() + a->Height() / 2, MK_LBUTTON);
    SendMouse(h, WM_MOUSEMOVE, b->Left() + b->Width() / 2, b->Top() + b->Height() / 2, MK_LBUTTON);
    SendMouse(h, WM_LBUTTONUP, b->Left() + b->Width() / 2, b->Top() + b->Height() / 2);
  }
  // The command lines this program was started with so far (waits up to `ms` for `n` of them).
  std::vector<std::wstring> Starts(size_t n, DWORD ms = 10000) {
    TStopwatch watch;
    std::vector<std::wstring> lines;
    do {
      lines.clear();
      const std::string bytes = ReadFileBytes(record);
      std::wstring text(bytes.size() / 2, L'\0');
      if (!text.empty()) memcpy(&text[0], bytes.data(), text.size() * 2);
      size_t start = 0;
      for (size_t i = 0; i < text.size(); i++)
        if (text[i] == L'\n') {
          lines.push_back(text.substr(start, i - start));
          start = i + 1;
        }
      if (lines.size() >= n) break;
      testsupport::PumpFor(50);
    } while (watch.Ms() < ms);
    return lines;
  }
  static std::wstring ParametersOf(const std::wstring& commandLine) {
    const size_t bar = commandLine.find(L'|');
    return bar == std::wstring::npos ? std::wstring() : commandLine.substr(bar);
  }

  DrivenClock clock;
  TTempDir temp;
  std::wstring record;
  TFFrmAddAccount* dialog = nullptr;  // not owned
};

TEST_F(FrmAddAccount, ThePictureAndTheButtonsSitWhereTheSizesPutThem) {
  EXPECT_EQ(dialog->Width(), 284);
  EXPECT_EQ(dialog->Height(), 150);
  EXPECT_EQ(GetWindow(dialog->Handle(), GW_OWNER), forms->Browser->Handle());
  EXPECT_EQ(dialog->UIcontainer->Name(), L"UIcontainer");
  EXPECT_EQ(dialog->UIcontainer->BackColor(), 0x00FFFFFFu);
  struct {
    const wchar_t* name;
    uint8_t kind;
    TRect bounds;  // left, top, right, bottom
  } expected[] = {
      {L"img_addaccount", kindImage, {0, 0, 284, 150}},
      {L"btn_close", kindButton, {256, 2, 276, 25}},
      {L"btn_cancel", kindButton, {196, 112, 269, 135}},
      {L"btn_ok", kindButton, {108, 112, 181, 135}},
  };
  for (const auto& e : expected) {
    TstdUIBase* element = nullptr;
    ASSERT_EQ(dialog->UIcontainer->FindByName(e.name, &element), e.kind) << Narrow(e.name);
    EXPECT_EQ(element->GetRect().Left, e.bounds.Left) << Narrow(e.name);
    EXPECT_EQ(element->GetRect().Top, e.bounds.Top) << Narrow(e.name);
    EXPECT_EQ(element->GetRect().Right, e.bounds.Right) << Narrow(e.name);
    EXPECT_EQ(element->GetRect().Bottom, e.bounds.Bottom) << Narrow(e.name);
  }
  // Added bottom to top in this order: the top element at a button's centre is the button.
  TstdUIBase* hit = nullptr;
  EXPECT_EQ(dialog->UIcontainer->HitTest({144, 123}, &hit), kindButton);
  EXPECT_EQ(hit, Element(L"btn_ok"));
  EXPECT_EQ(static_cast<TstdUIbutton*>(Element(L"btn_ok"))->Caption(), L"是");
  EXPECT_EQ(static_cast<TstdUIbutton*>(Element(L"btn_cancel"))->Caption(), L"否");
  EXPECT_EQ(static_cast<TstdUIbutton*>(Element(L"btn_close"))->TipText(), L"点击取消/关闭");
  EXPECT_EQ(static_cast<TstdUIimage*>(Element(L"img_addaccount"))->DrawStyle(), EnumStretch);
}

TEST_F(FrmAddAccount, YesAndNoStartThisProgramForASecondAccountAndClose) {
  EXPECT_EQ(TFFrmAddAccount::NewAccountParameters(reinterpret_cast<HWND>(1312)),
            L"|Type=NewAccount|FromHandle=1312|");
  EXPECT_EQ(TFFrmAddAccount::NewAccountParameters(nullptr), L"|Type=NewAccount|FromHandle=0");

  // Pressed on one button, released elsewhere: nothing.
  Open();
  Click(L"btn_ok", L"img_addaccount");
  Click(L"btn_cancel", L"btn_ok");
  Click(L"img_addaccount", L"img_addaccount");
  EXPECT_TRUE(dialog->Visible());

  Click(L"btn_ok", L"btn_ok");
  EXPECT_FALSE(dialog->Visible());
  std::vector<std::wstring> starts = Starts(1);
  ASSERT_EQ(starts.size(), 1u);
  const int32_t game = static_cast<int32_t>(reinterpret_cast<intptr_t>(forms->Browser->Handle()));
  EXPECT_EQ(ParametersOf(starts[0]),
            L"|Type=NewAccount|FromHandle=" + std::to_wstring(game) + L"|");

  Open();
  Click(L"btn_cancel", L"btn_cancel");
  EXPECT_FALSE(dialog->Visible());
  starts = Starts(2);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(ParametersOf(starts[1]), L"|Type=NewAccount|FromHandle=0");

  Open();
  Click(L"btn_close", L"btn_close");
  EXPECT_FALSE(dialog->Visible());
  testsupport::PumpFor(300);
  EXPECT_EQ(Starts(3, 0).size(), 2u);  // closing starts nothing
}

TEST_F(FrmAddAccount, ClosesWhenAnotherWindowIsActivated) {
  if (!forms->Browser->Visible()) forms->Browser->Show();
  testsupport::PumpFor(300);  // the game window's own activation settles first
  Open();
  ASSERT_TRUE(dialog->Visible());
  ASSERT_EQ(GetActiveWindow(), dialog->Handle());
  // A click on the game window takes the activation away.
  SetActiveWindow(forms->Browser->Handle());
  testsupport::PumpFor(50);
  EXPECT_FALSE(dialog->Visible());
}

}  // namespace
