#include "services/UpdateCheck.h"

#include <windows.h>

#include <atomic>
#include <memory>

#include "core/Addresses.h"
#include "platform/Application.h"
#include "platform/ScopedWin.h"
#include "platform/SysUtils.h"
#include "services/VersionReply.h"

namespace {

const wchar_t kNoticeCaption[] = L"系统提示";

std::atomic<int> g_running{0};
std::atomic<bool> g_askedRunning{false};
std::wstring g_serviceBase;  // user-interface thread only

// One check: everything it needs is copied in when it starts.
class TUpdateProcess {
 public:
  TUpdateProcess(bool userAsked, std::wstring address, std::wstring errorCaption)
      : userAsked_(userAsked),
        address_(std::move(address)),
        errorCaption_(std::move(errorCaption)) {}

  // The thread: runs the check and frees it. Nothing leaves it, whatever fails.
  static DWORD WINAPI UpdateProcess(void* param) {
    std::unique_ptr<TUpdateProcess> self(static_cast<TUpdateProcess*>(param));
    try {
      self->Execute();
    } catch (...) {
      // A failure after the request (out of memory, a failed box): there is nobody to tell.
    }
    if (self->userAsked_) g_askedRunning = false;
    g_running--;
    return 0;
  }

 private:
  void Execute() {
    std::wstring reply;
    try {
      reply = HttpGetText(address_);
    } catch (...) {
      // Connection failures and HTTP error statuses, and anything else the request throws.
      return Fail();
    }
    if (reply.empty()) return Fail();
    const TVersionReply read = ReadVersionReply(reply, AppVersion());
    switch (read.Verdict) {
      case TVersionVerdict::NotANumber:
      case TVersionVerdict::RefusedUpdater:
        return Fail();
      case TVersionVerdict::UpToDate:
        if (userAsked_)
          MessageBoxW(nullptr, UpToDateNotice(AppVersion()).c_str(), kNoticeCaption,
                      MB_ICONINFORMATION | MB_OK);
        return;
      case TVersionVerdict::Newer:
        if (MessageBoxW(nullptr, NewerVersionQuestion(read.Version).c_str(), kNoticeCaption,
                        MB_ICONINFORMATION | MB_OKCANCEL) == IDOK) {
          ScopedOleInit com;            // the shell may need COM on this thread
          RunProgram(read.UpdaterUrl);  // a failure to start the updater is not reported
        }
        return;
    }
  }

  // The start-up check fails silently; the asked one says so.
  void Fail() {
    if (userAsked_) MessageBoxW(nullptr, kVersionErrorText, errorCaption_.c_str(), MB_OK);
  }

  const bool userAsked_;
  const std::wstring address_;
  const std::wstring errorCaption_;
};

}  // namespace

void StartUpdateCheck(bool userAsked) {
  // Only this thread starts checks, so the test and the set below cannot race with another start.
  if (userAsked && g_askedRunning) return;
  const std::wstring base = g_serviceBase.empty() ? ClientServiceBase() : g_serviceBase;
  const std::wstring versionText = userAsked ? FormatVersion00(AppVersion()) : AppVersionText();
  auto check = std::make_unique<TUpdateProcess>(userAsked, VersionEndpointUrlAt(base, versionText),
                                                Application.Title());
  if (userAsked) g_askedRunning = true;
  g_running++;
  HANDLE thread = CreateThread(nullptr, 0, &TUpdateProcess::UpdateProcess, check.get(), 0, nullptr);
  if (!thread) {
    g_running--;
    if (userAsked) g_askedRunning = false;
    return;
  }
  check.release();      // the thread frees it
  CloseHandle(thread);  // never waited for
}

int RunningUpdateChecks() { return g_running; }

void SetUpdateServiceBase(const std::wstring& base) { g_serviceBase = base; }
