#include "forms/FrmDeleteCache.h"

#include <wininet.h>

#include <algorithm>

#include "core/IntText.h"
#include "core/Params.h"
#include "forms/FrmBrowser.h"
#include "platform/Application.h"
#include "platform/CacheFolderCheck.h"
#include "platform/SysUtils.h"
#include "platform/SystemDlls.h"
#include "ui/stdUILabel.h"

TFFrmDeleteCache* FFrmDeleteCache = nullptr;

namespace {

const wchar_t kNoticeCaption[] = L"系统提示";
const wchar_t kNothingToClean[] = L"您刚刚清除缓存完成，无需再次清理！";

// Files the browser keeps beside its cache (index and settings): never deleted.
bool IsKeptFile(const std::wstring& path) {
  const size_t dot = path.find_last_of(L"\\:.");
  if (dot == std::wstring::npos || path[dot] != L'.') return false;
  const std::wstring ext = AsciiLower(path.substr(dot + 1));
  return ext == L"txt" || ext == L"dat" || ext == L"ini";
}

// Deletes one file of the cache folder whose final path is `finalRoot` (ordinary form, with a
// trailing `\`), and never what a link points to: the file itself is opened (a link is not
// followed where the system allows it), its resolved path must lie below the cache folder (a Unix
// link under Wine resolves to its target and is left alone), and it is deleted through that very
// handle, so nothing can be swapped in between. False when it was not deleted (in use, read-only,
// outside).
bool DeleteCacheFile(const std::wstring& path, const std::wstring& finalRoot) {
  if (finalRoot.empty()) return false;
  TFileHandle file(CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!file.valid()) return false;
  const std::wstring resolved = FinalPathOf(file.get());
  if (resolved.size() <= finalRoot.size() ||
      CompareStringOrdinal(resolved.c_str(), static_cast<int>(finalRoot.size()), finalRoot.c_str(),
                           static_cast<int>(finalRoot.size()), TRUE) != CSTR_EQUAL)
    return false;
  FILE_DISPOSITION_INFO disposition = {TRUE};
  return SetFileInformationByHandle(file.get(), FileDispositionInfo, &disposition,
                                    sizeof(disposition)) != FALSE;
}

// A URL-cache enumeration, closed with FindCloseUrlCache.
class TUrlCacheEnum {
 public:
  TUrlCacheEnum() = default;
  ~TUrlCacheEnum() { Close(); }
  TUrlCacheEnum(const TUrlCacheEnum&) = delete;
  TUrlCacheEnum& operator=(const TUrlCacheEnum&) = delete;

  // The first entry matching the pattern, or null when there is none.
  INTERNET_CACHE_ENTRY_INFOW* First(const wchar_t* pattern) {
    const TWinInetApi* net = WinInet();
    if (!net) return nullptr;  // no WinINet: no URL cache to list
    return Fetch([&](INTERNET_CACHE_ENTRY_INFOW* entry, DWORD* size) {
      Close();
      find_ = net->FindFirstUrlCacheEntryW(pattern, entry, size);
      return find_ != nullptr;
    });
  }
  // The next entry, or null at the end.
  INTERNET_CACHE_ENTRY_INFOW* Next() {
    if (!find_) return nullptr;
    return Fetch([&](INTERNET_CACHE_ENTRY_INFOW* entry, DWORD* size) {
      return WinInet()->FindNextUrlCacheEntryW(find_, entry, size) != FALSE;
    });
  }

 private:
  void Close() {
    if (find_) WinInet()->FindCloseUrlCache(find_);  // bound: First opened it
    find_ = nullptr;
  }
  // Asks for the size of the entry record, then fetches it into a buffer of that size (again if
  // the entry grew in between). The record lives until the next call.
  template <class Call>
  INTERNET_CACHE_ENTRY_INFOW* Fetch(Call call) {
    for (int attempt = 0; attempt < 4; attempt++) {
      DWORD size = 0;
      if (call(nullptr, &size) || GetLastError() != ERROR_INSUFFICIENT_BUFFER) return nullptr;
      size = std::max<DWORD>(size, sizeof(INTERNET_CACHE_ENTRY_INFOW));
      buffer_.assign(size / sizeof(unsigned long long) + 1, 0);  // aligned for the record
      auto* entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer_.data());
      entry->dwStructSize = sizeof(INTERNET_CACHE_ENTRY_INFOW);
      if (call(entry, &size)) return entry;
      if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return nullptr;
    }
    return nullptr;
  }

  HANDLE find_ = nullptr;  // owned
  std::vector<unsigned long long> buffer_;
};

}  // namespace

TFFrmDeleteCache::TFFrmDeleteCache(HWND owner)
    : TProgressDialog(L"TFFrmDeleteCache", L"点击取消/关闭", L"正在清除缓存......", true),
      owner_(owner) {}

TFFrmDeleteCache::~TFFrmDeleteCache() = default;

void TFFrmDeleteCache::CreateParams(TCreateParams& params) {
  TProgressDialog::CreateParams(params);
  if (!owner_ && FFrmBrowser && FFrmBrowser->HandleAllocated()) owner_ = FFrmBrowser->Handle();
  if (owner_) params.WndParent = owner_;
}

void TFFrmDeleteCache::CleanCache() {
  // A run is going on (this call comes from a message it handles): no second run; a cancel not
  // yet noticed is taken back, since the dialog is shown again.
  if (running_) {
    cancelled_ = false;
    return;
  }
  if (!HandleAllocated()) return;
  // Ends the run on every path, an error escaping to the menu handler included.
  struct TRunScope {
    TFFrmDeleteCache* form;
    ~TRunScope() {
      form->running_ = false;
      form->files_ = std::vector<std::wstring>();
    }
  } scope{this};
  running_ = true;
  cancelled_ = false;
  SetLabel(L"正在搜索缓存文件...");
  const std::wstring folder = GetInternetCacheDir();
  if (folder.empty())
    CacheEntryPass();
  else
    FilePass(folder);
}

