// Threads, locks and condition variables on the system's own primitives (CreateThread, slim
// reader/writer locks and condition variables, Windows Vista and later).
//
// The standard library's std::thread, std::mutex and std::condition_variable go through the
// runtime's POSIX thread layer and bring its error-text tables with them: kilobytes of code for the
// few places that start a thread or wait for one. These do the same with nothing in between.
#pragma once

#include <windows.h>

#include <functional>

// A lock, not recursive. Constant-initialised: usable as a static at any time, never destroyed.
class TLock {
 public:
  constexpr TLock() = default;
  TLock(const TLock&) = delete;
  TLock& operator=(const TLock&) = delete;
  void Lock() { AcquireSRWLockExclusive(&lock_); }
  void Unlock() { ReleaseSRWLockExclusive(&lock_); }
  SRWLOCK* get() { return &lock_; }

 private:
  SRWLOCK lock_ = SRWLOCK_INIT;
};

// Holds a lock for its scope.
class TLockHold {
 public:
  explicit TLockHold(TLock& lock) : lock_(lock) { lock_.Lock(); }
  ~TLockHold() { lock_.Unlock(); }
  TLockHold(const TLockHold&) = delete;
  TLockHold& operator=(const TLockHold&) = delete;

 private:
  TLock& lock_;
};

// A condition to wait for under a TLock.
class TCondition {
 public:
  constexpr TCondition() = default;
  TCondition(const TCondition&) = delete;
  TCondition& operator=(const TCondition&) = delete;
  // Waits, with `lock` held on entry and on return, until woken or `ms` have passed (INFINITE:
  // no bound); it may also wake for nothing, so the caller checks its condition again. False
  // at the time-out.
  bool Wait(TLock& lock, DWORD ms) {
    return SleepConditionVariableSRW(&condition_, lock.get(), ms, 0) != FALSE;
  }
  void NotifyOne() { WakeConditionVariable(&condition_); }
  void NotifyAll() { WakeAllConditionVariable(&condition_); }

 private:
  CONDITION_VARIABLE condition_ = CONDITION_VARIABLE_INIT;
};

// Runs `run` on a new thread of its own that nobody waits for; false when no thread could be had
// (then `run` never runs). Nothing `run` throws leaves the thread.
bool StartThread(std::function<void()> run);
