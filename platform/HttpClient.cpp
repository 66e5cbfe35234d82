#include "platform/HttpClient.h"

#include <wininet.h>

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "core/HttpBodyText.h"
#include "core/Params.h"
#include "platform/SystemDlls.h"
#include "platform/Threads.h"

namespace {

// WinINet, bound: everything below runs after THttpClient::GetBytes has made sure it is.
const TWinInetApi& Net() { return *WinInet(); }

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

// Throws E with the text `before` + the address + `after`. Out of line and in one place: the
// request has a dozen ways to fail, and building each text where it is thrown repeated the same
// string code at every one of them.
template <class E>
[[noreturn, gnu::noinline]] void ThrowAbout(const char* before, const std::wstring& address,
                                            const char* after) {
  throw E(before + Narrow(address) + after);
}

// The same with the code EHttpConnectError or EHttpStatusError carry.
template <class E>
[[noreturn, gnu::noinline]] void ThrowAbout(const char* before, const std::wstring& address,
                                            const char* after, DWORD code) {
  throw E(before + Narrow(address) + after, code);
}

std::wstring QueryHeader(HINTERNET request, DWORD info) {
  DWORD size = 0;
  Net().HttpQueryInfoW(request, info, nullptr, &size, nullptr);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::wstring();
  std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
  if (!Net().HttpQueryInfoW(request, info, buffer.data(), &size, nullptr)) return std::wstring();
  return std::wstring(buffer.data());
}

// Legacy code pages through the system's tables. Lenient like the browser: a byte sequence the
// code page does not define becomes the system's default character.
std::wstring DecodeCodePage(unsigned codePage, const std::string& bytes) {
  if (bytes.empty() || bytes.size() > 0x7FFFFFFF) return std::wstring();
  const int size = static_cast<int>(bytes.size());
  const int n = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, &out[0], n);
  return out;
}

// Milliseconds left before `deadline` (GetTickCount64 time); throws once it has passed.
DWORD RemainingMs(ULONGLONG deadline, const std::wstring& address) {
  const ULONGLONG now = GetTickCount64();
  if (now >= deadline) ThrowAbout<EHttpLimitError>("HTTP: ", address, " took too long");
  return static_cast<DWORD>(deadline - now);
}

void SetTimeouts(HINTERNET h, DWORD ms) {
  for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                       INTERNET_OPTION_RECEIVE_TIMEOUT})
    Net().InternetSetOptionW(h, option, &ms, sizeof(ms));
  DWORD once = 1;  // a retried connect would wait its time-out again
  Net().InternetSetOptionW(h, INTERNET_OPTION_CONNECT_RETRIES, &once, sizeof(once));
}

// True when raw headers ("HTTP/1.1 200 OK\r\nName: value\r\n...") hold a header field after the
// status line.
bool HasHeaderFields(const std::wstring& rawHeaders) {
  const size_t lineEnd = rawHeaders.find(L"\r\n");
  if (lineEnd == std::wstring::npos) return false;
  return rawHeaders.find_first_not_of(L"\r\n", lineEnd) != std::wstring::npos;
}

// The address a request ended at, after redirects; empty when WinINet cannot tell.
std::wstring FinalUrl(HINTERNET request) {
  DWORD size = 0;
  Net().InternetQueryOptionW(request, INTERNET_OPTION_URL, nullptr, &size);
  if (size == 0) return std::wstring();
  std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
  if (!Net().InternetQueryOptionW(request, INTERNET_OPTION_URL, buffer.data(), &size))
    return std::wstring();
  return std::wstring(buffer.data());
}

}  // namespace

std::wstring DecodeHttpBody(const std::string& body, const std::wstring& contentType) {
  return DecodeHttpBody(body, contentType, DecodeCodePage);
}

THttpClient::THttpClient(const std::wstring& userAgent, const THttpLimits& limits)
    : userAgent_(userAgent), limits_(limits) {}

THttpClient::~THttpClient() = default;

std::wstring THttpClient::Get(const std::wstring& address) {
  const std::string body = GetBytes(address);
  return DecodeHttpBody(body, lastContentType_);
}

