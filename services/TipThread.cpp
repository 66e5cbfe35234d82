#include "services/TipThread.h"

#include <windows.h>
#include <objbase.h>

#include "core/DeskIconLayout.h"
#include "platform/SysUtils.h"
#include "platform/Threads.h"

namespace {

const wchar_t kDeskIconClass[] = L"TFFrmDeskIcon";
const wchar_t kDeskIconParameters[] = L"|Type=ShowDeskIcon|";

// COM for the shell's start on this thread, for the life of the object.
class TScopedThreadCom {
 public:
  TScopedThreadCom()
      : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
  ~TScopedThreadCom() {
    if (ok_) CoUninitialize();
  }
  TScopedThreadCom(const TScopedThreadCom&) = delete;
  TScopedThreadCom& operator=(const TScopedThreadCom&) = delete;

 private:
  bool ok_;
};

}  // namespace

TShowTipResult ShowTipProcess(const std::function<bool(const std::wstring&)>& startOwnExecutable) {
  HWND list = GetDesktopListView();
  if (!list) return TShowTipResult::NoDesktopList;
  TRect item;  // the place and the caption width are not needed here
  int captionWidth = 0;
  if (!FindDesktopIcon(DesktopListLayout(), list, kDeskShortcutCaption, item, captionWidth)) {
    Sleep(100);
    return TShowTipResult::ShortcutNotFound;
  }
  // The desktop icon's window title is the same text as the shortcut's caption.
  if (FindWindowW(kDeskIconClass, kDeskShortcutCaption)) return TShowTipResult::DeskIconRunning;
  return startOwnExecutable(kDeskIconParameters) ? TShowTipResult::Started
                                                 : TShowTipResult::StartRefused;
}

bool StartDeskIconProcess(const std::wstring& parameters) {
  return RunOwnExecutable(parameters, SW_SHOWNORMAL);
}

void StartShowTipProcess() {
  try {
    StartThread([] {
      // Nothing may leave the thread: a failure just ends it.
      try {
        TScopedThreadCom com;
        ShowTipProcess(StartDeskIconProcess);
      } catch (...) {
      }
    });
  } catch (...) {
    // No memory for the thread's work: no desktop icon this time (as without a thread).
  }
}
