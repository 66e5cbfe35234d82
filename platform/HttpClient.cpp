#include "platform/HttpClient.h"

#include <wininet.h>

#include <memory>
#include <vector>

#include "core/Params.h"

namespace {

// Closes a WinINet handle on every path.
struct InternetHandleCloser {
  void operator()(void* h) const {
    if (h) InternetCloseHandle(static_cast<HINTERNET>(h));
  }
};
using ScopedInternetHandle = std::unique_ptr<void, InternetHandleCloser>;

std::string Narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

std::wstring QueryHeader(HINTERNET request, DWORD info) {
  DWORD size = 0;
  HttpQueryInfoW(request, info, nullptr, &size, nullptr);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return std::wstring();
  std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
  if (!HttpQueryInfoW(request, info, buffer.data(), &size, nullptr)) return std::wstring();
  return std::wstring(buffer.data());
}

// The charset parameter of a Content-Type value, lower-cased, without quotes; empty when absent.
std::wstring CharsetOf(const std::wstring& contentType) {
  const std::wstring lower = AsciiLower(contentType);
  size_t at = lower.find(L"charset=");
  if (at == std::wstring::npos) return std::wstring();
  std::wstring value = lower.substr(at + 8);
  const size_t end = value.find_first_of(L";, \t");
  if (end != std::wstring::npos) value.resize(end);
  if (value.size() >= 2 && (value.front() == L'"' || value.front() == L'\'')) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// Code page of a charset name, 0 when unknown.
UINT CodePageOf(const std::wstring& charset) {
  struct Entry {
    const wchar_t* name;
    UINT codePage;
  };
  static const Entry kTable[] = {
      {L"utf-8", CP_UTF8},           {L"utf8", CP_UTF8},           {L"gbk", 936},
      {L"gb2312", 936},              {L"x-gbk", 936},              {L"cp936", 936},
      {L"gb18030", 54936},           {L"big5", 950},               {L"shift_jis", 932},
      {L"euc-kr", 949},              {L"euc-jp", 20932},           {L"iso-8859-1", 28591},
      {L"latin1", 28591},            {L"us-ascii", 20127},         {L"windows-1250", 1250},
      {L"windows-1251", 1251},       {L"windows-1252", 1252},      {L"koi8-r", 20866},
      {L"iso-8859-2", 28592},        {L"iso-8859-15", 28605},
  };
  for (const Entry& e : kTable)
    if (charset == e.name) return e.codePage;
  return 0;
}

std::wstring Decode(const char* data, int size, UINT codePage, DWORD flags) {
  if (size <= 0) return std::wstring();
  int n = MultiByteToWideChar(codePage, flags, data, size, nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, flags, data, size, &out[0], n);
  return out;
}

std::wstring DecodeLatin1(const std::string& body) {
  std::wstring out;
  out.reserve(body.size());
  for (unsigned char c : body) out.push_back(static_cast<wchar_t>(c));
  return out;
}

std::wstring DecodeUtf16(const std::string& body, bool bigEndian) {
  std::wstring out;
  for (size_t i = 0; i + 1 < body.size(); i += 2) {
    const unsigned char a = static_cast<unsigned char>(body[i]);
    const unsigned char b = static_cast<unsigned char>(body[i + 1]);
    out.push_back(static_cast<wchar_t>(bigEndian ? (a << 8 | b) : (b << 8 | a)));
  }
  if (!out.empty() && out[0] == 0xFEFF) out.erase(0, 1);
  return out;
}

}  // namespace

std::wstring DecodeHttpBody(const std::string& body, const std::wstring& contentType) {
  const std::wstring charset = CharsetOf(contentType);
  if (charset == L"utf-16" || charset == L"utf-16le") return DecodeUtf16(body, false);
  if (charset == L"utf-16be") return DecodeUtf16(body, true);
  if (body.empty()) return std::wstring();
  const int size = body.size() > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(body.size());
  if (const UINT codePage = CodePageOf(charset)) {
    if (codePage == 28591) return DecodeLatin1(body);
    std::wstring text = Decode(body.data(), size, codePage, 0);
    // GB18030 is a superset of GBK: systems without its code page still read GBK text.
    if (text.empty() && codePage == 54936) text = Decode(body.data(), size, 936, 0);
    if (codePage == CP_UTF8 && !text.empty() && text[0] == 0xFEFF) text.erase(0, 1);
    if (!text.empty() || body.empty()) return text;
  }
  // Undeclared or unknown: strict UTF-8 when the bytes are UTF-8, else Latin-1.
  std::wstring text = Decode(body.data(), size, CP_UTF8, MB_ERR_INVALID_CHARS);
  if (text.empty()) return DecodeLatin1(body);
  if (text[0] == 0xFEFF) text.erase(0, 1);
  return text;
}

THttpClient::THttpClient(const std::wstring& userAgent) {
  session_ = InternetOpenW(userAgent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
}

THttpClient::~THttpClient() {
  if (session_) InternetCloseHandle(static_cast<HINTERNET>(session_));
}

std::wstring THttpClient::Get(const std::wstring& address) {
  lastStatus_ = 0;
  lastContentType_.clear();
  if (!session_) throw EHttpConnectError("HTTP: no internet session", GetLastError());
  const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                      INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_UI |
                      INTERNET_FLAG_KEEP_CONNECTION | INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTP |
                      INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  ScopedInternetHandle request(
      InternetOpenUrlW(static_cast<HINTERNET>(session_), address.c_str(), nullptr, 0, flags, 0));
  if (!request) {
    const DWORD code = GetLastError();
    throw EHttpConnectError("HTTP: cannot open " + Narrow(address) + " (error " +
                                std::to_string(code) + ")",
                            code);
  }
  HINTERNET h = static_cast<HINTERNET>(request.get());
  DWORD status = 0;
  DWORD size = sizeof(status);
  if (!HttpQueryInfoW(h, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
    status = 0;
  // 3xx left over means a redirect WinINet did not follow (too many, or no Location): no document.
  if (status >= 300) {
    throw EHttpStatusError("HTTP/1.1 " + std::to_string(status) + " from " + Narrow(address),
                           status);
  }
  const std::wstring contentType = QueryHeader(h, HTTP_QUERY_CONTENT_TYPE);

  std::string body;
  char chunk[16384];
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(h, chunk, sizeof(chunk), &read)) {
      const DWORD code = GetLastError();
      throw EHttpConnectError("HTTP: reading " + Narrow(address) + " failed (error " +
                                  std::to_string(code) + ")",
                              code);
    }
    if (read == 0) break;
    body.append(chunk, read);
  }
  lastStatus_ = status;
  lastContentType_ = contentType;
  return DecodeHttpBody(body, contentType);
}
