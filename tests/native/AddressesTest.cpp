// The fixed addresses and the launch mode chosen from the command line.
#include <gtest/gtest.h>

#include "core/Addresses.h"
#include "core/LaunchMode.h"

namespace {

// Hosts come from PortalBase() and ClientServiceBase(), so this test pins only the paths and query
// strings and still holds when a base address changes.
TEST(Addresses, AreBuiltFromTheConstants) {
  const std::wstring p = PortalBase();
  const std::wstring c = ClientServiceBase();
  EXPECT_EQ(LoginPageUrl(L"abc"), p + L"/orvane/dlqn/login.php?srcid=abc");
  EXPECT_EQ(StartPageUrl(L""), p + L"/orvane/dlqn/index.php?srcid=");
  // The source id goes in as it is, without escaping.
  EXPECT_EQ(StartPageUrl(L"a b&c"), p + L"/orvane/dlqn/index.php?srcid=a b&c");
  EXPECT_EQ(PortalHomeUrl(), p + L"/?from=favdesk");
  EXPECT_EQ(GameHomeUrl(), p + L"/orvane/");
  EXPECT_EQ(PaymentUrl(), p + L"/pay.php?gamecode=orvane");
  EXPECT_EQ(ForumUrl(), p + L"/bbs.php?game=orvane");
  EXPECT_EQ(GameGuideUrl(), p + L"/orvane/ziliao/");
  EXPECT_EQ(ServiceChatUrl(), L"tencent://message/?uin=" + ServiceChatAccount() + L"&Site=" +
                                  ServiceChatSite() + L"&Menu=yes");
  EXPECT_EQ(VersionEndpointUrl(L"1.10"), c + L"/client/version.php?game=zr&version=1.10");
  EXPECT_EQ(StatisticsPageUrl(), c + L"/CNZZ/zr.html");
  // One decimal here, while FormatVersion00 gives "1.10" for the same version in the next test;
  // the two texts are not interchangeable.
  EXPECT_EQ(AppVersionText(), L"1.1");
  EXPECT_DOUBLE_EQ(AppVersion(), 1.1);
}

// The rows cover rounding as well as padding: 1.999 carries into the whole part and gives "2.00",
// and -0.001 rounds to zero and must lose its minus sign, while -0.5 keeps it.
TEST(Addresses, VersionFormatsWithTwoDecimalsAndADot) {
  const struct {
    double value;
    const wchar_t* text;
  } cases[] = {{1.1, L"1.10"}, {1.0, L"1.00"}, {0, L"0.00"}, {3.14159, L"3.14"},
               {12.5, L"12.50"}, {1.999, L"2.00"}, {-0.5, L"-0.50"}, {-0.001, L"0.00"}};
  // The streamed value identifies the failing row, since all rows share this one line.
  for (const auto& c : cases) EXPECT_EQ(FormatVersion00(c.value), c.text) << c.value;
  EXPECT_EQ(FormatVersion00(AppVersion()), L"1.10");
}

TEST(Addresses, SecondAccountStartIsTheLoginPageWithoutCookiesOnce) {
  EXPECT_EQ(SecondAccountStartUrl(LoginPageUrl(L"s1")), LoginPageUrl(L"s1") + L"&bCookie=No");
  // A source id that already carries the parameter (any letter case): nothing is appended twice.
  const std::wstring login = LoginPageUrl(L"x&BCookie=NO");
  // Source ids are not escaped, so this one puts a real "&BCookie=NO" into the address, and the
  // result must equal the input exactly.
  EXPECT_EQ(SecondAccountStartUrl(login), login);
}

struct ModeCase {
  const wchar_t* commandLine;
  TLaunchMode mode;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in ModeCase's namespace;
// without it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << testing::PrintToString(std::wstring(c.commandLine));
}

class LaunchModeTable : public testing::TestWithParam<ModeCase> {};

TEST_P(LaunchModeTable, ChoosesTheMode) {
  EXPECT_EQ(LaunchModeFromCommandLine(GetParam().commandLine), GetParam().mode)
      << testing::PrintToString(std::wstring(GetParam().commandLine));
}

// Parameter names match in any letter case but values do not: "type=AutoStart" selects AutoStart,
// "Type=autostart" falls back to Launcher. A trailing space counts as part of the value, the first
// of two Type items wins, and the closing `|` may be missing, but without any `|` there are no
// parameters. NewAccount with FromHandle=0 also ends in Launcher.
INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchModeTable,
    testing::Values(
        ModeCase{L"C:\\g\\launcher.exe", TLaunchMode::Launcher},
        ModeCase{L"\"C:\\g\\launcher.exe\" ", TLaunchMode::Launcher},
        ModeCase{L"C:\\g\\launcher.exe |type=AutoStart|", TLaunchMode::AutoStart},
        ModeCase{L"C:\\g\\launcher.exe |Type=autostart|", TLaunchMode::Launcher},
        ModeCase{L"C:\\g\\launcher.exe |Type=ShowDeskIcon|", TLaunchMode::DeskIcon},
        ModeCase{L"C:\\g\\launcher.exe Type=ShowDeskIcon", TLaunchMode::Launcher},
        ModeCase{L"C:\\g\\launcher.exe |Type=CreateDeskIcon|", TLaunchMode::DeskIconWithTip},
        ModeCase{L"C:\\g\\launcher.exe |Type=OpenKelmo|", TLaunchMode::OpenKelmo},
        ModeCase{L"C:\\g\\launcher.exe |Type=NewAccount|FromHandle=0", TLaunchMode::Launcher},
        ModeCase{L"C:\\g\\launcher.exe |Type=OpenKelmo|Type=ShowDeskIcon|", TLaunchMode::OpenKelmo},
        ModeCase{L"C:\\g\\launcher.exe |Type=ShowDeskIcon |", TLaunchMode::Launcher},
        ModeCase{L"C:\\g\\launcher.exe|Type=OpenKelmo", TLaunchMode::OpenKelmo},
        // Quote characters inside the program path do not swallow the parameters.
        ModeCase{L"\"C:\\Users\\O'Brien\\launcher.exe\" |Type=ShowDeskIcon|", TLaunchMode::DeskIcon},
        ModeCase{L"C:\\O'Brien\\launcher.exe |Type=CreateDeskIcon|", TLaunchMode::DeskIconWithTip},
        ModeCase{L"C:\\O'Brien\\launcher.exe Type=CreateDeskIcon", TLaunchMode::Launcher},
        // ...while quotes in the parameters still group as usual.
        ModeCase{L"launcher.exe |'Type=OpenKelmo|'|", TLaunchMode::Launcher}));

}  // namespace
