#include "Program.h"

#include <windows.h>
#include <shellapi.h>

#include "core/Addresses.h"
#include "core/Config.h"
#include "core/LaunchMode.h"
#include "forms/FrmAddAccount.h"
#include "forms/FrmBrowser.h"
#include "forms/FrmDeleteCache.h"
#include "forms/FrmDeskIcon.h"
#include "forms/FrmDeskTip.h"
#include "forms/FrmFullScreen.h"
#include "forms/FrmLogin.h"
#include "forms/FrmMain.h"
#include "forms/FrmUpdate.h"
#include "platform/Application.h"
#include "platform/DpiAwareness.h"
#include "platform/ScopedWin.h"
#include "platform/SystemDlls.h"
#include "ui/stdUISkin.h"

namespace {

const wchar_t kWindowTitle[] = L"KelmoOrvane登陆器";
const wchar_t kApplicationTitle[] = L"Orvane登陆器";
const UINT kDeskIconQuery = 2051;
// A desktop icon answers the presence query at once; one that does not answer within this bound
// is taken as not alive, so a hung window cannot hang the start.
const UINT kDeskIconQueryTimeoutMs = 3000;

// Another launcher's start window exists (hidden ones count).
bool StartWindowExists() { return FindWindowW(L"TFFrmMain", kWindowTitle) != nullptr; }

// A living desktop icon answers 1 to the presence query.
bool DeskIconAnswers() {
  HWND icon = FindWindowW(L"TFFrmDeskIcon", kWindowTitle);
  if (!icon) return false;
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(icon, kDeskIconQuery, kDeskIconQuery, 0, SMTO_ABORTIFHUNG,
                           kDeskIconQueryTimeoutMs, &answer))
    return false;
  return answer == 1;
}

// Opens the portal home page in the default browser. A failure is not reported (no shell error
// box either), and the shell has finished handing the address over when this returns, because the
// process ends right after.
void OpenPortalHome() {
  const std::wstring address = PortalHomeUrl();
  SHELLEXECUTEINFOW info = {};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  info.lpVerb = L"open";
  info.lpFile = address.c_str();
  info.nShow = SW_SHOW;
  if (const TShellApi* shell = Shell32()) shell->ShellExecuteExW(&info);
}

// Errors escaping an event handler are dropped silently once the mode's central window exists
// (unless that window installed its own handler).
void SilenceHandlerErrors() {
  if (!Application.OnException) Application.OnException = [](const std::exception*) {};
}

void RunDeskIcon(bool withTip) {
  // No taskbar button at all: the main window is not shown by the start and the hidden
  // application window must not carry WS_EX_APPWINDOW.
  Application.ShowMainForm = false;
  HWND app = Application.Handle();
  SetWindowLongPtrW(app, GWL_EXSTYLE, GetWindowLongPtrW(app, GWL_EXSTYLE) & ~WS_EX_APPWINDOW);
  // No error box in these modes at all, not even from the icon's own creation steps.
  SilenceHandlerErrors();
  Application.CreateForm(&FFrmDeskIcon);
  if (withTip) Application.CreateForm(&FFrmDeskTip);
  Application.Run();
}

// ole: started here, once the start window is on screen (it needs no OLE; the browser controls
// of the start window's statistics page and of the later windows do). The common controls are
// loaded at the same moment, for the same reason.
void RunLauncher(ScopedOleInit& ole) {
  // The start window is the main window, with its own taskbar button (its form asks for one).
  Application.CreateForm(&FFrmMain);
  // It goes on screen before OLE starts and the other windows are built: they stay hidden until
  // the player has logged in, and building them would only keep the picture waiting. (Run shows
  // it once more, which changes nothing.)
  if (Application.ShowMainForm && FFrmMain) FFrmMain->Show();
  ole.Initialize();
  Application.LoadCommonControls();
  Application.CreateForm(&FFrmLogin);
  Application.CreateForm(&FFrmBrowser);
  SilenceHandlerErrors();
  Application.CreateForm(&FFrmFullScreen);
  Application.CreateForm(&FFrmAddAccount);
  Application.CreateForm(&FFrmDeleteCache);
  // The download dialog of a signed update is made when one is first offered.
  InstallSignedUpdateDialog();
  Application.Run();
}

}  // namespace

int LauncherMain() {
  // Before any window: the manifest asks for it, this covers systems and hosts that skip it.
  MakeProcessDpiAware();
  // Started as late as possible: before the first form in the desktop-icon modes and for the
  // portal page, after the start window has appeared in the launcher mode (RunLauncher).
  ScopedOleInit ole(ScopedOleInit::later);
  ScopedGdiplus gdiplus;
  Application.Guard([] { LoadConfig(); });
  // The shared skin objects, in every mode, before the command line is looked at; released after
  // the forms and before GDI+ shuts down.
  ScopedSkinObjects skin;
  Application.Guard([&ole] {
    const TLaunchMode mode = LaunchModeFromCommandLine(GetCommandLineW());
    if (IsDeskIconMode(mode) || mode == TLaunchMode::OpenKelmo) ole.Initialize();
    switch (mode) {
      case TLaunchMode::AutoStart:
        if (StartWindowExists()) return;
        break;
      case TLaunchMode::OpenKelmo:
        OpenPortalHome();
        return;
      case TLaunchMode::DeskIcon:
      case TLaunchMode::DeskIconWithTip:
        if (DeskIconAnswers()) return;
        break;
      case TLaunchMode::Launcher:
        break;
    }

    // The launcher loads the common controls once its start window is up (RunLauncher).
    Application.Initialize(/*commonControlsLater=*/!IsDeskIconMode(mode));
    Application.SetTitle(kApplicationTitle);
    if (IsDeskIconMode(mode))
      RunDeskIcon(mode == TLaunchMode::DeskIconWithTip);
    else
      RunLauncher(ole);
  });
  // Forms go while GDI+ and OLE are still up; whatever happened, the exit code is 0.
  Application.Guard([] { Application.DestroyForms(); });
  return 0;
}
