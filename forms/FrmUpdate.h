// The update download dialog: downloads a signed update while showing its progress, checks it,
// starts it and ends the launcher so that the setup can replace it.
//
// Reached from the update check once the player has agreed to a newer version whose reply carries
// the publisher's signature (services/UpdateCheck.h). If the game window holds accounts the player
// is asked first whether to close them now; declining leaves everything as it was. The download
// itself (services/SignedUpdate.h) runs on a worker thread; the dialog waits for it handling
// messages, so it repaints, can be dragged, and both of its buttons cancel at once. The setup
// replaces nothing while another launcher runs: desktop icons of other processes are asked to
// close, and another start or game window stops the update. Whatever goes wrong, nothing is
// started, the downloaded file is deleted and a message box says why.
//
// Layout: the progress dialog it shares with the cache cleaner (forms/ProgressDialog.h), its
// close button's tip "点击取消更新". It belongs to the game window while that is shown, else to
// the start window, and is centred over it (a hidden owner counts as none).
#pragma once

#include <functional>
#include <string>

#include "forms/ProgressDialog.h"
#include "services/SignedUpdate.h"

class TFFrmUpdate : public TProgressDialog {
 public:
  TFFrmUpdate();
  ~TFFrmUpdate() override;

  // Runs one update: the accounts question, the download with its progress, the check, then
  // the setup started and the launcher ended. Returns when it is over; a call made while one
  // runs does nothing.
  void RunUpdate(const TSignedUpdateOffer& offer);
  bool Running() const { return running_; }

  // How the launcher ends once the setup runs (default: the start window closes, which ends the
  // program). Tests replace it.
  std::function<void()> OnEndLauncher;

 protected:
  void CreateParams(TCreateParams& params) override;
  // Either button: the download stops and the dialog hides.
  void Cancel() override;

 private:
  // The window the dialog and its message boxes belong to: the game window when it is shown.
  HWND OwnerWindow() const;
  void ShowProgress(uint32_t received, uint32_t declared);
  void Tell(const wchar_t* text);
  void EndLauncher();

  bool running_ = false;
  bool cancelled_ = false;
  std::wstring shownText_;
};

extern TFFrmUpdate* FFrmUpdate;  // not owned: the application owns every form

// Makes the update check hand signed updates to the dialog (created when first needed).
void InstallSignedUpdateDialog();

// The texts of the dialog's message boxes (caption "系统提示", information icon).
extern const wchar_t kUpdateCloseAccountsQuestion[];
extern const wchar_t kUpdateFailedText[];
extern const wchar_t kUpdateTooLargeText[];
extern const wchar_t kUpdateIncompleteText[];
extern const wchar_t kUpdateTimedOutText[];
extern const wchar_t kUpdateNoFolderText[];
extern const wchar_t kUpdateBadSignatureText[];
extern const wchar_t kUpdateCannotVerifyText[];
extern const wchar_t kUpdateStartFailedText[];
extern const wchar_t kUpdateOtherLaunchersText[];
// The message for an outcome that ends the update without starting anything; null for one that
// says nothing (Running, Verified, Cancelled).
const wchar_t* UpdateOutcomeText(TUpdateOutcome outcome);