bool TFFrmDeleteCache::Stopped() const { return cancelled_ || Application.Terminated(); }

void TFFrmDeleteCache::SetLabel(const std::wstring& caption) {
  if (lab_text) lab_text->SetCaption(caption);
}

void TFFrmDeleteCache::FilePass(const std::wstring& folder) {
  files_.clear();
  searchCount_ = 0;
  // Judged again as it is now, by where it really lies; the search and the deletion then work
  // below that final path only. A folder that has become a link or a protected place since it
  // was read, or that is not the browser's cache (the player's pictures, downloads, ...), is
  // treated as an unknown folder: only what WinINet lists as its cache is deleted then.
  std::wstring finalRoot;
  switch (CheckCacheFolder(folder, finalRoot)) {
    case TCacheFolderVerdict::Refused:
    case TCacheFolderVerdict::NotTheCache: return CacheEntryPass();
    case TCacheFolderVerdict::Missing: break;  // nothing to find
    case TCacheFolderVerdict::Safe: CollectFiles(finalRoot, L"*.*"); break;
  }
  if (Stopped()) return;  // cancelled while searching: nothing deleted, nothing said
  const size_t n = files_.size();
  pb1.SetMax(100);
  SetLabel(L"搜索缓存完成，共" + IntToStr(n) + L"条");
  if (n == 0) {
    MessageBoxW(Handle(), kNothingToClean, kNoticeCaption, MB_ICONINFORMATION | MB_OK);
    Close();
    return;
  }
  const std::wstring total = IntToStr(n);
  size_t deleted = 0;
  for (size_t i = 0; i < n; i++) {
    if (Stopped()) return;
    // The label and the bar change every 20 files, so thousands of files go quickly.
    if (i % 20 == 0) {
      SetLabel(L"正在清除缓存...(" + IntToStr(i + 1) + L"/" + total + L")");
      pb1.SetPosition(static_cast<int>((i + 1) * 100 / n));
      Application.ProcessMessages();
      if (Stopped()) return;
    }
    if (!IsKeptFile(files_[i]) && DeleteCacheFile(files_[i], finalRoot)) deleted++;
  }
  SetLabel(L"正在清除缓存...(" + total + L"/" + total + L")");
  pb1.SetPosition(pb1.Max());
  ReportDeleted(deleted, L"清除缓存完成，您本次共清除：", kNoticeCaption, MB_ICONINFORMATION);
  Close();
}

void TFFrmDeleteCache::CollectFiles(std::wstring folder, const std::wstring& mask) {
  if (folder.empty() || folder.back() != L'\\') folder += L'\\';
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((folder + mask).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (Stopped()) break;
    // The count runs over the whole search, "." and ".." included.
    if (++searchCount_ % 100 == 0) Application.ProcessMessages();
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // A junction or a symbolic link leads out of the cache: never followed.
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        CollectFiles(folder + name, mask);
    } else {
      files_.push_back(folder + name);  // deleted only if it really lies here (DeleteCacheFile)
    }
  } while (FindNextFileW(find, &data));
  FindClose(find);
}

void TFFrmDeleteCache::CacheEntryPass() {
  files_.clear();
  pb1.SetPosition(0);
  {
    TUrlCacheEnum entries;
    size_t kept = 0;
    // No search pattern: every entry of every container. (The API knows no file masks: with
    // "*.*" it finds nothing under Wine.) Cookies and history are told apart by their type.
    for (INTERNET_CACHE_ENTRY_INFOW* entry = entries.First(nullptr); entry;
         entry = entries.Next()) {
      // Cookies and the history are not cache.
      if (entry->CacheEntryType & (COOKIE_CACHE_ENTRY | URLHISTORY_CACHE_ENTRY)) continue;
      if (Stopped()) return;
      if (entry->lpszSourceUrlName) files_.push_back(entry->lpszSourceUrlName);
      if (++kept % 100 == 0) Application.ProcessMessages();
    }
  }
  if (Stopped()) return;
  const size_t n = files_.size();
  if (n > 0) pb1.SetMax(static_cast<int>(n));
  size_t deleted = 0;
  const TWinInetApi* net = WinInet();
  for (size_t i = 0; i < n; i++) {
    if (Stopped()) return;
    if (net && net->DeleteUrlCacheEntryW(files_[i].c_str())) deleted++;
    if (i % 10 == 0) {
      Application.ProcessMessages();
      pb1.SetPosition(static_cast<int>(i));
    }
  }
  if (Stopped()) return;
  pb1.SetPosition(pb1.Max());
  if (n == 0)  // an empty cache: as for an empty folder
    MessageBoxW(Handle(), kNothingToClean, kNoticeCaption, MB_ICONINFORMATION | MB_OK);
  else
    ReportDeleted(deleted, L"清除缓存完成，共清除：", Application.Title(), 0);
  Close();
}

void TFFrmDeleteCache::ReportDeleted(size_t deleted, const std::wstring& doneText,
                                     const std::wstring& caption, UINT icon) {
  // Only what was really deleted counts, none included: files that were found but could not be
  // deleted are no empty cache.
  MessageBoxW(Handle(), (doneText + IntToStr(deleted) + L"条！").c_str(), caption.c_str(),
              icon | MB_OK);
}

void TFFrmDeleteCache::Cancel() {
  cancelled_ = true;
  Close();
}
