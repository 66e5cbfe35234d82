// Which folders the cache cleaner may empty.
#include <gtest/gtest.h>

#include "core/CacheFolder.h"

namespace {

const std::vector<std::wstring> kGuarded = {L"C:\\USERS\\PLAYER", L"C:\\WINDOWS",
                                            L"C:\\PROGRAM FILES", L"\\\\SRV\\HOME\\PLAYER"};

TEST(CacheFolder, RefusesRootsRelativePathsAndSystemFoldersWithWhatIsAboveThem) {
  const struct {
    const wchar_t* folder;
    bool safe;
  } cases[] = {
      // Cache folders as systems give them, below the profile or elsewhere.
      {L"C:\\Users\\Player\\AppData\\Local\\Microsoft\\Windows\\Temporary Internet Files\\", true},
      {L"C:\\Users\\Player\\Local Settings\\Temporary Internet Files", true},
      {L"D:\\Cache\\", true},
      {L"d:/cache/", true},
      {L"\\\\srv\\share\\cache\\", true},
      {L"C:\\Windows\\Temp\\", true},  // below a guarded folder is fine
      // Roots.
      {L"C:\\", false},
      {L"c:/", false},
      {L"C:\\\\", false},
      {L"\\\\srv\\share\\", false},
      {L"\\\\srv\\share", false},
      // Not fully qualified: the current drive or folder would decide.
      {L"\\", false},
      {L"\\Cache\\", false},
      {L"C:", false},
      {L"C:Cache\\", false},
      {L".\\", false},
      {L"Cache\\", false},
      {L"", false},
      {L"%SystemDrive%\\", false},
      // Device paths and steps that climb.
      {L"\\\\?\\C:\\Cache\\", false},
      {L"\\\\.\\C:\\Cache\\", false},
      {L"\\\\\\srv\\share\\x\\", false},
      {L"C:\\Cache\\..\\", false},
      {L"C:\\Cache\\.\\", false},
      // Guarded folders, in any letter case, and what lies above them.
      {L"C:\\Users\\Player\\", false},
      {L"c:\\users\\player", false},
      {L"C:\\Users\\", false},
      {L"C:\\Windows\\", false},
      {L"C:\\Program Files\\", false},
      {L"\\\\srv\\home\\player\\", false},
      {L"\\\\SRV\\HOME\\", false},
      // Same beginning, other folder.
      {L"C:\\Users\\Player2\\", true},
      {L"C:\\Program Files (x86)\\", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsSafeCacheFolder(c.folder, kGuarded), c.safe)
        << testing::PrintToString(std::wstring(c.folder));
}

TEST(CacheFolder, FullyQualifiedPathsNameOnePlaceWhateverTheCurrentFolder) {
  EXPECT_TRUE(IsFullyQualifiedPath(L"C:\\"));
  EXPECT_TRUE(IsFullyQualifiedPath(L"C:\\Cache\\..\\Other"));
  EXPECT_TRUE(IsFullyQualifiedPath(L"\\\\srv\\share"));
  EXPECT_FALSE(IsFullyQualifiedPath(L"C:"));
  EXPECT_FALSE(IsFullyQualifiedPath(L"\\Cache"));
  EXPECT_FALSE(IsFullyQualifiedPath(L"\\\\srv"));
  EXPECT_FALSE(IsFullyQualifiedPath(L"\\\\?\\C:\\"));
  EXPECT_FALSE(IsFullyQualifiedPath(L"1:\\x"));
}

// The final path of an opened folder comes as "\\?\..."; it is judged in its ordinary form, and a
// volume path (a folder reached through a mount point without a drive letter) stays a device path
// that is never a cache folder.
TEST(CacheFolder, FinalPathsAreJudgedInTheirOrdinaryForm) {
  const struct {
    const wchar_t* final;
    const wchar_t* ordinary;
    bool safe;
  } cases[] = {
      {L"\\\\?\\C:\\Cache\\", L"C:\\Cache\\", true},
      {L"\\\\?\\c:\\users\\player", L"c:\\users\\player", false},
      {L"\\\\?\\C:\\", L"C:\\", false},
      {L"\\\\?\\UNC\\srv\\share\\cache", L"\\\\srv\\share\\cache", true},
      {L"\\\\?\\unc\\SRV\\HOME\\player", L"\\\\SRV\\HOME\\player", false},
      {L"\\\\?\\UNC\\srv\\share", L"\\\\srv\\share", false},
      {L"\\\\?\\Volume{0b1c2d3e-0000-0000-0000-100000000000}\\Cache\\",
       L"\\\\?\\Volume{0b1c2d3e-0000-0000-0000-100000000000}\\Cache\\", false},
      {L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume2\\Cache",
       L"\\\\?\\GLOBALROOT\\Device\\HarddiskVolume2\\Cache", false},
      {L"C:\\Cache", L"C:\\Cache", true},
  };
  for (const auto& c : cases) {
    const std::wstring ordinary = StripFinalPathPrefix(c.final);
    EXPECT_EQ(ordinary, c.ordinary) << testing::PrintToString(std::wstring(c.final));
    EXPECT_EQ(IsSafeCacheFolder(ordinary, kGuarded), c.safe)
        << testing::PrintToString(std::wstring(c.final));
  }
}

// A share back to this machine names a local folder: it is judged as that folder, and where a
// share other than a drive's leads cannot be told, so it is refused.
TEST(CacheFolder, SharesBackToThisMachineAreJudgedAsTheLocalFolder) {
  const struct {
    const wchar_t* path;
    const wchar_t* local;  // empty: refused
    bool safe;             // of the local form, against the guarded folders
  } cases[] = {
      {L"\\\\localhost\\C$\\Users\\Player", L"C:\\users\\player\\", false},
      {L"\\\\LOCALHOST\\c$\\users\\player\\", L"C:\\users\\player\\", false},
      {L"\\\\127.0.0.1\\C$\\Windows", L"C:\\windows\\", false},
      {L"\\\\127.1.2.3\\C$\\", L"C:\\", false},
      {L"\\\\[::1]\\C$\\Users", L"C:\\users\\", false},
      {L"\\\\::1\\C$\\Program Files", L"C:\\program files\\", false},
      {L"\\\\0--1.ipv6-literal.net\\C$\\Users", L"C:\\users\\", false},
      {L"\\\\PLAYERPC\\C$\\Users\\Player", L"C:\\users\\player\\", false},
      {L"\\\\playerpc\\D$\\Cache", L"D:\\cache\\", true},
      {L"\\\\localhost\\C$\\Cache", L"C:\\cache\\", true},
      {L"\\\\localhost\\Users\\Player", L"", false},
      {L"\\\\localhost\\ADMIN$\\x", L"", false},
      {L"\\\\localhost\\1$\\x", L"", false},
      // Other machines and local paths: as they are.
      {L"\\\\srv\\share\\cache", L"\\\\srv\\share\\cache", true},
      {L"\\\\localhost2\\C$\\Users", L"\\\\localhost2\\C$\\Users", true},
      {L"\\\\128.0.0.1\\C$\\Users", L"\\\\128.0.0.1\\C$\\Users", true},
      {L"C:\\Users\\Player", L"C:\\Users\\Player", false},
  };
  for (const auto& c : cases) {
    const std::wstring local = LocalFormOfPath(c.path, L"PlayerPC");
    EXPECT_EQ(local, c.local) << testing::PrintToString(std::wstring(c.path));
    EXPECT_EQ(IsSafeCacheFolder(local, kGuarded), c.safe)
        << testing::PrintToString(std::wstring(c.path));
  }
  // Without a computer name, only the loopback names are this machine.
  EXPECT_EQ(LocalFormOfPath(L"\\\\playerpc\\C$\\x", L""), L"\\\\playerpc\\C$\\x");
}

// Only the browser's own cache is emptied: its system names or where WinINet keeps its content,
// and never the player's folders, a folder in one or a folder holding one, whatever it is called.
TEST(CacheFolder, OnlyTheBrowsersCacheOutsideThePlayersFoldersIsEmptied) {
  const std::vector<std::wstring> reported = {L"D:\\Moved\\Browser Files\\",
                                              L"\\\\srv\\share\\webcache"};
  const std::vector<std::wstring> user = {
      L"C:\\USERS\\PLAYER\\PICTURES",  L"C:\\USERS\\PLAYER\\DOWNLOADS",
      L"C:\\USERS\\PLAYER\\DOCUMENTS", L"C:\\PROGRAMDATA",
      L"C:\\USERS\\PLAYER\\ONEDRIVE",  L"E:\\PHOTOS\\INETCACHE\\ALBUM",
      L"relative\\ignored"};
  const struct {
    const wchar_t* folder;
    bool cache;
  } cases[] = {
      // The folder as Windows names it, in any letter case and with either separator.
      {L"C:\\Users\\Player\\AppData\\Local\\Microsoft\\Windows\\INetCache\\", true},
      {L"C:\\Users\\Player\\AppData\\Local\\Microsoft\\Windows\\Temporary Internet Files", true},
      {L"c:/users/player/local settings/TEMPORARY INTERNET FILES/", true},
      {L"D:\\inetcache", true},
      {L"\\\\srv\\share\\Temporary Internet Files\\", true},
      // Where WinINet reports its content, under any name.
      {L"D:\\Moved\\Browser Files", true},
      {L"d:/moved/browser files/", true},
      {L"\\\\SRV\\SHARE\\WebCache\\", true},
      // Other names: not the cache, however harmless.
      {L"D:\\Moved\\", false},
      {L"D:\\Moved\\Browser Files\\Content.IE5\\", false},
      {L"C:\\Cache\\", false},
      {L"C:\\Windows\\Temp\\", false},
      {L"C:\\Users\\Player\\AppData\\Local\\Microsoft\\Windows\\INetCache\\Content.IE5\\", false},
      {L"C:\\Users\\Player\\INetCache2\\", false},
      {L"C:\\Users\\Player\\My INetCache\\", false},
      // The player's folders, folders in them and above them, even with the cache's name.
      {L"C:\\Users\\Player\\Pictures\\", false},
      {L"C:\\Users\\Player\\Pictures\\INetCache\\", false},
      {L"c:\\users\\player\\downloads\\Temporary Internet Files", false},
      {L"C:\\Users\\Player\\Documents\\Games\\INetCache", false},
      {L"C:\\ProgramData\\INetCache\\", false},
      {L"C:\\Users\\Player\\OneDrive\\Temporary Internet Files\\", false},
      {L"E:\\Photos\\INetCache\\", false},  // holds a player's folder
      // Roots, relative paths, device paths and climbing steps.
      {L"C:\\", false},
      {L"\\\\srv\\share\\", false},
      {L"INetCache\\", false},
      {L"\\INetCache\\", false},
      {L"C:INetCache", false},
      {L"\\\\?\\C:\\INetCache\\", false},
      {L"C:\\Users\\Player\\Pictures\\..\\INetCache\\", false},
      {L"C:\\x\\.\\INetCache\\", false},
      {L"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsBrowserCacheFolder(c.folder, reported, user), c.cache)
        << testing::PrintToString(std::wstring(c.folder));
  // The reported folder is a cache by WinINet's word only: without it, its name decides.
  EXPECT_FALSE(IsBrowserCacheFolder(L"D:\\Moved\\Browser Files", {}, user));
  EXPECT_TRUE(IsBrowserCacheFolder(L"C:\\Users\\Player\\Pictures\\INetCache", reported, {}));
  // A player's folder reported by WinINet is still the player's.
  EXPECT_FALSE(
      IsBrowserCacheFolder(L"C:\\Users\\Player\\Pictures", {L"C:\\Users\\Player\\Pictures"}, user));
}

}  // namespace
