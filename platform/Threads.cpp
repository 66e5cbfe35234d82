#include "platform/Threads.h"

#include <memory>

namespace {

DWORD WINAPI RunThread(void* param) {
  std::unique_ptr<std::function<void()>> run(static_cast<std::function<void()>*>(param));
  try {
    (*run)();
  } catch (...) {
    // Nothing leaves a thread: the work just ends.
  }
  return 0;
}

}  // namespace

bool StartThread(std::function<void()> run) {
  auto job = std::make_unique<std::function<void()>>(std::move(run));
  HANDLE thread = CreateThread(nullptr, 0, RunThread, job.get(), 0, nullptr);
  if (!thread) return false;
  job.release();  // the thread's now
  CloseHandle(thread);
  return true;
}
