// The end of a process while its background threads still fail requests: the program's own
// clean-up runs, then the process ends with the exit code it chose. The runtime's exit used to
// tear down the 32-bit exception tables under those threads, and a request failing at that moment
// ended the process in std::terminate (seen as a test passing and its process then aborting).
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "TestSupport.h"
#include "platform/HttpClient.h"

namespace {

std::wstring ThisExecutable() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

}  // namespace

// Run only as the child of the test below: threads that throw and catch a request's error without
// pause, as a failing icon download or update check does, and a test that ends at once.
TEST(ProcessEndChild, DISABLED_ThreadsFailingRequestsWhileTheProgramEnds) {
  static std::atomic<unsigned> thrown{0};
  for (int i = 0; i < 4; ++i) {
    std::thread([] {
      for (;;) {
        try {
          throw EHttpConnectError("HTTP: refused", 12029 /* ERROR_INTERNET_CANNOT_CONNECT */);
        } catch (const EHttpError&) {
          thrown++;
        }
      }
    }).detach();
  }
  while (thrown < 1000) Sleep(1);
}

TEST(ProcessEnd, ThreadsFailingRequestsAtTheEndLeaveTheExitCodeAsTheProgramChoseIt) {
  for (int run = 0; run < 5; ++run) {
    SCOPED_TRACE(run);
    testsupport::TChildProcess child;
    ASSERT_TRUE(child.Start(ThisExecutable(),
                            L"--gtest_also_run_disabled_tests "
                            L"--gtest_filter=ProcessEndChild.DISABLED_ThreadsFailingRequestsWhileTheProgramEnds"));
    ASSERT_TRUE(child.WaitExit(30000));
    EXPECT_EQ(child.ExitCode(), 0u) << "the process did not end with its test's result";
  }
}
