#include <gtest/gtest.h>

#include "BuildConfig.h"

#include <string>

// The build-time constants arrive as wide strings of the expected form.
TEST(BuildConfig, ConstantsHaveTheirForm) {
  std::wstring portal = LAUNCHER_PORTAL_BASE;
  std::wstring service = LAUNCHER_CLIENT_SERVICE_BASE;
  EXPECT_EQ(portal.rfind(L"http://", 0), 0u);
  EXPECT_NE(portal.back(), L'/');
  EXPECT_EQ(service.rfind(L"http://", 0), 0u);
  EXPECT_NE(service.back(), L'/');
}
