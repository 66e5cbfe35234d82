#include "forms/FrmUpdate.h"

#include <vector>

#include "core/IntText.h"
#include "forms/FrmBrowser.h"
#include "forms/FrmMain.h"
#include "platform/Application.h"
#include "services/UpdateCheck.h"
#include "ui/stdUILabel.h"

TFFrmUpdate* FFrmUpdate = nullptr;

const wchar_t kUpdateCloseAccountsQuestion[] =
    L"更新需要关闭登陆器，游戏窗口中的账号将全部退出，确定要立即关闭吗？";
const wchar_t kUpdateFailedText[] = L"下载更新文件失败，请稍后重试！";
const wchar_t kUpdateTooLargeText[] = L"更新文件过大，已停止下载，本次不更新！";
const wchar_t kUpdateIncompleteText[] = L"更新文件下载不完整，请稍后重试！";
const wchar_t kUpdateTimedOutText[] = L"下载更新文件超时，请稍后重试！";
const wchar_t kUpdateNoFolderText[] = L"无法保存更新文件，请检查磁盘空间后重试！";
const wchar_t kUpdateBadSignatureText[] =
    L"更新文件的签名校验失败，文件可能已被篡改，已删除该文件，本次不更新！";
const wchar_t kUpdateCannotVerifyText[] = L"无法校验更新文件的签名，本次不更新！";
const wchar_t kUpdateStartFailedText[] = L"启动更新程序失败，请稍后重试！";
const wchar_t kUpdateOtherLaunchersText[] =
    L"检测到其他登陆器正在运行，请先关闭其他登陆器，然后重新检查更新！";

namespace {

const wchar_t kNoticeCaption[] = L"系统提示";

std::wstring Kilobytes(uint32_t bytes) {
  return IntToStr((static_cast<long long>(bytes) + 1023) / 1024) + L"KB";
}

// Top-level windows of `className` that belong to other processes.
std::vector<HWND> OtherProcessesWindows(const wchar_t* className) {
  std::vector<HWND> out;
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, className, nullptr)) != nullptr) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != GetCurrentProcessId()) out.push_back(window);
  }
  return out;
}

// The setup replaces nothing while another launcher runs (it would end at once in its update
// mode). Other launchers are the player's, to close or to keep playing in; desktop icons are only
// an animation over the shortcut and are asked to close (for at most 3 s).
bool NoOtherLauncherRuns() {
  for (HWND icon : OtherProcessesWindows(L"TFFrmDeskIcon")) PostMessageW(icon, WM_CLOSE, 0, 0);
  const ULONGLONG deadline = GetTickCount64() + 3000;
  while (!OtherProcessesWindows(L"TFFrmDeskIcon").empty() && GetTickCount64() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    Application.ProcessMessages();
  }
  for (const wchar_t* className : {L"TFFrmDeskIcon", L"TFFrmMain", L"TFFrmBrowser"})
    if (!OtherProcessesWindows(className).empty()) return false;
  return true;
}

}  // namespace

const wchar_t* UpdateOutcomeText(TUpdateOutcome outcome) {
  switch (outcome) {
    case TUpdateOutcome::Running:
    case TUpdateOutcome::Verified:
    case TUpdateOutcome::Cancelled: return nullptr;
    case TUpdateOutcome::NoFolder: return kUpdateNoFolderText;
    case TUpdateOutcome::Failed: return kUpdateFailedText;
    case TUpdateOutcome::TooLarge: return kUpdateTooLargeText;
    case TUpdateOutcome::Incomplete: return kUpdateIncompleteText;
    case TUpdateOutcome::TimedOut: return kUpdateTimedOutText;
    case TUpdateOutcome::BadSignature: return kUpdateBadSignatureText;
    case TUpdateOutcome::CannotVerify: return kUpdateCannotVerifyText;
  }
  return kUpdateFailedText;
}

void InstallSignedUpdateDialog() {
  SetSignedUpdateHandler([](const TSignedUpdateOffer& offer) {
    if (!FFrmUpdate) Application.CreateForm(&FFrmUpdate);
    FFrmUpdate->RunUpdate(offer);
  });
}

TFFrmUpdate::TFFrmUpdate()
    : TProgressDialog(L"TFFrmUpdate", L"点击取消更新", L"正在连接更新服务器......", false) {}

