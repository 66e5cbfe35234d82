// THttpClient: one HTTP GET over WinINet, with the body returned as bytes or as text.
//
// Model: a client object owns one WinINet session for its lifetime; a GET opens the address,
// follows redirects (WinINet does that for us), sends the User-Agent "Mozilla/5.0" and reads the
// whole body; Get decodes it by the charset the response declares in Content-Type. Every request
// is bounded (THttpLimits): its body in bytes and the whole request in time, so that neither a
// huge reply nor a server that trickles its answer can hold the calling thread. Failures are
// thrown:
//  - EHttpConnectError: the address could not be opened (not an http/https address, bad address,
//    refused or broken connection, name not resolved); code() is the WinINet / system error code;
//  - EHttpStatusError: the server answered with an HTTP error status (400 and above), with a
//    redirect that could not be followed (a 3xx left at the end), or without a status (0);
//    status() holds it;
//  - EHttpLimitError: the body is larger than allowed (EHttpTooLargeError), or the request took
//    longer than allowed;
//  - EHttpIncompleteError (a body handed to a sink only): the body ended before the length the
//    server declared, or the connection broke after part of it;
//  - EHttpCancelledError: the sink asked to stop.
// All derive from EHttpError (a std::runtime_error). Safe to use from any thread, one client per
// thread. Each request runs on a short-lived thread of its own with its own WinINet session, and
// the caller waits for it at most the request's time bound: WinINet bounds each receive but not
// the whole answer (a server can trickle its headers a byte at a time). At the bound the session
// is closed, which cancels the request where WinINet supports that, and the caller gets
// EHttpLimitError at once; a request that cannot be cancelled ends on its own thread later.
// Closing the session frees the handles opened on it, and WinINet gives their values out again:
// after a cancel the request's thread no longer uses its handles and lets go of them unclosed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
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

class EHttpLimitError : public EHttpError {
 public:
  using EHttpError::EHttpError;
};

class EHttpTooLargeError : public EHttpLimitError {
 public:
  using EHttpLimitError::EHttpLimitError;
};

class EHttpIncompleteError : public EHttpError {
 public:
  using EHttpError::EHttpError;
};

class EHttpCancelledError : public EHttpError {
 public:
  using EHttpError::EHttpError;
};

// Takes a body as it arrives, on the request's own thread: the next `size` bytes, and the length
// the server declared (0 when it declared none). Returning false stops the request. It is never
// called once the caller has stopped waiting (the time bound), so what it writes to may go then.
using THttpBodySink = std::function<bool(const char* data, size_t size, uint64_t declared)>;

// Bounds of one request.
struct THttpLimits {
  size_t MaxBodyBytes = 1 << 20;  // a longer body is an error
  DWORD TotalMs = 30000;          // connecting, sending, the headers and the whole body
};

class THttpClient {
 public:
  explicit THttpClient(const std::wstring& userAgent = L"Mozilla/5.0",
                       const THttpLimits& limits = THttpLimits());
  ~THttpClient();
  THttpClient(const THttpClient&) = delete;
  THttpClient& operator=(const THttpClient&) = delete;

  // GET of an http:// or https:// address; the body decoded to UTF-16. Throws EHttpError.
  std::wstring Get(const std::wstring& address);
  // The same GET with the body as it came. Throws EHttpError.
  std::string GetBytes(const std::wstring& address);
  // The same GET with the body handed to `sink` piece by piece instead of kept, within the same
  // bounds; a body shorter than its declared length is an error here. Throws EHttpError.
  void GetToSink(const std::wstring& address, const THttpBodySink& sink);

  // Status code and Content-Type of the last successful Get (after redirects).
  DWORD LastStatus() const { return lastStatus_; }
  const std::wstring& LastContentType() const { return lastContentType_; }

 private:
  std::string Fetch(const std::wstring& address, const THttpBodySink* sink);

  std::wstring userAgent_;
  THttpLimits limits_;
  DWORD lastStatus_ = 0;
  std::wstring lastContentType_;
};

// Test seam: the steps of a request's own thread, reported on that thread with the request's
// address (requests of earlier calls may still be ending). BeforeSend: just before the request is
// sent, where WinINet resolves the host name without a bound of its own; Ended: the thread is done
// with its handles and about to end. Null: nothing is called.
enum class THttpStep { BeforeSend, Ended };
using THttpStepHook = std::function<void(THttpStep, const std::wstring& address)>;
void SetHttpStepHookForTest(THttpStepHook hook);

// Decodes a body by the charset named in a Content-Type value ("text/html; charset=GBK"), with the
// system's code pages for legacy charsets (see DecodeHttpBody in core/HttpBodyText.h).
std::wstring DecodeHttpBody(const std::string& body, const std::wstring& contentType);
