// Config.ini reading, the start addresses and the second-account override, with real files and
// the system's INI reader.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/Addresses.h"
#include "core/Config.h"

using namespace testsupport;

namespace {

std::wstring SourceIdOf(const std::string& iniBytes) {
  TTempDir dir;
  EXPECT_TRUE(WriteFileBytes(dir.Path() + L"Config.ini", iniBytes));
  return ReadSourceId(dir.Path());
}

TEST(Config, SourceIdFromConfigIni) {
  struct Case {
    std::string ini;
    std::wstring expected;
  } cases[] = {
      {"[AppSet]\r\nSrcID=union123\r\n", L"union123"},
      {"[AppSet]\r\nSrcID=union123(1).exe\r\n", L"union123"},   // a bracketed copy number
      {"[AppSet]\r\nSrcID=site_77.ini\r\n", L"site_77"},          // a file-like text
      {"[AppSet]\r\nSrcID=C:\\dl\\agent9(2).exe\r\n", L"agent9"},
      {"[AppSet]\r\nSrcID=\r\n", L""},                             // empty: no default
      {"[AppSet]\r\nOther=1\r\n", L"tessel-unknow"},               // key missing
      {"[Other]\r\nSrcID=x\r\n", L"tessel-unknow"},                // section missing
      {"", L"tessel-unknow"},                                       // empty file
      {"[appset]\r\nsrcid=lower\r\n", L"lower"},                    // INI names ignore case
  };
  for (const Case& c : cases) EXPECT_EQ(SourceIdOf(c.ini), c.expected) << c.ini;
}

TEST(Config, HostileConfigIniDoesNotHurt) {
  // 3000 characters arrive as the 2047 the buffer holds.
  EXPECT_EQ(SourceIdOf("[AppSet]\r\nSrcID=" + std::string(3000, 'a') + "\r\n"),
            std::wstring(2047, L'a'));
  // A very long line before the entry, binary noise, a NUL byte, no line ends.
  std::string noise;
  for (int i = 0; i < 70000; i++) noise.push_back(static_cast<char>((i * 7919) & 0xFF));
  SourceIdOf(noise);
  SourceIdOf(std::string(100000, 'x') + "\n[AppSet]\nSrcID=after\n");
  const char withNul[] = "[AppSet]\0SrcID=nul\r\n";
  SourceIdOf(std::string(withNul, sizeof(withNul) - 1));
  SourceIdOf("[AppSet");
  SUCCEED();
}

TEST(Config, NoConfigIniMeansAnEmptySourceId) {
  TTempDir dir;
  EXPECT_EQ(ReadSourceId(dir.Path()), L"");
  // A folder named Config.ini is not the file.
  CreateDirectoryW((dir.Path() + L"Config.ini").c_str(), nullptr);
  EXPECT_EQ(ReadSourceId(dir.Path()), L"");
  RemoveDirectoryW((dir.Path() + L"Config.ini").c_str());
}

TEST(Config, LoadConfigSetsTheProcessWideValues) {
  TTempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.Path() + L"Config.ini", "[AppSet]\r\nSrcID=u42(3).exe\r\n"));
  IsFullScreen = true;
  FromHandle = 77;
  LoadConfigFrom(dir.Path());
  EXPECT_EQ(SourceId, L"u42");
  EXPECT_EQ(StartUrl, PortalBase() + L"/orvane/dlqn/index.php?srcid=u42");
  EXPECT_EQ(LoginUrl, PortalBase() + L"/orvane/dlqn/login.php?srcid=u42");
  EXPECT_FALSE(IsFullScreen);
  EXPECT_EQ(FromHandle, -1);
  EXPECT_EQ(FrameBarInsets, (TRect{1, 1, 1, 100}));
  EXPECT_EQ(OsVersion.dwOSVersionInfoSize, 276u);
  EXPECT_GE(OsVersion.dwMajorVersion, 5u);

  // Without the file the addresses end in "srcid=".
  TTempDir empty;
  LoadConfigFrom(empty.Path());
  EXPECT_EQ(SourceId, L"");
  EXPECT_EQ(StartUrl, PortalBase() + L"/orvane/dlqn/index.php?srcid=");
}

TEST(Config, SecondAccountOverride) {
  TTempDir dir;
  ASSERT_TRUE(WriteFileBytes(dir.Path() + L"Config.ini", "[AppSet]\r\nSrcID=s1\r\n"));
  struct Case {
    const wchar_t* commandLine;
    int32_t fromHandle;
  } cases[] = {
      {L"program |Type=NewAccount|FromHandle=132456|", 132456},
      {L"program |Type=NewAccount|FromHandle=0", 0},
      {L"program |Type=NewAccount|", 0},            // missing
      {L"program |Type=NewAccount|FromHandle=12ab|", 0},  // not a number
      {L"program |type=NewAccount|fromhandle=-5|", -5},
  };
  for (const Case& c : cases) {
    LoadConfigFrom(dir.Path());
    ApplySecondAccountOverride(c.commandLine);
    EXPECT_EQ(FromHandle, c.fromHandle) << Narrow(c.commandLine);
    EXPECT_EQ(StartUrl, PortalBase() + L"/orvane/dlqn/login.php?srcid=s1&bCookie=No");
  }
  EXPECT_EQ(FromHandleWindow(), reinterpret_cast<HWND>(static_cast<intptr_t>(-5)));
  FromHandle = 0;
  EXPECT_EQ(FromHandleWindow(), nullptr);
  FromHandle = -1;
  EXPECT_EQ(FromHandleWindow(), nullptr);

  // A login address that already carries the parameter (any letter case) gets it once.
  ASSERT_TRUE(WriteFileBytes(dir.Path() + L"Config.ini", "[AppSet]\r\nSrcID=s1&BCOOKIE=NO\r\n"));
  LoadConfigFrom(dir.Path());
  ApplySecondAccountOverride(L"program |Type=NewAccount|FromHandle=0");
  EXPECT_EQ(StartUrl, LoginUrl);
}

TEST(Config, LauncherCommandLineKeepsTheParameters) {
  // This test program's own command line: the program path is replaced, the rest stays.
  const std::wstring params = LauncherCommandLine();
  EXPECT_EQ(params.compare(0, 7, L"program"), 0);
}

}  // namespace