namespace {

TLock g_hookLock;
THttpStepHook g_stepHook;  // guarded by g_hookLock

void RunStepHook(THttpStep step, const std::wstring& address) {
  THttpStepHook hook;
  {
    TLockHold hold(g_hookLock);
    hook = g_stepHook;
  }
  if (hook) hook(step, address);
}

// One request's answer, and what the caller and the request's thread share.
struct TRequestRun {
  TLock Lock;
  TCondition Finished;
  bool Done = false;
  // The caller gave up and closed the session. That also freed every handle opened on it, and
  // WinINet hands freed handle values out again: from then on the request's thread must not touch
  // (nor close) its handles, which may by now belong to another thread.
  bool Cancelled = false;
  HINTERNET Session = nullptr;  // owned; closed by whichever side lets go of it first
  std::string Body;
  DWORD Status = 0;
  std::wstring ContentType;
  std::exception_ptr Error;

  // The caller's cancel at the time bound: closes the session (cancelling what runs on it where
  // WinINet can) and tells the request's thread to let go of its handles.
  void Cancel() {
    HINTERNET session;
    {
      TLockHold hold(Lock);
      Cancelled = true;
      session = Session;
      Session = nullptr;
    }
    if (session) Net().InternetCloseHandle(session);
  }
  // Throws once the caller has cancelled: called before each use of the request's handles.
  void ThrowIfCancelled(const std::wstring& address) {
    TLockHold hold(Lock);
    if (Cancelled) ThrowAbout<EHttpLimitError>("HTTP: ", address, " was cancelled");
  }
  ~TRequestRun() {
    if (Session) Net().InternetCloseHandle(Session);
  }
};

// A handle the request's thread opened on the session: closed when the thread is done with it,
// or only let go of when the caller cancelled (closing the session freed it already).
class TChildHandle {
 public:
  TChildHandle(TRequestRun& run, HINTERNET handle) : run_(run), handle_(handle) {}
  ~TChildHandle() {
    // Under the lock, so the caller cannot close the session (and free this) at the same time.
    TLockHold hold(run_.Lock);
    if (handle_ && !run_.Cancelled) Net().InternetCloseHandle(handle_);
  }
  TChildHandle(const TChildHandle&) = delete;
  TChildHandle& operator=(const TChildHandle&) = delete;
  HINTERNET get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  TRequestRun& run_;
  HINTERNET handle_;  // owned unless cancelled
};

// A WinINet call of the request failed: reported as the cancel or the time-out when one of them
// caused it, else as EHttpConnectError with the system's code (`what` failed); a read that broke
// off a body already handed to a sink (`brokeOff`) leaves a piece of a file, EHttpIncompleteError.
[[noreturn, gnu::noinline]] void ThrowFailure(TRequestRun& run, const std::wstring& address,
                                              ULONGLONG deadline, const char* what,
                                              bool brokeOff = false) {
  const DWORD code = GetLastError();
  run.ThrowIfCancelled(address);  // the failure came from the cancel
  RemainingMs(deadline, address);  // a time-out of the whole request is reported as such
  if (brokeOff) ThrowAbout<EHttpIncompleteError>("HTTP: the body of ", address, " broke off");
  throw EHttpConnectError("HTTP: " + std::string(what) + " " + Narrow(address) + " (error " +
                              std::to_string(code) + ")",
                          code);
}

// The GET itself, on `session`: reads status, Content-Type and the body within the limits. Each
// use of the request's handles is preceded by a check that the caller has not cancelled.
// With a sink the body goes there instead of into the result.
std::string FetchBytes(TRequestRun& run, HINTERNET session, const std::wstring& address,
                       const THttpLimits& limits, ULONGLONG deadline, DWORD& statusOut,
                       std::wstring& contentTypeOut, const THttpBodySink* sink) {
  auto live = [&] { run.ThrowIfCancelled(address); };

  // The request is opened step by step (rather than with InternetOpenUrl) so that its time-outs
  // are set on its own handle before anything is sent.
  URL_COMPONENTSW parts = {};
  parts.dwStructSize = sizeof(parts);
  parts.dwHostNameLength = 1;
  parts.dwUrlPathLength = 1;
  parts.dwExtraInfoLength = 1;
  if (!Net().InternetCrackUrlW(address.c_str(), static_cast<DWORD>(address.size()), 0, &parts) ||
      !parts.lpszHostName || parts.dwHostNameLength == 0)
    ThrowFailure(run, address, deadline, "cannot read the address");
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring object = parts.lpszUrlPath ? std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength)
                                          : std::wstring();
  if (parts.lpszExtraInfo) object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  object = object.substr(0, object.find(L'#'));  // a fragment is not sent
  if (object.empty()) object = L"/";
  const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;

