#include "services/SignedUpdate.h"

#include <vector>

#include "core/IntText.h"
#include "platform/FileSignature.h"
#include "platform/HttpClient.h"
#include "platform/SysUtils.h"
#include "platform/Threads.h"

namespace {

const wchar_t kSetupFileName[] = L"OrvaneSetup.exe";

bool g_testLimitsSet = false;
TUpdateDownloadLimits g_testLimits;  // user-interface thread only

// Writes all of `size` bytes.
bool WriteAll(HANDLE file, const char* data, size_t size) {
  while (size > 0) {
    const DWORD part = size > (1u << 20) ? (1u << 20) : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(file, data, part, &written, nullptr) || written == 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

}  // namespace

std::shared_ptr<TUpdateDownload> TUpdateDownload::Start(const TSignedUpdateOffer& offer,
                                                        const TUpdateDownloadLimits& limits) {
  std::shared_ptr<TUpdateDownload> self(new TUpdateDownload());
  self->finished_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!self->finished_) return nullptr;
  try {
    if (!StartThread([self, offer, limits] { self->Run(offer, limits); })) return nullptr;
  } catch (...) {
    return nullptr;  // no thread: nothing was made yet
  }
  return self;
}

TUpdateDownload::~TUpdateDownload() {
  if (!started_) DeleteFiles();
  if (finished_) CloseHandle(finished_);
}

void TUpdateDownload::Cancel() { cancelled_ = true; }

void TUpdateDownload::Run(const TSignedUpdateOffer& offer, const TUpdateDownloadLimits& limits) {
  TUpdateOutcome outcome = TUpdateOutcome::Failed;
  try {
    outcome = Download(offer, limits);
  } catch (...) {
    // Out of memory and the like: the download failed; nothing leaves the thread.
  }
  Finish(outcome);
}

void TUpdateDownload::Finish(TUpdateOutcome outcome) {
  if (cancelled_) outcome = TUpdateOutcome::Cancelled;
  outcome_ = outcome;
  SetEvent(finished_);
}

bool TUpdateDownload::MakeFolder() {
  std::vector<wchar_t> temp(MAX_PATH + 2);
  const DWORD n = GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
  if (n == 0 || n >= temp.size()) return false;
  std::wstring base(temp.data(), n);
  if (base.back() != L'\\') base += L'\\';
  // A name nobody has yet: CreateDirectory fails on one that exists, folder or link alike.
  const unsigned long long seed =
      GetTickCount64() ^ (static_cast<unsigned long long>(GetCurrentProcessId()) << 20);
  for (unsigned attempt = 0; attempt < 64; attempt++) {
    const long long number = static_cast<long long>((seed + attempt * 7919ull) % 1000000007ull);
    const std::wstring folder = base + L"OrvaneUpdate-" + IntToStr(number);
    if (CreateDirectoryW(folder.c_str(), nullptr)) {
      // Held open, not sharing deletion, so it cannot be removed, renamed or swapped for a link
      // while the download lives; and checked to be the plain folder just made.
      folderHandle_.reset(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                      nullptr));
      folder_ = folder;
      BY_HANDLE_FILE_INFORMATION info = {};
      if (!folderHandle_.valid() || !GetFileInformationByHandle(folderHandle_.get(), &info) ||
          !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
          (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
      path_ = folder + L"\\" + kSetupFileName;
      return true;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) return false;
  }
  return false;
}

TUpdateOutcome TUpdateDownload::Download(const TSignedUpdateOffer& offer,
                                         const TUpdateDownloadLimits& limits) {
  if (!MakeFolder()) return TUpdateOutcome::NoFolder;
  // CREATE_NEW in our own new folder: nothing was there to follow.
  file_.reset(CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file_.valid()) return TUpdateOutcome::NoFolder;

  THttpLimits http;
  http.MaxBodyBytes = limits.MaxBytes;
  http.TotalMs = limits.TotalMs;
  THttpClient client(L"Mozilla/5.0", http);
  const HANDLE file = file_.get();
  bool writeFailed = false;  // only touched by the sink while GetToSink runs
  try {
    client.GetToSink(offer.Url, [this, file, &writeFailed](const char* data, size_t size,
                                                           uint64_t declared) {
      if (cancelled_) return false;
      declared_ = static_cast<uint32_t>(declared);  // the client refused more than MaxBytes
      if (!WriteAll(file, data, size)) {
        writeFailed = true;
        return false;
      }
      received_ += static_cast<uint32_t>(size);
      return true;
    });
  } catch (const EHttpCancelledError&) {
    return writeFailed ? TUpdateOutcome::NoFolder : TUpdateOutcome::Cancelled;
  } catch (const EHttpTooLargeError&) {
    return TUpdateOutcome::TooLarge;
  } catch (const EHttpIncompleteError&) {
    return TUpdateOutcome::Incomplete;
  } catch (const EHttpLimitError&) {
    return TUpdateOutcome::TimedOut;
  } catch (const EHttpError&) {
    return TUpdateOutcome::Failed;
  }
  if (cancelled_) return TUpdateOutcome::Cancelled;

  // Reopened for reading only, sharing nothing but reads: from here until the setup has started
  // nobody can change the file, so what is checked is what is started.
  file_.reset();
  file_.reset(CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file_.valid()) return TUpdateOutcome::NoFolder;
  switch (VerifyFileSignature(file_.get(), offer.Key, offer.Signature)) {
    case TSignatureVerdict::Valid: return TUpdateOutcome::Verified;
    case TSignatureVerdict::Invalid: return TUpdateOutcome::BadSignature;
    case TSignatureVerdict::Unavailable: return TUpdateOutcome::CannotVerify;
    case TSignatureVerdict::Unreadable: return TUpdateOutcome::NoFolder;
  }
  return TUpdateOutcome::Failed;
}

bool TUpdateDownload::StartSetup(DWORD pid, const std::wstring& installFolder) {
  if (outcome_ != TUpdateOutcome::Verified || cancelled_ || !file_.valid() || started_)
    return false;
  std::wstring commandLine = UpdateSetupCommandLine(path_, pid, installFolder);
  if (commandLine.empty()) return false;
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  if (!CreateProcessW(path_.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                      folder_.c_str(), &startup, &info))
    return false;
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  started_ = true;
  file_.reset();
  folderHandle_.reset();
  return true;
}

void TUpdateDownload::DeleteFiles() {
  file_.reset();
  if (!path_.empty()) {
    // Through a handle of the file itself (a link would be deleted, never what it points to).
    TFileHandle file(CreateFileW(path_.c_str(), DELETE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (file.valid()) {
      FILE_DISPOSITION_INFO disposition = {TRUE};
      SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition,
                                 sizeof(disposition));
    }
  }
  folderHandle_.reset();
  // Only ever our own folder, held until now; empty once the file is gone.
  if (!folder_.empty()) RemoveDirectoryW(folder_.c_str());
}

std::wstring OwnExecutableFolder() {
  const std::wstring path = OwnExecutablePath();
  const size_t slash = path.find_last_of(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

void SetUpdateDownloadLimitsForTest(const TUpdateDownloadLimits* limits) {
  g_testLimitsSet = limits != nullptr;
  if (limits) g_testLimits = *limits;
}

TUpdateDownloadLimits UpdateDownloadLimits() {
  return g_testLimitsSet ? g_testLimits : TUpdateDownloadLimits();
}
