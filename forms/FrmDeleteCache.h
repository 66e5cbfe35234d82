// The cache cleaner dialog: deletes the browser cache while showing its progress.
//
// Two ways of cleaning: with the cache folder known (GetInternetCacheDir), every file below it
// except *.txt, *.dat and *.ini is deleted (the file pass); otherwise every entry of the system's
// URL cache that is neither a cookie nor a history entry is deleted (the cache-entry pass). The
// run happens on the user-interface thread inside CleanCache and handles waiting messages as it
// goes, so the dialog repaints, can be dragged, and both of its buttons cancel at any point.
//
// The file pass runs only in the browser's own cache and never leaves it: the folder is judged by
// where it really lies (not a link itself, not a protected folder or one above it, named as the
// system names the cache or where WinINet keeps it, none of the player's folders nor in one:
// platform/CacheFolderCheck.h); any other folder gets the cache-entry pass. The search
// does not descend into reparse points (junctions, symbolic links), and a file is deleted only
// through a handle of the file itself whose resolved path lies in the folder (never what a link
// points to). Both passes report the number of files (entries) actually deleted, 0 included;
// "nothing to clean" only when nothing was found.
//
// Layout: the shared progress dialog (forms/ProgressDialog.h), its close button's tip
// "点击取消/关闭". The dialog belongs to the game window and is centred over it whenever it is
// shown, also while the game window is hidden.
#pragma once

#include <string>
#include <vector>

#include "forms/ProgressDialog.h"

class TFFrmDeleteCache : public TProgressDialog {
 public:
  // owner: the window the dialog belongs to and is centred over (not owned); null: the game
  // window (FFrmBrowser) as it is when the dialog is created.
  explicit TFFrmDeleteCache(HWND owner = nullptr);
  ~TFFrmDeleteCache() override;

  // Finds and deletes the browser cache's files (or entries) while showing progress; returns when
  // done or cancelled, having closed (hidden) the dialog. The caller shows the dialog first.
  // Called again while a run is going on (from a message handled by that run), it starts no
  // second run: the run going on carries on, even when it had just been cancelled.
  void CleanCache();
  bool Running() const { return running_; }

 protected:
  void CreateParams(TCreateParams& params) override;
  // Either button: the run stops and the dialog closes.
  void Cancel() override;

 private:
  void FilePass(const std::wstring& folder);
  void CacheEntryPass();
  // Adds every file below `folder` to files_ (full paths), not entering reparse points.
  void CollectFiles(std::wstring folder, const std::wstring& mask);
  // A run stops when it was cancelled or the program is ending.
  bool Stopped() const;
  void SetLabel(const std::wstring& caption);
  // The final report: how many were deleted (0 when none of those found could be).
  void ReportDeleted(size_t deleted, const std::wstring& doneText, const std::wstring& caption,
                     UINT icon);

  HWND owner_;  // not owned
  bool cancelled_ = false;
  bool running_ = false;
  unsigned searchCount_ = 0;         // entries seen by the running search, "." and ".." included
  std::vector<std::wstring> files_;  // the things to delete: paths, or URLs of cache entries
};

extern TFFrmDeleteCache* FFrmDeleteCache;  // not owned: the application owns every form
