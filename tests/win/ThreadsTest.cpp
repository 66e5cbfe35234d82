// Threads, locks and conditions on the system's primitives: work runs on a thread of its own,
// nothing it throws leaves that thread, a wait ends when woken or at its bound, and a lock keeps
// two threads out of each other's way.
#include <gtest/gtest.h>

#include "platform/Threads.h"

#include <atomic>
#include <memory>
#include <stdexcept>

namespace {

// What a test and its threads share; held by each, since a thread may still let go of the lock
// after the test has seen its result.
struct TShared {
  TLock Lock;
  TCondition Changed;
  int Ended = 0;  // guarded by Lock
  DWORD WorkThread = 0;
  long long Counter = 0;
};

// Waits (with the lock held) until `ended` threads have ended or 5 s have passed.
bool WaitForEnded(TShared& shared, int ended) {
  const ULONGLONG end = GetTickCount64() + 5000;
  while (shared.Ended < ended) {
    const ULONGLONG now = GetTickCount64();
    if (now >= end) return false;
    shared.Changed.Wait(shared.Lock, static_cast<DWORD>(end - now));
  }
  return true;
}

}  // namespace

TEST(Threads, WorkRunsOnAThreadOfItsOwnAndWakesTheWaiter) {
  auto shared = std::make_shared<TShared>();
  ASSERT_TRUE(StartThread([shared] {
    TLockHold hold(shared->Lock);
    shared->WorkThread = GetCurrentThreadId();
    shared->Ended++;
    shared->Changed.NotifyAll();
  }));
  TLockHold hold(shared->Lock);
  ASSERT_TRUE(WaitForEnded(*shared, 1));
  EXPECT_NE(shared->WorkThread, 0u);
  EXPECT_NE(shared->WorkThread, GetCurrentThreadId());
}

TEST(Threads, WhatTheWorkThrowsEndsOnlyItsThread) {
  // Left to leave its thread, an exception would end the process (and this test program).
  auto reached = std::make_shared<std::atomic<int>>(0);
  ASSERT_TRUE(StartThread([reached] {
    ++*reached;
    throw std::runtime_error("thrown on the work's thread");
  }));
  ASSERT_TRUE(StartThread([reached] {
    ++*reached;
    throw 42;
  }));
  const ULONGLONG end = GetTickCount64() + 5000;
  while (*reached != 2 && GetTickCount64() < end) Sleep(5);
  Sleep(200);  // both threads have ended by now
  EXPECT_EQ(*reached, 2);
}

TEST(Threads, AWaitEndsAtItsBoundWithoutAWake) {
  TLock lock;
  TCondition never;
  TLockHold hold(lock);
  const ULONGLONG start = GetTickCount64();
  EXPECT_FALSE(never.Wait(lock, 200));
  EXPECT_GE(GetTickCount64() - start, 150u);
}

TEST(Threads, TheLockKeepsTwoThreadsOutOfEachOthersWay) {
  auto shared = std::make_shared<TShared>();
  constexpr int kRounds = 2000;
  // Both start counting together.
  std::shared_ptr<void> go(CreateEventW(nullptr, TRUE, FALSE, nullptr), CloseHandle);
  ASSERT_TRUE(go);
  for (int t = 0; t < 2; t++) {
    ASSERT_TRUE(StartThread([shared, go] {
      WaitForSingleObject(go.get(), 5000);
      for (int i = 0; i < kRounds; i++) {
        TLockHold hold(shared->Lock);
        // Read, give the processor away, write: without the lock counts are lost.
        const long long seen = shared->Counter;
        SwitchToThread();
        shared->Counter = seen + 1;
      }
      TLockHold hold(shared->Lock);
      shared->Ended++;
      shared->Changed.NotifyAll();
    }));
  }
  SetEvent(go.get());
  TLockHold hold(shared->Lock);
  ASSERT_TRUE(WaitForEnded(*shared, 2));
  EXPECT_EQ(shared->Counter, 2LL * kRounds);
}
