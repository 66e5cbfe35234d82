/*
 * The constructor sets port_ only after bind, listen and getsockname have all succeeded, so a
 * nonzero port is what makes Listening() true and Base() usable.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include "SilentServer.h"

namespace testsupport {

TSilentServer::TSilentServer() : socket_(INVALID_SOCKET) {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) return;
  socket_ = s;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  int length = sizeof(address);
  // Binding to port 0 lets the system choose, so getsockname must come after bind to read the real
  // port back into address.
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(s, 64) != 0 ||
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return;
  // The port arrives in network byte order: bytes 1F 90 become 8080.
  port_ = ntohs(address.sin_port);
}

TSilentServer::~TSilentServer() {
  if (socket_ != INVALID_SOCKET) closesocket(static_cast<SOCKET>(socket_));
  WSACleanup();
}

std::wstring TSilentServer::Base() const {
  return L"http://127.0.0.1:" + std::to_wstring(port_);
}

}  // namespace testsupport