  live();
  TChildHandle connection(run, Net().InternetConnectW(session, host.c_str(), parts.nPort, nullptr,
                                                      nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) ThrowFailure(run, address, deadline, "cannot open");
  const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                      INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_UI |
                      INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTP |
                      INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS | (secure ? INTERNET_FLAG_SECURE : 0);
  live();
  TChildHandle request(run, Net().HttpOpenRequestW(connection.get(), L"GET", object.c_str(),
                                                   nullptr, nullptr, nullptr, flags, 0));
  if (!request) ThrowFailure(run, address, deadline, "cannot open");
  HINTERNET h = request.get();
  // No single step (connecting, sending, waiting for the answer) may outlast the whole request.
  live();
  SetTimeouts(h, RemainingMs(deadline, address));
  RunStepHook(THttpStep::BeforeSend, address);
  live();
  if (!Net().HttpSendRequestW(h, nullptr, 0, nullptr, 0))
    ThrowFailure(run, address, deadline, "cannot open");  // redirects followed
  live();

  const std::wstring finalUrl = FinalUrl(h);
  if (!finalUrl.empty() && !IsHttpAddress(finalUrl))
    ThrowAbout<EHttpConnectError>("HTTP: redirected away from http to ", finalUrl, "",
                                  ERROR_INTERNET_UNRECOGNIZED_SCHEME);
  DWORD status = 0;
  DWORD size = sizeof(status);
  if (!Net().HttpQueryInfoW(h, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                            nullptr))
    status = 0;
  // WinINet reads an answer without a status line as "HTTP/1.0 200 OK" without any header field
  // (and drops its first line): no HTTP server answers like that, so it counts as no status.
  if (!HasHeaderFields(QueryHeader(h, HTTP_QUERY_RAW_HEADERS_CRLF))) status = 0;
  // No status is no document; a 3xx left over means a redirect WinINet did not follow (too many,
  // or no Location).
  if (status < 200 || status >= 300) {
    throw EHttpStatusError("HTTP/1.1 " + std::to_string(status) + " from " + Narrow(address),
                           status);
  }
  const std::wstring contentType = QueryHeader(h, HTTP_QUERY_CONTENT_TYPE);
  DWORD declaredLength = 0;
  size = sizeof(declaredLength);
  const bool declared = Net().HttpQueryInfoW(
      h, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &declaredLength, &size, nullptr);
  if (declared && declaredLength > limits.MaxBodyBytes)
    ThrowAbout<EHttpTooLargeError>("HTTP: the body of ", address, " is too large");

  std::string body;
  size_t received = 0;
  char chunk[16384];
  for (;;) {
    DWORD wait = RemainingMs(deadline, address);
    live();
    Net().InternetSetOptionW(h, INTERNET_OPTION_RECEIVE_TIMEOUT, &wait, sizeof(wait));
    // Wait for what has arrived, then read only that: a read of more would wait until the whole
    // buffer is filled, however slowly the server sends it.
    DWORD available = 0;
    if (!Net().InternetQueryDataAvailable(h, &available, 0, 0))
      ThrowFailure(run, address, deadline, "reading", sink && received > 0);
    if (available == 0) break;
    live();
    DWORD read = 0;
    if (!Net().InternetReadFile(h, chunk, available < sizeof(chunk) ? available : sizeof(chunk),
                                &read))
      ThrowFailure(run, address, deadline, "reading", sink && received > 0);
    if (read == 0) break;
    if (read > limits.MaxBodyBytes - received)
      ThrowAbout<EHttpTooLargeError>("HTTP: the body of ", address, " is too large");
    received += read;
    if (!sink) {
      body.append(chunk, read);
      continue;
    }
    // Under the lock: once the caller has given up (and closed the session under it), the sink
    // is never called again, so the caller may free what it writes to.
    TLockHold hold(run.Lock);
    if (run.Cancelled) ThrowAbout<EHttpLimitError>("HTTP: ", address, " was cancelled");
    if (!(*sink)(chunk, read, declared ? declaredLength : 0))
      ThrowAbout<EHttpCancelledError>("HTTP: ", address, " was stopped");
  }
  RemainingMs(deadline, address);  // the last byte came too late
  if (sink && declared && received != declaredLength)
    ThrowAbout<EHttpIncompleteError>("HTTP: the body of ", address, " ended early");
  statusOut = status;
  contentTypeOut = contentType;
  return body;
}

}  // namespace

