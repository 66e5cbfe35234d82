// A signed update: the setup the version reply offers, downloaded by the launcher itself, checked
// against the publisher's key and only then started.
//
// A download runs on a worker thread of its own into a fresh folder of its own under the user's
// temp folder, held open so that it cannot be removed or renamed meanwhile. The file is written
// without sharing; once complete it is reopened for reading, sharing reads only, and the signature
// is checked through that handle. The setup is started while the handle is still held, so the
// file started is the file checked. Every download is bounded in bytes and time and can be
// cancelled. A file that was not started (cancelled, failed, or whose signature does not hold)
// is deleted with its folder when the download object goes, through handles that never follow a
// link. A started setup keeps its folder (it is running from it).
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/UpdateSignature.h"
#include "platform/CacheFolderCheck.h"

// What a version reply with a signature offers, once the player has agreed to update.
struct TSignedUpdateOffer {
  float Version = 0;
  std::wstring Url;  // http/https only
  TP256Bytes Signature{};
  TP256Bytes Key{};  // the build's key
};

struct TUpdateDownloadLimits {
  uint32_t MaxBytes = 64u << 20;  // a setup is about a megabyte
  DWORD TotalMs = 10 * 60 * 1000;
};

enum class TUpdateOutcome {
  Running,
  Verified,        // downloaded whole and the signature holds: ready to start
  Cancelled,       // by the player
  NoFolder,        // no temp folder or file could be made or written
  Failed,          // the connection or the server failed
  TooLarge,        // above MaxBytes
  Incomplete,      // shorter than the server declared, or the connection broke off
  TimedOut,        // longer than TotalMs
  BadSignature,    // the signature does not hold for the file and the key
  CannotVerify,    // no CNG, or it refused the key
};

class TUpdateDownload {
 public:
  // Starts the download; null only when no worker thread could be had.
  static std::shared_ptr<TUpdateDownload> Start(const TSignedUpdateOffer& offer,
                                                const TUpdateDownloadLimits& limits);
  ~TUpdateDownload();
  TUpdateDownload(const TUpdateDownload&) = delete;
  TUpdateDownload& operator=(const TUpdateDownload&) = delete;

  TUpdateOutcome Outcome() const { return outcome_; }
  uint32_t Received() const { return received_; }
  uint32_t Declared() const { return declared_; }  // 0: not (yet) known
  // Set once the outcome is final. Owned by the download.
  HANDLE Finished() const { return finished_; }
  // Asks the worker to stop; the outcome becomes Cancelled unless it was already final. The
  // caller need not wait: the files go when the last holder lets go.
  void Cancel();

  // After Verified: starts the setup as "<setup>" /S /UPDATE /WAITPID=<pid> /D=<installFolder>
  // with its own folder as working folder. True when it was started; it is then kept.
  bool StartSetup(DWORD pid, const std::wstring& installFolder);
  const std::wstring& SetupPath() const { return path_; }  // empty before the file exists

 private:
  TUpdateDownload() = default;
  void Run(const TSignedUpdateOffer& offer, const TUpdateDownloadLimits& limits);
  TUpdateOutcome Download(const TSignedUpdateOffer& offer, const TUpdateDownloadLimits& limits);
  bool MakeFolder();
  void Finish(TUpdateOutcome outcome);
  void DeleteFiles();

  std::atomic<TUpdateOutcome> outcome_{TUpdateOutcome::Running};
  std::atomic<uint32_t> received_{0};
  std::atomic<uint32_t> declared_{0};
  std::atomic<bool> cancelled_{false};
  HANDLE finished_ = nullptr;  // owned (a manual-reset event)
  // The worker's until the outcome is final, then the caller's.
  std::wstring folder_, path_;
  TFileHandle folderHandle_{INVALID_HANDLE_VALUE};
  TFileHandle file_{INVALID_HANDLE_VALUE};
  bool started_ = false;
};

// The folder of the running executable, without a trailing `\`.
std::wstring OwnExecutableFolder();

// Test seam: the bounds every later download takes instead of the defaults (null: the defaults).
void SetUpdateDownloadLimitsForTest(const TUpdateDownloadLimits* limits);
TUpdateDownloadLimits UpdateDownloadLimits();
