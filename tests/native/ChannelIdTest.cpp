// Which channel ids a setup may be built for (core/ChannelId).
#include "core/ChannelId.h"

#include <gtest/gtest.h>

#include "core/Params.h"

namespace {

struct ChannelCase {
  std::wstring id;
  bool accepted;
};

class ChannelIdTable : public testing::TestWithParam<ChannelCase> {};

TEST_P(ChannelIdTable, AcceptsOnlyIdsTheLauncherReadsBackWhole) {
  const ChannelCase& c = GetParam();
  const std::string problem = ChannelIdProblem(c.id);
  EXPECT_EQ(problem.empty(), c.accepted) << problem;
  // Whatever is accepted comes back unchanged from the launcher's own cleaning.
  if (problem.empty()) EXPECT_EQ(CleanSourceId(c.id), c.id);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelIdTable,
    testing::Values(ChannelCase{L"tessel-unknow", true}, ChannelCase{L"baidu_01", true},
                    ChannelCase{L"A~z-9", true}, ChannelCase{std::wstring(2047, L'x'), true},
                    // Cut by CleanSourceId.
                    ChannelCase{L"union123(2)", false}, ChannelCase{L"site.ini", false},
                    ChannelCase{L"C:union", false}, ChannelCase{L"a\\b", false},
                    ChannelCase{L"a)b", false},
                    // Would change the address or the file it is written to.
                    ChannelCase{L"", false}, ChannelCase{std::wstring(2048, L'x'), false},
                    ChannelCase{L"a&b=c", false}, ChannelCase{L"a#b", false},
                    ChannelCase{L"a b", false}, ChannelCase{L" a", false},
                    ChannelCase{L"a\r\nb", false}, ChannelCase{L"a$b", false},
                    ChannelCase{L"a\"b", false}, ChannelCase{L"a%20", false},
                    ChannelCase{L"\u63a8\u5e7f", false}));

TEST(ChannelIdProblem, SaysWhatTheLauncherWouldRead) {
  EXPECT_NE(ChannelIdProblem(L"union123(2)").find("as \"union123\""), std::string::npos);
}

}  // namespace
