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

}  // namespace
