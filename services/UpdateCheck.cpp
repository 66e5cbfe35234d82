#include "services/UpdateCheck.h"

#include <windows.h>

#include <atomic>
#include <memory>

#include "core/Addresses.h"
#include "platform/Application.h"
#include "platform/ScopedWin.h"
#include "platform/SysUtils.h"
#include "services/VersionReply.h"

const wchar_t kUpdateBadSignatureFormatText[] = L"新版本的签名信息有误，无法确认更新文件的来源，本次不更新！";

namespace {

const wchar_t kNoticeCaption[] = L"系统提示";
const UINT kOfferMessage = WM_APP + 1;

std::atomic<int> g_running{0};
std::atomic<bool> g_askedRunning{false};
std::wstring g_serviceBase;  // user-interface thread only
std::wstring g_testKey;      // user-interface thread only
TSignedUpdateHandler g_handler;        // user-interface thread only
std::atomic<HWND> g_offerWindow{nullptr};  // receives offers from the check threads

// The message-only window offers are posted to: a check thread must not call into the windows.
LRESULT CALLBACK OfferWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != kOfferMessage) return DefWindowProcW(hwnd, msg, wParam, lParam);
  std::unique_ptr<TSignedUpdateOffer> offer(reinterpret_cast<TSignedUpdateOffer*>(lParam));
  if (offer && g_handler) {
    const TSignedUpdateHandler handler = g_handler;  // may be replaced while it runs
    Application.Guard([&] { handler(*offer); });
  }
  return 0;
}

HWND OfferWindow() {
  HWND window = g_offerWindow;
  if (window) return window;
  WNDCLASSW wc = {};
  wc.lpfnWndProc = OfferWindowProc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = L"TUpdateOfferWindow";
  RegisterClassW(&wc);  // fails harmlessly when already registered
  window = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           wc.hInstance, nullptr);
  g_offerWindow = window;
  return window;
}

// One check: everything it needs is copied in when it starts.
class TUpdateProcess {
 public:
  TUpdateProcess(bool userAsked, std::wstring address, std::wstring errorCaption,
                 std::wstring keyText)
      : userAsked_(userAsked),
        address_(std::move(address)),
        errorCaption_(std::move(errorCaption)) {
    hasKey_ = ParseUpdatePublicKey(keyText, key_);
  }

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
          if (hasKey_ && !read.Signature.empty()) return OfferSigned(read);
          ScopedOleInit com;            // the shell may need COM on this thread
          RunProgram(read.UpdaterUrl);  // a failure to start the updater is not reported
        }
        return;
    }
  }

  // A signed offer goes to the user-interface thread, which downloads and checks it. One whose
  // signature cannot even be read is refused here: it is never opened through the shell either,
  // since a reply that carries a signature asks for the file to be checked.
  void OfferSigned(const TVersionReply& read) {
    auto offer = std::make_unique<TSignedUpdateOffer>();
    offer->Version = read.Version;
    offer->Url = read.UpdaterUrl;
    offer->Key = key_;
    if (!ParseUpdateSignature(read.Signature, offer->Signature)) {
      MessageBoxW(nullptr, kUpdateBadSignatureFormatText, kNoticeCaption,
                  MB_ICONINFORMATION | MB_OK);
      return;
    }
    HWND window = g_offerWindow;
    if (window && PostMessageW(window, kOfferMessage, 0, reinterpret_cast<LPARAM>(offer.get())))
      offer.release();  // the window's procedure frees it
  }

  // The start-up check fails silently; the asked one says so.
  void Fail() {
    if (userAsked_) MessageBoxW(nullptr, kVersionErrorText, errorCaption_.c_str(), MB_OK);
  }

  const bool userAsked_;
  const std::wstring address_;
  const std::wstring errorCaption_;
  bool hasKey_ = false;
  TP256Bytes key_{};
};

}  // namespace

void StartUpdateCheck(bool userAsked) {
  // Only this thread starts checks, so the test and the set below cannot race with another start.
  if (userAsked && g_askedRunning) return;
  const std::wstring base = g_serviceBase.empty() ? ClientServiceBase() : g_serviceBase;
  const std::wstring versionText = userAsked ? FormatVersion00(AppVersion()) : AppVersionText();
  auto check = std::make_unique<TUpdateProcess>(
      userAsked, VersionEndpointUrlAt(base, versionText), Application.Title(),
      g_testKey.empty() ? UpdatePublicKeyText() : g_testKey);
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

void SetSignedUpdateHandler(TSignedUpdateHandler handler) {
  g_handler = std::move(handler);
  if (g_handler) OfferWindow();
}

void SetUpdatePublicKeyForTest(const std::wstring& hex) { g_testKey = hex; }
