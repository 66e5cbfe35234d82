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

}  // namespace
