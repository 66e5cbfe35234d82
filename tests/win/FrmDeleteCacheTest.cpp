// The cache cleaner dialog against a real cache folder made by each test (named in the test
// prefix's registry) and against the real URL cache: what it deletes and keeps, what it shows
// while it runs, its message boxes (read and answered on screen), cancelling, links that lead
// out of the folder, refused folders, the player's own folders (never emptied, whatever the
// registry says the cache is), its layout and its drag. A cache folder is made under one of the
// names the system gives it ("INetCache", "Temporary Internet Files").
#include <gtest/gtest.h>
#include <windows.h>
#include <wininet.h>
#include <shlobj.h>
#include <winioctl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>

#include "TestSupport.h"
#include "UITestHost.h"
#include "core/ScreenshotNames.h"
#include "forms/FrmDeleteCache.h"
#include "platform/CacheFolderCheck.h"
#include "platform/SysUtils.h"
#include "ui/stdUILabel.h"
#include "ui/stdUISkin.h"
#include "ui/stdUIbutton.h"
#include "ui/stdUIimage.h"

using namespace testsupport;

namespace {

const wchar_t kNotice[] = L"系统提示";
const wchar_t kAppTitle[] = L"Orvane登陆器";
const wchar_t kNothingToClean[] = L"您刚刚清除缓存完成，无需再次清理！";

// Runs a shell command of the build machine (under Wine, where the Linux shell runs) and waits
// for its end. Wine does not wait for a Linux program through its process handle, so the command
// leaves its exit status in a marker file that is awaited instead.
bool RunHostCommand(const std::string& command) {
  static int counter = 0;
  const std::string marker = std::string(TEST_CURRENT_BINARY_DIR) + "/host-command-" +
                             std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(++counter);
  const std::wstring markerPath = HostPath(marker);
  DeleteFileW(markerPath.c_str());
  std::wstring line = Widen("/bin/sh -c \"" + command + "; echo $? > " + marker + "\"");
  STARTUPINFOW si = {sizeof(si)};
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                      nullptr, &si, &pi))
    return false;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  TStopwatch watch;
  std::string status;
  while ((status = ReadFileBytes(markerPath)).find('\n') == std::string::npos) {
    if (watch.Ms() > 10000) return false;
    Sleep(10);
  }
  DeleteFileW(markerPath.c_str());
  return status == "0\n";
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The names the system gives the browser's cache folder: only a folder so named (or where WinINet
// keeps its content) is emptied file by file.
const char kINetCache[] = "INetCache";
const char kTemporaryInternetFiles[] = "Temporary Internet Files";

// A folder tree of the build machine, made by the test and removed with it (by the Linux `rm`
// under Wine, which never follows links). Paths are given relative to the folder. With a `leaf`,
// the folder is that subfolder of the made one (a cache folder is made as ".../<name>/INetCache").
class THostFolder {
 public:
  explicit THostFolder(const std::string& name, const char* leaf = nullptr)
      : root_(std::string(TEST_CURRENT_BINARY_DIR) + "/" + name + "-" +
              std::to_string(GetCurrentProcessId())),
        unix_(leaf ? root_ + "/" + leaf : root_),
        path_(HostPath(unix_) + L"\\") {
    Remove();
    CreateDirectoryW(HostPath(root_).c_str(), nullptr);
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~THostFolder() { Remove(); }
  const std::wstring& Path() const { return path_; }  // with a trailing `\`
  const std::string& UnixPath() const { return unix_; }
  std::wstring At(const std::wstring& relative) const { return path_ + relative; }
  void Add(const std::wstring& relative) {
    for (size_t slash = relative.find(L'\\'); slash != std::wstring::npos;
         slash = relative.find(L'\\', slash + 1))
      CreateDirectoryW(At(relative.substr(0, slash)).c_str(), nullptr);
    WriteFileBytes(At(relative), "cached");
  }
  // The files below the folder (relative paths), links not followed.
  std::set<std::wstring> Files() const {
    std::set<std::wstring> files;
    Collect(L"", files);
    return files;
  }

 private:
  void Collect(const std::wstring& relative, std::set<std::wstring>& files) const {
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((path_ + relative + L"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
      const std::wstring name = data.cFileName;
      if (name == L"." || name == L"..") continue;
      if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        files.insert(relative + name);
      else if (!(data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        Collect(relative + name + L"\\", files);
    } while (FindNextFileW(find, &data));
    FindClose(find);
  }
  void Remove() {
    if (RunningUnderWine()) {
      RunHostCommand("/bin/rm -rf '" + root_ + "'");
      return;
    }
    SHFILEOPSTRUCTW op = {};
    std::wstring from = HostPath(root_) + L'\0';
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    op.fFlags = FOF_NO_UI;
    SHFileOperationW(&op);
  }

  std::string root_;  // the folder made, removed with everything in it
  std::string unix_;
  std::wstring path_;
};

// Records, at every position the cleaner gives its progress bar, the label's caption and the
// position; `onPosition` may act at that moment (it runs inside the cleaner's loop).
class TProgressProbe {
 public:
  explicit TProgressProbe(TFFrmDeleteCache& dialog) : dialog_(dialog) {
    current_ = this;
    old_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        dialog.pb1.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TProgressProbe::Proc)));
  }
  ~TProgressProbe() {
    SetWindowLongPtrW(dialog_.pb1.Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old_));
    current_ = nullptr;
  }
  struct TReading {
    std::wstring label;
    int position;
    bool operator==(const TReading& o) const { return label == o.label && position == o.position; }
  };
  std::vector<TReading> readings;
  std::function<void(const TReading&)> onPosition;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    TProgressProbe* self = current_;
    const LRESULT result = CallWindowProcW(self->old_, hwnd, msg, wParam, lParam);
    if (msg == PBM_SETPOS) {
      TReading reading{self->dialog_.lab_text->Caption(), static_cast<int>(wParam)};
      self->readings.push_back(reading);
      if (self->onPosition) self->onPosition(reading);
    }
    return result;
  }
  static TProgressProbe* current_;
  TFFrmDeleteCache& dialog_;
  WNDPROC old_ = nullptr;
};
TProgressProbe* TProgressProbe::current_ = nullptr;

void PrintTo(const TProgressProbe::TReading& r, std::ostream* os) {
  *os << Narrow(r.label) << " @" << r.position;
}

