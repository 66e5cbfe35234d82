// A test build of the launcher: the product's own start sequence and windows, built from the same
// sources, but every browser page is a scripted engine (this system has no HTML engine). Tests
// start it as a second launcher process, for example "|Type=NewAccount|FromHandle=1312|", and
// make its login page act like the portal's:
//
//   LAUNCHER_TEST_APP_COMMAND  the address the login page navigates to once the overlay has been
//                              placed (for example "app://loadgame:<caption>|<game address>")
//   LAUNCHER_TEST_READY_EVENT  name of an event set just before that navigation
//   LAUNCHER_TEST_SERVICE_BASE the client service the update checks ask ("http://127.0.0.1:PORT",
//                              a test's demo portal) in place of the built-in one
//   LAUNCHER_TEST_UPDATE_KEY   the update key this launcher trusts, in place of the build's
//
// The page completes as soon as the overlay exists. Never shipped.
#include <windows.h>

#include <string>

#include "Program.h"
#include "forms/FrmLogin.h"
#include "platform/Application.h"
#include "platform/ScriptedWebEngine.h"
#include "services/UpdateCheck.h"

namespace {

std::wstring Environment(const wchar_t* name) {
  wchar_t buffer[4096] = {};
  const DWORD n = GetEnvironmentVariableW(name, buffer, 4096);
  return n > 0 && n < 4096 ? std::wstring(buffer, n) : std::wstring();
}

int stage = 0;

void CALLBACK DriveLoginPage(HWND, UINT, UINT_PTR id, DWORD) {
  if (!FFrmLogin || !FFrmLogin->embdwb1) return;
  TScriptedWebEngine* engine = TScriptedWebEngine::Of(FFrmLogin->embdwb1.get());
  if (!engine) return;
  if (stage == 0) {
    stage = 1;
    engine->RaiseDocumentComplete(engine->navigations.empty() ? L"" : engine->navigations.back());
    return;
  }
  if (stage == 1 && FFrmLogin->Placed) {
    stage = 2;
    KillTimer(nullptr, id);
    const std::wstring command = Environment(L"LAUNCHER_TEST_APP_COMMAND");
    const std::wstring ready = Environment(L"LAUNCHER_TEST_READY_EVENT");
    if (!ready.empty()) {
      if (HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, ready.c_str())) {
        SetEvent(event);
        CloseHandle(event);
      }
    }
    if (!command.empty()) engine->RaiseBeforeNavigate(command);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  int code = 0;
  {
    ScopedScriptedWebEngines scripted;
    const std::wstring service = Environment(L"LAUNCHER_TEST_SERVICE_BASE");
    if (!service.empty()) SetUpdateServiceBase(service);
    SetUpdatePublicKeyForTest(Environment(L"LAUNCHER_TEST_UPDATE_KEY"));
    SetTimer(nullptr, 0, 50, DriveLoginPage);
    code = LauncherMain();
  }
  EndProcess(code);
}
