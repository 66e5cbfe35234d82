// A "dead" server for time-out tests: a loopback TCP port whose connections the system completes
// (they wait in the listen backlog) but which never reads or answers anything.
#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

class TSilentServer {
 public:
  TSilentServer();  // listens on 127.0.0.1, on a free port
  ~TSilentServer();
  TSilentServer(const TSilentServer&) = delete;
  TSilentServer& operator=(const TSilentServer&) = delete;

  bool Listening() const { return port_ != 0; }
  std::wstring Base() const;  // "http://127.0.0.1:PORT"

 private:
  uintptr_t socket_;  // SOCKET, owned
  int port_ = 0;
};

}  // namespace testsupport