// A click on a skinned button of the dialog, handled at the cleaner's next message check.
void PostClick(TFFrmDeleteCache& dialog, TstdUIbutton* button) {
  const LPARAM at =
      MAKELPARAM(button->Left() + button->Width() / 2, button->Top() + button->Height() / 2);
  PostMessageW(dialog.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(dialog.Handle(), WM_LBUTTONUP, 0, at);
}

// The same click, handled before this returns.
void ClickNow(TFFrmDeleteCache& dialog, TstdUIbutton* button) {
  const int x = button->Left() + button->Width() / 2, y = button->Top() + button->Height() / 2;
  SendMouse(dialog.Handle(), WM_LBUTTONDOWN, x, y, MK_LBUTTON);
  SendMouse(dialog.Handle(), WM_LBUTTONUP, x, y);
}

class FrmDeleteCacheTest : public testing::Test {
 protected:
  void SetUp() override {
    host_ = SharedHost();
    Application.SetTitle(kAppTitle);
    dialog_ = std::make_unique<TFFrmDeleteCache>(host_->Handle());
    dialog_->Create();
    ASSERT_TRUE(dialog_->HandleAllocated());
  }
  // Shows the dialog and runs the cleaner, answering its message box (if any) with OK.
  TMessageBoxView RunCleaner() {
    TMessageBoxAnswerer answerer(L"", IDOK);
    dialog_->Show();
    dialog_->CleanCache();
    return answerer.Seen();
  }

  ScopedSkinObjects skins_;
  TUITestHost* host_ = nullptr;  // not owned
  TCacheFolderValue cacheValue_;
  std::unique_ptr<TFFrmDeleteCache> dialog_;
};

TEST_F(FrmDeleteCacheTest, KeepsTxtDatIniAndCountsOnlyTheFilesItDeleted) {
  THostFolder cache("cache-kept", kINetCache);
  for (const wchar_t* f : {L"a.txt", L"b.DAT", L"desktop.ini", L"c.js", L"sub\\d.css",
                           L"sub\\deeper\\e.TXT", L"locked.js", L"noext"})
    cache.Add(f);
  // A file held open without delete sharing cannot be deleted: it is not counted.
  HANDLE locked = CreateFileW(cache.At(L"locked.js").c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);
  cacheValue_.Set(REG_SZ, cache.Path());

  const TMessageBoxView box = RunCleaner();
  CloseHandle(locked);
  ASSERT_TRUE(box.handle) << "no final message";
  EXPECT_EQ(box.caption, kNotice);
  EXPECT_EQ(box.text, L"清除缓存完成，您本次共清除：3条！");
  EXPECT_TRUE(box.informationIcon);
  EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
  EXPECT_EQ(box.owner, dialog_->Handle());
  EXPECT_EQ(cache.Files(), (std::set<std::wstring>{L"a.txt", L"b.DAT", L"desktop.ini",
                                                   L"sub\\deeper\\e.TXT", L"locked.js"}));
  EXPECT_EQ(dialog_->lab_text->Caption(), L"正在清除缓存...(8/8)");
  EXPECT_EQ(dialog_->pb1.Position(), 100);
  EXPECT_FALSE(dialog_->Visible());
  EXPECT_FALSE(dialog_->Running());
}

TEST_F(FrmDeleteCacheTest, FortyFiveFilesShowTheirProgressEveryTwentyFiles) {
  THostFolder cache("cache-45", kTemporaryInternetFiles);
  for (int i = 0; i < 45; i++) cache.Add(L"f" + std::to_wstring(i) + L".js");
  cacheValue_.Set(REG_EXPAND_SZ, cache.Path());
  TProgressProbe probe(*dialog_);

  const TMessageBoxView box = RunCleaner();
  EXPECT_EQ(box.text, L"清除缓存完成，您本次共清除：45条！");
  using R = TProgressProbe::TReading;
  EXPECT_EQ(probe.readings, (std::vector<R>{{L"正在清除缓存...(1/45)", 2},
                                            {L"正在清除缓存...(21/45)", 46},
                                            {L"正在清除缓存...(41/45)", 91},
                                            {L"正在清除缓存...(45/45)", 100}}));
  EXPECT_EQ(dialog_->pb1.Max(), 100);
  EXPECT_TRUE(cache.Files().empty());
}

TEST_F(FrmDeleteCacheTest, NothingToCleanOnlyWhenNoFileIsFound) {
  // Found but none deleted (kept kinds, a file held open): the true count, 0, not "nothing to
  // clean".
  const struct {
    const char* name;
    std::vector<const wchar_t*> files;
    bool lockFirst;             // the first file is held open without delete sharing
    const wchar_t* searchDone;  // the label after the search
    const wchar_t* text;
  } cases[] = {
      {"empty", {}, false, L"搜索缓存完成，共0条", kNothingToClean},
      {"kept-only", {L"index.dat", L"notes.txt", L"sub\\desktop.ini"}, false,
       L"正在清除缓存...(3/3)", L"清除缓存完成，您本次共清除：0条！"},
      {"locked", {L"in-use.js"}, true, L"正在清除缓存...(1/1)", L"清除缓存完成，您本次共清除：0条！"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THostFolder cache(std::string("cache-") + c.name, kINetCache);
    for (const wchar_t* f : c.files) cache.Add(f);
    HANDLE locked = INVALID_HANDLE_VALUE;
    if (c.lockFirst)
      locked = CreateFileW(cache.At(c.files[0]).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    cacheValue_.Set(REG_SZ, cache.Path());
    const TMessageBoxView box = RunCleaner();
    if (locked != INVALID_HANDLE_VALUE) CloseHandle(locked);
    EXPECT_EQ(box.caption, kNotice);
    EXPECT_EQ(box.text, c.text);
    EXPECT_TRUE(box.informationIcon);
    EXPECT_EQ(dialog_->lab_text->Caption(), c.searchDone);
    EXPECT_EQ(cache.Files().size(), c.files.size());
    EXPECT_FALSE(dialog_->Visible());
  }
}

TEST_F(FrmDeleteCacheTest, EitherButtonCancelsAtOnceWithoutAMessage) {
  // 150 files in three folders: the search handles messages at its 100th entry.
  const struct {
    const char* name;
    bool duringSearch;
    bool closeButton;
    size_t left;  // files left afterwards
  } cases[] = {
      {"search, close button", true, true, 150},
      {"deletion, cancel button", false, false, 150 - 20},
      {"deletion, close button", false, true, 150 - 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THostFolder cache("cache-cancel", kTemporaryInternetFiles);
    for (int i = 0; i < 150; i++)
      cache.Add(L"d" + std::to_wstring(i % 3) + L"\\f" + std::to_wstring(i) + L".js");
    cacheValue_.Set(REG_SZ, cache.Path());
    TstdUIbutton* button = c.closeButton ? dialog_->btn_close : dialog_->btn_cancel;
    TProgressProbe probe(*dialog_);
    if (c.duringSearch) {
      PostClick(*dialog_, button);  // the search's first message check finds it
    } else {
      // At the second progress step ("21/150"): files 0 to 19 are deleted by then.
      probe.onPosition = [&](const TProgressProbe::TReading& r) {
        if (r.label == L"正在清除缓存...(21/150)") PostClick(*dialog_, button);
      };
    }
    const TMessageBoxView box = RunCleaner();
    EXPECT_FALSE(box.handle) << Narrow(box.text);
    EXPECT_EQ(cache.Files().size(), c.left);
    EXPECT_FALSE(dialog_->Visible());
    EXPECT_FALSE(dialog_->Running());
    if (c.duringSearch) {
      EXPECT_EQ(dialog_->lab_text->Caption(), L"正在搜索缓存文件...");
      EXPECT_TRUE(probe.readings.empty());
    } else {
      EXPECT_EQ(probe.readings.size(), 2u);
    }
  }
}

TEST_F(FrmDeleteCacheTest, ShowingItAgainWhileItRunsStartsNoSecondRun) {
  THostFolder cache("cache-again", kINetCache);
  for (int i = 0; i < 60; i++) cache.Add(L"f" + std::to_wstring(i) + L".js");
  cacheValue_.Set(REG_SZ, cache.Path());
  TProgressProbe probe(*dialog_);
  int nested = 0;
  probe.onPosition = [&](const TProgressProbe::TReading& r) {
    if (r.label != L"正在清除缓存...(21/60)") return;
    dialog_->CleanCache();  // while it runs and shows: nothing
    // Cancelled, and asked again (the menu's command) before the run noticed: the same run goes
    // on, and nothing starts twice.
    ClickNow(*dialog_, dialog_->btn_cancel);
    EXPECT_FALSE(dialog_->Visible());
    if (!dialog_->Visible()) {
      dialog_->Show();
      dialog_->CleanCache();
    }
    nested++;
  };
  const TMessageBoxView box = RunCleaner();
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(box.text, L"清除缓存完成，您本次共清除：60条！");
  EXPECT_EQ(probe.readings.size(), 4u);  // 1, 21, 41 and 60 of 60: one run only
  EXPECT_TRUE(cache.Files().empty());
}

TEST_F(FrmDeleteCacheTest, NeverLeavesTheCacheFolderThroughLinks) {
  if (!RunningUnderWine()) GTEST_SKIP() << "the links are made with the Linux ln";
  THostFolder outside("cache-outside");
  outside.Add(L"precious.js");
  outside.Add(L"nested\\precious.css");
  outside.Add(L"single.js");
  THostFolder cache("cache-links", kINetCache);
  cache.Add(L"inside.js");
  cache.Add(L"sub\\inside.css");
  ASSERT_TRUE(
      RunHostCommand("/bin/ln -s " + outside.UnixPath() + " " + cache.UnixPath() + "/dirlink"));
  ASSERT_TRUE(RunHostCommand("/bin/ln -s " + outside.UnixPath() + " " + cache.UnixPath() +
                             "/sub/dirlink2"));
  ASSERT_TRUE(RunHostCommand("/bin/ln -s " + outside.UnixPath() + "/single.js " + cache.UnixPath() +
                             "/filelink.js"));
  // The link shows as a folder that is a reparse point.
  const DWORD attributes = GetFileAttributesW(cache.At(L"dirlink").c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  cacheValue_.Set(REG_SZ, cache.Path());

  const TMessageBoxView box = RunCleaner();
  ASSERT_TRUE(box.handle);
  EXPECT_EQ(outside.Files(),
            (std::set<std::wstring>{L"precious.js", L"nested\\precious.css", L"single.js"}));
  EXPECT_EQ(ReadFileBytes(outside.At(L"single.js")), "cached");
  EXPECT_FALSE(Exists(cache.At(L"inside.js")));
  EXPECT_FALSE(Exists(cache.At(L"sub\\inside.css")));
  EXPECT_TRUE(Exists(cache.At(L"dirlink")));
  // Under Wine a link to a file looks like a plain file, and deleting it would delete its target:
  // it is left alone, and not counted.
  EXPECT_EQ(cache.Files(), std::set<std::wstring>{L"filelink.js"});
  EXPECT_EQ(box.text, L"清除缓存完成，您本次共清除：2条！");
}

// ---- the cache-entry pass
// -------------------------------------------------------------------------

std::wstring Unique(const std::wstring& name) {
  return L"http://cache-cleaner.test/" + name + L"?run=" + std::to_wstring(GetTickCount()) + L"-" +
         std::to_wstring(GetCurrentProcessId());
}

bool InCache(const std::wstring& url) {
  DWORD size = 0;
  GetUrlCacheEntryInfoW(url.c_str(), nullptr, &size);
  return GetLastError() == ERROR_INSUFFICIENT_BUFFER;
}

// Entries of the URL cache that are neither cookies nor history.
size_t PlainEntries() {
  size_t count = 0;
  std::vector<unsigned long long> buffer(4096);
  auto* entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer.data());
  DWORD size = static_cast<DWORD>(buffer.size() * sizeof(buffer[0]));
  HANDLE find = FindFirstUrlCacheEntryW(nullptr, entry, &size);
  if (!find) return 0;
  do {
    if (!(entry->CacheEntryType & (COOKIE_CACHE_ENTRY | URLHISTORY_CACHE_ENTRY))) count++;
    size = static_cast<DWORD>(buffer.size() * sizeof(buffer[0]));
  } while (FindNextUrlCacheEntryW(find, entry, &size));
  FindCloseUrlCache(find);
  return count;
}

// Leading decimal number after `prefix` in `text`, or -1.
long CountIn(const std::wstring& text, const std::wstring& prefix) {
  if (text.compare(0, prefix.size(), prefix) != 0) return -1;
  return wcstol(text.c_str() + prefix.size(), nullptr, 10);
}

TEST_F(FrmDeleteCacheTest, UnknownFolderDeletesCacheEntriesButKeepsCookiesAndHistory) {
  const std::wstring plain[] = {Unique(L"a.js"), Unique(L"b.css"), Unique(L"c.png")};
  for (const auto& url : plain) ASSERT_TRUE(PutInCache(url));
  const std::wstring cookieTyped = Unique(L"cookie-typed"), historyTyped = Unique(L"visited");
  ASSERT_TRUE(PutInCache(cookieTyped, COOKIE_CACHE_ENTRY));
  ASSERT_TRUE(PutInCache(historyTyped, URLHISTORY_CACHE_ENTRY));
  ASSERT_TRUE(InternetSetCookieW(L"http://cache-cleaner.test/", L"kept",
                                 L"yes; expires=Sat, 01-Jan-2050 00:00:00 GMT"));
  cacheValue_.Delete();

  const TMessageBoxView box = RunCleaner();
  ASSERT_TRUE(box.handle) << "no final message";
  EXPECT_EQ(box.caption, kAppTitle);
  const long count = CountIn(box.text, L"清除缓存完成，共清除：");
  EXPECT_GE(count, 3) << Narrow(box.text);
  EXPECT_EQ(box.text, L"清除缓存完成，共清除：" + std::to_wstring(count) + L"条！");
  EXPECT_FALSE(box.hasIcon);
  EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
  for (const auto& url : plain) EXPECT_FALSE(InCache(url)) << Narrow(url);
  EXPECT_EQ(PlainEntries(), 0u);
  EXPECT_TRUE(InCache(cookieTyped));
  EXPECT_TRUE(InCache(historyTyped));
  wchar_t cookie[256] = {};
  DWORD cookieSize = 256;
  EXPECT_TRUE(InternetGetCookieW(L"http://cache-cleaner.test/", nullptr, cookie, &cookieSize));
  EXPECT_NE(std::wstring(cookie).find(L"kept=yes"), std::wstring::npos);
  EXPECT_EQ(dialog_->pb1.Position(), dialog_->pb1.Max());
  EXPECT_FALSE(dialog_->Visible());

  // Nothing left to delete: the "nothing to clean" notice.
  const TMessageBoxView again = RunCleaner();
  EXPECT_EQ(again.text, kNothingToClean);
}

TEST_F(FrmDeleteCacheTest, RootLikeCacheFolderIsRefusedAndTheEntriesAreCleanedInstead) {
  wchar_t windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  const std::wstring sentinel = std::wstring(windows).substr(0, 3) + L"launcher-cache-sentinel.js";
  ASSERT_TRUE(WriteFileBytes(sentinel, "mine"));
  const std::wstring url = Unique(L"root.js");
  ASSERT_TRUE(PutInCache(url));
  cacheValue_.Set(REG_EXPAND_SZ, L"%SystemDrive%");

  const TMessageBoxView box = RunCleaner();
  EXPECT_GE(CountIn(box.text, L"清除缓存完成，共清除："), 1) << Narrow(box.text);
  EXPECT_TRUE(Exists(sentinel));
  EXPECT_FALSE(InCache(url));
  DeleteFileW(sentinel.c_str());
}

// A junction made with the system's own call (FSCTL_SET_REPARSE_POINT), as "mklink /j" does;
// false where the system offers none (Wine 8 does not).
bool MakeJunction(const std::wstring& link, const std::wstring& target) {
  if (!CreateDirectoryW(link.c_str(), nullptr)) return false;
  HANDLE h = CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  std::wstring substitute = L"\\??\\" + target;
  if (substitute.back() == L'\\') substitute.pop_back();
  const std::wstring print = substitute.substr(4);
  // The mount-point reparse record: tag, sizes, then both names, each ending in a NUL.
  const USHORT subBytes = static_cast<USHORT>(substitute.size() * 2);
  const USHORT printBytes = static_cast<USHORT>(print.size() * 2);
  std::vector<BYTE> buffer(8 + 8 + subBytes + 2 + printBytes + 2, 0);
  auto put16 = [&](size_t at, USHORT v) { memcpy(&buffer[at], &v, 2); };
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  memcpy(&buffer[0], &tag, 4);
  put16(4, static_cast<USHORT>(buffer.size() - 8));
  put16(8, 0);
  put16(10, subBytes);
  put16(12, static_cast<USHORT>(subBytes + 2));
  put16(14, printBytes);
  memcpy(&buffer[16], substitute.data(), subBytes);
  memcpy(&buffer[16 + subBytes + 2], print.data(), printBytes);
  DWORD returned = 0;
  const BOOL ok = DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, buffer.data(),
                                  static_cast<DWORD>(buffer.size()), nullptr, 0, &returned,
                                  nullptr);
  CloseHandle(h);
  if (!ok) RemoveDirectoryW(link.c_str());
  return ok != FALSE;
}

// The cache folder named in a way that leads somewhere the cleaner must never empty: the files
// there stay, the folder is refused, and the cleaner cleans the URL cache instead.
class FrmDeleteCacheFolderTest : public FrmDeleteCacheTest {
 protected:
  void SetUp() override {
    FrmDeleteCacheTest::SetUp();
    docs_ = std::make_unique<THostFolder>("cache-documents-folder");
    docs_->Add(L"letter.js");
    docs_->Add(L"photos\\holiday.png");
    // The user's Documents are this folder: protected, whatever it is called.
    documents_.Set(REG_SZ, docs_->Path());
  }
  void ExpectRefusedAndUntouched(const std::wstring& cacheValue) {
    cacheValue_.Set(REG_SZ, cacheValue);
    EXPECT_EQ(GetInternetCacheDir(), L"") << Narrow(cacheValue);
    const std::wstring url = Unique(L"refused-folder.js");
    ASSERT_TRUE(PutInCache(url));
    const TMessageBoxView box = RunCleaner();
    EXPECT_EQ(box.caption, kAppTitle) << "not the cache-entry pass: " << Narrow(box.text);
    EXPECT_FALSE(InCache(url)) << "not the cache-entry pass";
    EXPECT_EQ(docs_->Files(), (std::set<std::wstring>{L"letter.js", L"photos\\holiday.png"}));
  }

  TCacheFolderValue documents_{L"Personal"};
  std::unique_ptr<THostFolder> docs_;
};

TEST_F(FrmDeleteCacheFolderTest, TheDocumentsFolderIsProtected) {
  ExpectRefusedAndUntouched(docs_->Path());
}

TEST_F(FrmDeleteCacheFolderTest, AShortNameIsJudgedAsTheFolderItNames) {
  wchar_t shortName[MAX_PATH] = {};
  const DWORD n = GetShortPathNameW(docs_->Path().c_str(), shortName, MAX_PATH);
  ASSERT_GT(n, 0u);
  ASSERT_LT(n, static_cast<DWORD>(MAX_PATH));
  ASSERT_NE(std::wstring(shortName), docs_->Path()) << "no short name here";
  ExpectRefusedAndUntouched(shortName);
}

TEST_F(FrmDeleteCacheFolderTest, ACacheFolderThatIsItselfALinkIsRefused) {
  if (!RunningUnderWine()) GTEST_SKIP() << "the links are made with the Linux ln";
  // To the Documents, and to a folder nobody protects: neither is emptied through the link.
  THostFolder outside("cache-link-target");
  outside.Add(L"other.js");
  THostFolder links("cache-links-parent");
  ASSERT_TRUE(RunHostCommand("/bin/ln -s " + docs_->UnixPath() + " " + links.UnixPath() + "/docs"));
  ASSERT_TRUE(
      RunHostCommand("/bin/ln -s " + outside.UnixPath() + " " + links.UnixPath() + "/other"));
  ExpectRefusedAndUntouched(links.At(L"docs"));
  ExpectRefusedAndUntouched(links.At(L"other\\"));
  EXPECT_EQ(outside.Files(), std::set<std::wstring>{L"other.js"});
}

TEST_F(FrmDeleteCacheFolderTest, ACacheFolderThatIsItselfAJunctionIsRefused) {
  THostFolder links("cache-junction-parent");
  if (!MakeJunction(links.At(L"docs"), docs_->Path()))
    GTEST_SKIP() << "no junctions on this system (error " << GetLastError() << ")";
  ExpectRefusedAndUntouched(links.At(L"docs"));
}

TEST_F(FrmDeleteCacheFolderTest, AShareBackToThisMachineIsJudgedAsTheLocalFolder) {
  // Wine reaches "\\server\share" through <prefix>/dosdevices/unc/server/share: a share of this
  // machine's Z: drive is made there for the test.
  if (!RunningUnderWine()) GTEST_SKIP() << "the share is made in the Wine prefix";
  wchar_t prefix[1024] = {};
  const DWORD n = GetEnvironmentVariableW(L"WINEPREFIX", prefix, 1024);
  ASSERT_TRUE(n > 0 && n < 1024) << "WINEPREFIX is not set";
  const std::string unc = Narrow(prefix) + "/dosdevices/unc/localhost";
  ASSERT_TRUE(RunHostCommand("/bin/mkdir -p " + unc + " && /bin/ln -sfn ../../z: '" + unc + "/Z$'"));
  // docs_->Path() is "Z:\\work\\...": the same folder through the share.
  const std::wstring viaShare = L"\\\\localhost\\Z$" + docs_->Path().substr(2);
  const bool reachable = GetFileAttributesW((viaShare + L"letter.js").c_str()) !=
                         INVALID_FILE_ATTRIBUTES;
  if (reachable) ExpectRefusedAndUntouched(viaShare);
  RunHostCommand("/bin/rm -f '" + unc + "/Z$'");
  ASSERT_TRUE(reachable) << Narrow(viaShare) << " does not reach the folder";
}

// ---- the player's own folders
// --------------------------------------------------------------------------

// The URLs of the URL cache's entries that are neither cookies nor history.
std::set<std::wstring> PlainEntryUrls() {
  std::set<std::wstring> urls;
  std::vector<unsigned long long> buffer(4096);
  auto* entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer.data());
  DWORD size = static_cast<DWORD>(buffer.size() * sizeof(buffer[0]));
  HANDLE find = FindFirstUrlCacheEntryW(nullptr, entry, &size);
  if (!find) return urls;
  do {
    if (!(entry->CacheEntryType & (COOKIE_CACHE_ENTRY | URLHISTORY_CACHE_ENTRY)) &&
        entry->lpszSourceUrlName)
      urls.insert(entry->lpszSourceUrlName);
    size = static_cast<DWORD>(buffer.size() * sizeof(buffer[0]));
  } while (FindNextUrlCacheEntryW(find, entry, &size));
  FindCloseUrlCache(find);
  return urls;
}

// The player's folders made by the test and named where the shell and the environment look for
// them (Pictures with the launcher's screenshots in it, Downloads, Documents, OneDrive), a data
// drive whose root holds the player's files, and ProgramData's real folder: the cleaner, pointed
// at any of them, at a folder inside one or at the drive's root, deletes nothing there.
class FrmDeleteCachePlayerFoldersTest : public FrmDeleteCacheTest {
 protected:
  void SetUp() override {
    FrmDeleteCacheTest::SetUp();
    // The launcher keeps its screenshots in Pictures\Orvane\<account>\<time>.png.
    const TCaptureTime shotTime{2026, 12, 31, 14, 5, 9, 250};
    screenshot_ = L"Orvane\\" + SafeFolderName(L"玩家一") + L"\\" + ScreenshotFileName(shotTime);
    for (const std::wstring& f : {std::wstring(L"holiday.jpg"), screenshot_,
                                  std::wstring(L"INetCache\\album.png")})
      pictures_.Add(f);
    for (const wchar_t* f : {L"setup.exe", L"Temporary Internet Files\\report.pdf"})
      downloads_.Add(f);
    for (const wchar_t* f : {L"letter.js", L"游戏缓存\\save.dat.js", L"INetCache\\notes.htm"})
      documents_.Add(f);
    oneDrive_.Add(L"INetCache\\synced.docx");
    drive_.Add(L"photos\\2026.jpg");
    drive_.Add(L"backup.zip");
    picturesValue_.Set(REG_SZ, pictures_.Path());
    downloadsValue_.Set(REG_SZ, downloads_.Path());
    documentsValue_.Set(REG_SZ, documents_.Path());
    SetEnvironmentVariableW(L"OneDrive", oneDrive_.Path().c_str());
    initial_ = Snapshot();
  }
  void TearDown() override {
    SetEnvironmentVariableW(L"OneDrive", nullptr);
    FrmDeleteCacheTest::TearDown();
  }
  // Every player's file, by folder.
  std::vector<std::set<std::wstring>> Snapshot() const {
    return {pictures_.Files(), downloads_.Files(), documents_.Files(), oneDrive_.Files(),
            drive_.Files()};
  }

  THostFolder pictures_{"cache-player-pictures"};
  THostFolder downloads_{"cache-player-downloads"};
  THostFolder documents_{"cache-player-documents"};
  THostFolder oneDrive_{"cache-player-onedrive"};
  THostFolder drive_{"cache-player-drive"};
  TCacheFolderValue picturesValue_{L"My Pictures"};
  TCacheFolderValue downloadsValue_{L"{374DE290-123F-4565-9164-39C4925E467B}"};
  TCacheFolderValue documentsValue_{L"Personal"};
  std::wstring screenshot_;
  std::vector<std::set<std::wstring>> initial_;
};

// A drive letter for a folder of the test (a data drive whose root is that folder), removed with
// it: as "subst" makes one on Windows; under Wine, which takes its drives from the prefix's
// "dosdevices" links, such a link.
class TSubstDrive {
 public:
  TSubstDrive(wchar_t letter, const THostFolder& folder) : device_(1, letter) {
    device_ += L':';
    if (GetFileAttributesW(Root().c_str()) != INVALID_FILE_ATTRIBUTES) return;  // taken
    if (RunningUnderWine()) {
      wchar_t prefix[1024] = {};
      const DWORD n = GetEnvironmentVariableW(L"WINEPREFIX", prefix, 1024);
      if (n == 0 || n >= 1024) return;
      link_ = Narrow(prefix) + "/dosdevices/" + static_cast<char>(towlower(letter)) + ":";
      made_ = RunHostCommand("/bin/ln -sfn '" + folder.UnixPath() + "' '" + link_ + "'");
    } else {
      std::wstring target = folder.Path();
      target.pop_back();
      made_ = DefineDosDeviceW(0, device_.c_str(), target.c_str()) != FALSE;
    }
  }
  ~TSubstDrive() {
    if (made_ && !link_.empty()) RunHostCommand("/bin/rm -f '" + link_ + "'");
    else if (made_) DefineDosDeviceW(DDD_REMOVE_DEFINITION, device_.c_str(), nullptr);
  }
  bool Made() const { return made_; }
  std::wstring Root() const { return device_ + L"\\"; }

 private:
  std::wstring device_;
  std::string link_;  // under Wine
  bool made_ = false;
};

TEST_F(FrmDeleteCachePlayerFoldersTest, NothingOfThePlayersIsDeletedWhereverTheCacheValuePoints) {
  TSubstDrive drive(L'R', drive_);
  ASSERT_TRUE(drive.Made()) << "no drive R: for the test (error " << GetLastError() << ")";
  ASSERT_TRUE(Exists(drive.Root() + L"backup.zip")) << "R: is not the test's drive";
  // ProgramData, as the shell names it: a folder of the cache's name in it is still not the
  // browser's.
  wchar_t programData[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT,
                             programData),
            S_OK);
  const std::wstring sharedCache = std::wstring(programData) + L"\\INetCache\\";
  const std::wstring sharedFile = sharedCache + L"shared-settings.js";
  CreateDirectoryW(sharedCache.c_str(), nullptr);
  ASSERT_TRUE(WriteFileBytes(sharedFile, "mine"));

  const struct {
    const char* name;
    std::wstring value;
    bool read;  // GetInternetCacheDir names it (it endangers no system folder), yet it is no cache
  } cases[] = {
      {"Pictures with the launcher's screenshots", pictures_.Path(), true},
      {"the screenshots' own folder", pictures_.At(L"Orvane"), true},
      {"a cache-named folder in Pictures", pictures_.At(L"INetCache\\"), true},
      {"Downloads", downloads_.Path(), true},
      {"a cache-named folder in Downloads", downloads_.At(L"Temporary Internet Files"), true},
      {"a folder inside Documents", documents_.At(L"游戏缓存\\"), true},
      {"a cache-named folder inside Documents", documents_.At(L"INetCache"), true},
      {"a cache-named folder in OneDrive", oneDrive_.At(L"INetCache\\"), true},
      {"a cache-named folder in ProgramData", sharedCache, true},
      // Refused already as roots (where the system resolves the folder to its drive's root).
      {"a data drive's root", drive.Root(), false},
      {"a data drive's root without its separator", drive.Root().substr(0, 2), false},
      {"a data drive's root by the folder it is", drive_.Path(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cacheValue_.Set(REG_SZ, c.value);
    if (c.read) {
      EXPECT_FALSE(GetInternetCacheDir().empty());
    }
    const std::wstring url = Unique(L"player-folder.js");
    ASSERT_TRUE(PutInCache(url));
    const std::set<std::wstring> before = PlainEntryUrls();
    const TMessageBoxView box = RunCleaner();
    // Only what WinINet lists went, and the count says how many of those really did.
    const std::set<std::wstring> after = PlainEntryUrls();
    EXPECT_EQ(box.caption, kAppTitle) << "not the cache-entry pass: " << Narrow(box.text);
    EXPECT_EQ(box.text, L"清除缓存完成，共清除：" + std::to_wstring(before.size() - after.size()) +
                            L"条！");
    EXPECT_FALSE(InCache(url));
    EXPECT_TRUE(after.empty()) << after.size() << " entries left";
    EXPECT_EQ(Snapshot(), initial_);
    EXPECT_EQ(ReadFileBytes(pictures_.At(L"holiday.jpg")), "cached");
    EXPECT_TRUE(Exists(pictures_.At(screenshot_)));
    EXPECT_EQ(ReadFileBytes(sharedFile), "mine");
  }
  DeleteFileW(sharedFile.c_str());
  RemoveDirectoryW(sharedCache.c_str());
}

// The shell names Pictures through a share back to this machine, the cache value names a folder in
// it by its drive: the two spellings share nothing, but the folder is the same one (its final
// path tells).
TEST_F(FrmDeleteCachePlayerFoldersTest, APlayersFolderNamedThroughAShareIsStillThePlayers) {
  if (!RunningUnderWine()) GTEST_SKIP() << "the share is made in the Wine prefix";
  wchar_t prefix[1024] = {};
  const DWORD n = GetEnvironmentVariableW(L"WINEPREFIX", prefix, 1024);
  ASSERT_TRUE(n > 0 && n < 1024) << "WINEPREFIX is not set";
  const std::string unc = Narrow(prefix) + "/dosdevices/unc/localhost";
  ASSERT_TRUE(
      RunHostCommand("/bin/mkdir -p " + unc + " && /bin/ln -sfn ../../z: '" + unc + "/Z$'"));
  const std::wstring viaShare = L"\\\\localhost\\Z$" + pictures_.Path().substr(2);
  const bool reachable = Exists(viaShare + L"holiday.jpg");
  if (reachable) {
    picturesValue_.Set(REG_SZ, viaShare);
    cacheValue_.Set(REG_SZ, pictures_.At(L"INetCache"));
    EXPECT_FALSE(GetInternetCacheDir().empty());
    ASSERT_TRUE(PutInCache(Unique(L"share.js")));  // the entry pass has something to report
    const TMessageBoxView box = RunCleaner();
    EXPECT_EQ(box.caption, kAppTitle) << "not the cache-entry pass: " << Narrow(box.text);
    EXPECT_EQ(Snapshot(), initial_);
  }
  RunHostCommand("/bin/rm -f '" + unc + "/Z$'");
  ASSERT_TRUE(reachable) << Narrow(viaShare) << " does not reach the folder";
}

// The browser's cache where it usually lies, in Local AppData (a folder the cleaner never empties
// as a whole), is still emptied file by file while the player's folders are named.
TEST_F(FrmDeleteCachePlayerFoldersTest, TheBrowsersCacheIsStillEmptiedBesideThePlayersFolders) {
  wchar_t local[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local),
            S_OK);
  const std::wstring parent = std::wstring(local) + L"\\launcher-test-cache-" +
                              std::to_wstring(GetCurrentProcessId());
  const std::wstring cache = parent + L"\\INetCache\\";
  CreateDirectoryW(parent.c_str(), nullptr);
  CreateDirectoryW(cache.c_str(), nullptr);
  CreateDirectoryW((cache + L"Content.IE5").c_str(), nullptr);
  for (const wchar_t* f : {L"a.js", L"Content.IE5\\b.css", L"Content.IE5\\index.dat"})
    ASSERT_TRUE(WriteFileBytes(cache + f, "cached"));
  cacheValue_.Set(REG_SZ, parent + L"\\INetCache");
  const TMessageBoxView box = RunCleaner();
  EXPECT_EQ(box.text, L"清除缓存完成，您本次共清除：2条！");
  EXPECT_EQ(box.caption, kNotice);
  EXPECT_FALSE(Exists(cache + L"a.js"));
  EXPECT_FALSE(Exists(cache + L"Content.IE5\\b.css"));
  EXPECT_TRUE(Exists(cache + L"Content.IE5\\index.dat"));
  DeleteFileW((cache + L"Content.IE5\\index.dat").c_str());
  RemoveDirectoryW((cache + L"Content.IE5").c_str());
  RemoveDirectoryW(cache.c_str());
  RemoveDirectoryW(parent.c_str());
}

// WinINet says where it keeps its content: the folder that holds the files WinINet writes, which
// the cleaner takes for the cache whatever it is called (under Wine it is "...\Content.IE5").
TEST_F(FrmDeleteCachePlayerFoldersTest, WinINetsOwnContentFolderIsTheCacheWhateverItIsCalled) {
  const std::vector<std::wstring> reported = ReportedCacheFolders();
  ASSERT_FALSE(reported.empty()) << "WinINet reports no content folder";
  const std::wstring url = Unique(L"reported.js");
  ASSERT_TRUE(PutInCache(url));
  wchar_t file[MAX_PATH] = {};
  DWORD size = 0;
  GetUrlCacheEntryInfoW(url.c_str(), nullptr, &size);
  std::vector<unsigned long long> buffer(size / sizeof(unsigned long long) + 1);
  auto* entry = reinterpret_cast<INTERNET_CACHE_ENTRY_INFOW*>(buffer.data());
  ASSERT_TRUE(GetUrlCacheEntryInfoW(url.c_str(), entry, &size));
  ASSERT_TRUE(entry->lpszLocalFileName);
  wcsncpy(file, entry->lpszLocalFileName, MAX_PATH - 1);
  std::wstring upper = file;
  CharUpperBuffW(&upper[0], static_cast<DWORD>(upper.size()));
  bool inside = false;
  for (std::wstring folder : reported) {
    if (folder.back() != L'\\') folder += L'\\';
    inside = inside || upper.compare(0, folder.size(), folder) == 0;
  }
  EXPECT_TRUE(inside) << Narrow(file) << " lies in none of " << Narrow(reported[0]);
  std::wstring finalPath;
  EXPECT_EQ(CheckCacheFolder(reported[0], finalPath), TCacheFolderVerdict::Safe)
      << Narrow(reported[0]);
  // A folder beside it, of another name, is not the cache.
  std::wstring beside = reported[0];
  if (beside.back() == L'\\') beside.pop_back();
  beside += L"-other-" + std::to_wstring(GetCurrentProcessId());
  ASSERT_TRUE(CreateDirectoryW(beside.c_str(), nullptr));
  EXPECT_EQ(CheckCacheFolder(beside, finalPath), TCacheFolderVerdict::NotTheCache);
  RemoveDirectoryW(beside.c_str());
  // And the player's folders the test named are among the user folders, spelled as named.
  const std::vector<std::wstring> user = UserFolders();
  for (const THostFolder* f : {&pictures_, &downloads_, &documents_, &oneDrive_}) {
    std::wstring named = f->Path();
    named.pop_back();
    CharUpperBuffW(&named[0], static_cast<DWORD>(named.size()));
    EXPECT_NE(std::find(user.begin(), user.end(), named), user.end()) << Narrow(named);
  }
  DeleteUrlCacheEntryW(url.c_str());
}

// ---- the dialog itself
// ---------------------------------------------------------------------------

// Messages posted to `hwnd` and still waiting, taken from the queue (paints are handled, since
// they stay in the queue until the window is painted).
std::vector<MSG> TakePosted(HWND hwnd) {
  std::vector<MSG> out;
  MSG msg;
  while (PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE | PM_NOYIELD)) {
    if (msg.message == WM_PAINT)
      DispatchMessageW(&msg);
    else
      out.push_back(msg);
  }
  return out;
}

TEST_F(FrmDeleteCacheTest, LaysOutItsControlsAndShowsCentredOverItsOwner) {
  TFFrmDeleteCache& d = *dialog_;
  EXPECT_EQ(GetWindow(d.Handle(), GW_OWNER), host_->Handle());
  EXPECT_EQ(d.Width(), 343);
  EXPECT_EQ(d.Height(), 126);
  EXPECT_FALSE(GetWindowLongW(d.Handle(), GWL_STYLE) & WS_CAPTION);
  ASSERT_TRUE(d.UIcontainer);
  EXPECT_EQ(d.UIcontainer->Name(), L"UIcontainer");
  EXPECT_EQ(d.UIcontainer->BackColor(), 0x00FFFFFFu);
  EXPECT_EQ(d.UIcontainer->AttachRect(), (TRect{0, 0, 343, 126}));
  // In z-order: background, close button, label, cancel button.
  ASSERT_EQ(d.UIcontainer->ElementCount(), 4u);
  EXPECT_EQ(d.UIcontainer->Element(0), d.img_frmback);
  EXPECT_EQ(d.UIcontainer->Element(1), d.btn_close);
  EXPECT_EQ(d.UIcontainer->Element(2), d.lab_text);
  EXPECT_EQ(d.UIcontainer->Element(3), d.btn_cancel);
  EXPECT_EQ(d.img_frmback->GetRect(), (TRect{0, 0, 343, 126}));
  EXPECT_EQ(d.img_frmback->DrawStyle(), EnumGrid);
  EXPECT_EQ(d.img_frmback->GridRect(), SkinDialogGridRect);
  EXPECT_EQ(d.btn_close->GetRect(), (TRect{315, 2, 335, 25}));
  EXPECT_EQ(d.btn_close->TipText(), L"点击取消/关闭");
  EXPECT_EQ(d.btn_cancel->GetRect(), (TRect{255, 93, 328, 116}));
  EXPECT_EQ(d.btn_cancel->Caption(), L"取消");
  EXPECT_EQ(d.lab_text->Caption(), L"正在清除缓存......");
  // Until it is first shown, no text is measured or drawn (no font is built).
  EXPECT_FALSE(d.lab_text->CaptionRendered());
  EXPECT_FALSE(d.btn_cancel->Params().CaptionFont);
  EXPECT_EQ(d.pb1.Max(), 100);

  // Shown: the bar under the measured line; centred over the owner, also after the owner moved.
  d.Show();
  EXPECT_TRUE(d.lab_text->CaptionRendered());
  EXPECT_TRUE(d.btn_cancel->Params().CaptionFont);
  EXPECT_EQ(d.lab_text->Left(), 15);
  EXPECT_EQ(d.lab_text->Top(), 40);
  EXPECT_GT(d.lab_text->Height(), 1);
  EXPECT_EQ(d.pb1.Left(), 15);
  EXPECT_EQ(d.pb1.Top(), 40 + d.lab_text->Height() + 8);
  EXPECT_EQ(d.pb1.Width(), 313);
  EXPECT_EQ(d.pb1.Height(), 15);
  EXPECT_EQ(d.Left(), kHostX + (kHostW - 343) / 2);
  EXPECT_EQ(d.Top(), kHostY + (kHostH - 126) / 2);
  d.Hide();
  host_->SetPos(kHostX + 60, kHostY + 30);
  d.Show();
  EXPECT_EQ(d.Left(), kHostX + 60 + (kHostW - 343) / 2);
  EXPECT_EQ(d.Top(), kHostY + 30 + (kHostH - 126) / 2);
  host_->SetPos(kHostX, kHostY);

  // A press on the picture drags the dialog (with any button); a press on a button does not.
  TakePosted(d.Handle());
  for (UINT down : {WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
    SendMouse(d.Handle(), down, 100, 12);
    std::vector<MSG> posted = TakePosted(d.Handle());
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].message, static_cast<UINT>(WM_LBUTTONUP));
    EXPECT_EQ(posted[0].lParam, 0);
    EXPECT_EQ(posted[1].message, static_cast<UINT>(WM_SYSCOMMAND));
    EXPECT_EQ(posted[1].wParam, static_cast<WPARAM>(0xF012));
  }
  SendMouse(d.Handle(), WM_LBUTTONDOWN, 320, 10);   // the close button
  SendMouse(d.Handle(), WM_LBUTTONDOWN, 280, 100);  // the cancel button
  EXPECT_TRUE(TakePosted(d.Handle()).empty());
  d.Hide();
}

// The README's picture of the cleaner halfway through 400 files (not a test: disabled, run by
// tools/shots.sh with CLEANER_SHOT naming the picture's Windows path).
TEST_F(FrmDeleteCacheTest, DISABLED_Picture) {
  const char* shot = std::getenv("CLEANER_SHOT");
  ASSERT_NE(shot, nullptr) << "CLEANER_SHOT names the picture to save";
  THostFolder cache("cache-picture");
  for (int i = 0; i < 400; i++) cache.Add(L"f" + std::to_wstring(i) + L".js");
  cacheValue_.Set(REG_SZ, cache.Path());
  TProgressProbe probe(*dialog_);
  bool saved = false;
  probe.onPosition = [&](const TProgressProbe::TReading& r) {
    if (r.label != L"正在清除缓存...(181/400)") return;
    testsupport::PumpFor(300);
    saved = SaveWindowPng(dialog_->Handle(), Widen(shot));
  };
  RunCleaner();
  EXPECT_TRUE(saved);
}

}  // namespace