TFFrmUpdate::~TFFrmUpdate() = default;

void TFFrmUpdate::CreateParams(TCreateParams& params) {
  TProgressDialog::CreateParams(params);
  if (HWND owner = OwnerWindow()) params.WndParent = owner;
}

HWND TFFrmUpdate::OwnerWindow() const {
  if (FFrmBrowser && FFrmBrowser->HandleAllocated() && IsWindowVisible(FFrmBrowser->Handle()))
    return FFrmBrowser->Handle();
  if (FFrmMain && FFrmMain->HandleAllocated()) return FFrmMain->Handle();
  return nullptr;
}

void TFFrmUpdate::RunUpdate(const TSignedUpdateOffer& offer) {
  if (running_ || !HandleAllocated()) return;
  struct TRunScope {
    TFFrmUpdate* form;
    ~TRunScope() { form->running_ = false; }
  } scope{this};
  running_ = true;
  cancelled_ = false;
  HWND owner = OwnerWindow();
  // Ending the launcher ends every account's game: the player says so first.
  if (FFrmBrowser && FFrmBrowser->TabSet && FFrmBrowser->TabSet->GetCount() > 0 &&
      MessageBoxW(owner, kUpdateCloseAccountsQuestion, kNoticeCaption,
                  MB_ICONINFORMATION | MB_OKCANCEL) != IDOK)
    return;
  SetWindowLongPtrW(Handle(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  shownText_.clear();
  if (lab_text) lab_text->SetCaption(L"正在连接更新服务器......");
  pb1.SetMax(100);
  pb1.SetPosition(0);
  Show();

  std::shared_ptr<TUpdateDownload> download = TUpdateDownload::Start(offer, UpdateDownloadLimits());
  if (!download) {
    Hide();
    return Tell(kUpdateFailedText);
  }
  while (download->Outcome() == TUpdateOutcome::Running && !cancelled_ &&
         !Application.Terminated()) {
    const HANDLE finished = download->Finished();
    MsgWaitForMultipleObjects(1, &finished, FALSE, 100, QS_ALLINPUT);
    Application.ProcessMessages();
    ShowProgress(download->Received(), download->Declared());
  }
  ShowProgress(download->Received(), download->Declared());  // what came last, however quick
  if (cancelled_ || Application.Terminated()) {
    download->Cancel();  // the worker ends by itself and its file goes with it
    Hide();
    return;
  }
  const TUpdateOutcome outcome = download->Outcome();
  if (outcome != TUpdateOutcome::Verified) {
    Hide();
    return Tell(UpdateOutcomeText(outcome));
  }
  if (lab_text) lab_text->SetCaption(L"正在启动更新程序......");
  pb1.SetPosition(pb1.Max());
  if (!NoOtherLauncherRuns()) {
    Hide();
    return Tell(kUpdateOtherLaunchersText);
  }
  if (!download->StartSetup(GetCurrentProcessId(), OwnExecutableFolder())) {
    Hide();
    return Tell(kUpdateStartFailedText);
  }
  Hide();
  EndLauncher();
}

void TFFrmUpdate::ShowProgress(uint32_t received, uint32_t declared) {
  std::wstring text = L"正在下载更新文件......(" + Kilobytes(received);
  if (declared > 0) text += L"/" + Kilobytes(declared);
  text += L")";
  if (text != shownText_ && lab_text) lab_text->SetCaption(text);
  shownText_ = text;
  if (declared > 0)
    pb1.SetPosition(static_cast<int>(static_cast<unsigned long long>(received) * 100 / declared));
}

void TFFrmUpdate::Tell(const wchar_t* text) {
  if (text)
    MessageBoxW(OwnerWindow(), text, kNoticeCaption, MB_ICONINFORMATION | MB_OK);
}

void TFFrmUpdate::EndLauncher() {
  if (OnEndLauncher) return OnEndLauncher();
  // The start window is the main window: closing it ends the program, which lets the setup that
  // waits for this process go on.
  if (FFrmMain && FFrmMain->HandleAllocated())
    FFrmMain->Close();
  else
    Application.Terminate();
}

void TFFrmUpdate::Cancel() {
  cancelled_ = true;
  Hide();
}