void SetHttpStepHookForTest(THttpStepHook hook) {
  TLockHold hold(g_hookLock);
  g_stepHook = std::move(hook);
}

std::string THttpClient::GetBytes(const std::wstring& address) { return Fetch(address, nullptr); }

void THttpClient::GetToSink(const std::wstring& address, const THttpBodySink& sink) {
  Fetch(address, &sink);
}

std::string THttpClient::Fetch(const std::wstring& address, const THttpBodySink* callerSink) {
  lastStatus_ = 0;
  lastContentType_.clear();
  // WinINet would also open ftp:// or file:// addresses: only HTTP is ours to fetch.
  if (!IsHttpAddress(address))
    ThrowAbout<EHttpConnectError>("HTTP: not an http or https address: ", address, "",
                                  ERROR_INTERNET_UNRECOGNIZED_SCHEME);
  if (!WinInet()) throw EHttpConnectError("HTTP: WinINet is missing", ERROR_MOD_NOT_FOUND);
  auto run = std::make_shared<TRequestRun>();
  run->Session =
      Net().InternetOpenW(userAgent_.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!run->Session) throw EHttpConnectError("HTTP: no internet session", GetLastError());
  const ULONGLONG deadline = GetTickCount64() + limits_.TotalMs;
  const THttpLimits limits = limits_;
  // The request's thread may outlive this call (the time bound): it keeps a copy of the sink.
  auto sink = callerSink ? std::make_shared<THttpBodySink>(*callerSink) : nullptr;
  auto work = [run, address, limits, deadline, sink] {
    try {
      HINTERNET session;
      {
        TLockHold hold(run->Lock);
        session = run->Session;
      }
      if (!session) throw EHttpLimitError("HTTP: cancelled before it started");
      DWORD status = 0;
      std::wstring contentType;
      std::string body =
          FetchBytes(*run, session, address, limits, deadline, status, contentType, sink.get());
      TLockHold hold(run->Lock);
      run->Body = std::move(body);
      run->Status = status;
      run->ContentType = std::move(contentType);
    } catch (...) {
      TLockHold hold(run->Lock);
      run->Error = std::current_exception();  // handed to the caller; nothing leaves the thread
    }
    {
      TLockHold hold(run->Lock);
      run->Done = true;
      run->Finished.NotifyAll();
    }
    try {
      RunStepHook(THttpStep::Ended, address);
    } catch (...) {
    }
  };
  if (!StartThread(std::move(work)))
    throw EHttpConnectError("HTTP: no thread for the request", ERROR_NOT_ENOUGH_MEMORY);
  // The request reports its own time-outs; the margin only covers a step WinINet does not bound.
  const ULONGLONG waitEnd = GetTickCount64() + limits_.TotalMs + 250;
  bool done = false;
  {
    TLockHold hold(run->Lock);
    for (;;) {
      done = run->Done;
      const ULONGLONG now = GetTickCount64();
      if (done || now >= waitEnd) break;
      run->Finished.Wait(run->Lock, static_cast<DWORD>(waitEnd - now));
    }
  }
  if (!done) {
    run->Cancel();
    ThrowAbout<EHttpLimitError>("HTTP: ", address, " took too long");
  }
  // Done: the request's thread no longer touches the answer.
  if (run->Error) std::rethrow_exception(run->Error);
  lastStatus_ = run->Status;
  lastContentType_ = run->ContentType;
  return std::move(run->Body);
}
