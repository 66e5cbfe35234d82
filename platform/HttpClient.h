// THttpClient: one HTTP GET over WinINet, with the body returned as text.
//
// Model: a client object owns one WinINet session for its lifetime; Get() opens the address,
// follows redirects (WinINet does that for us), sends the User-Agent "Mozilla/5.0", reads the whole
// body and decodes it by the charset the response declares in Content-Type. No time-out of our own
// is set: WinINet's defaults apply. Failures are thrown:
//  - EHttpConnectError: the address could not be opened (bad address, refused or broken
//    connection, name not resolved); code() is the WinINet / system error code;
//  - EHttpStatusError: the server answered with an HTTP error status (400 and above), or with a
//    redirect that could not be followed (a 3xx left at the end); status() holds it.
// Both derive from EHttpError (a std::runtime_error). Safe to use from any thread, one client per
// thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <stdexcept>
#include <string>

class EHttpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class EHttpConnectError : public EHttpError {
 public:
  EHttpConnectError(const std::string& what, DWORD code) : EHttpError(what), code_(code) {}
  DWORD code() const { return code_; }

 private:
  DWORD code_;
};

class EHttpStatusError : public EHttpError {
 public:
  EHttpStatusError(const std::string& what, DWORD status) : EHttpError(what), status_(status) {}
  DWORD status() const { return status_; }

 private:
  DWORD status_;
};

class THttpClient {
 public:
  explicit THttpClient(const std::wstring& userAgent = L"Mozilla/5.0");
  ~THttpClient();
  THttpClient(const THttpClient&) = delete;
  THttpClient& operator=(const THttpClient&) = delete;

  // GET of an http:// or https:// address; the body decoded to UTF-16. Throws EHttpError.
  std::wstring Get(const std::wstring& address);

  // Status code and Content-Type of the last successful Get (after redirects).
  DWORD LastStatus() const { return lastStatus_; }
  const std::wstring& LastContentType() const { return lastContentType_; }

 private:
  void* session_ = nullptr;  // HINTERNET, owned
  DWORD lastStatus_ = 0;
  std::wstring lastContentType_;
};

// Decodes a body by the charset named in a Content-Type value ("text/html; charset=GBK").
// Without a charset, or with one this function does not know, UTF-8 is tried first (a leading
// byte-order mark is dropped) and the ANSI Latin-1 reading (ISO-8859-1) is used when the bytes
// are not valid UTF-8.
std::wstring DecodeHttpBody(const std::string& body, const std::wstring& contentType);
