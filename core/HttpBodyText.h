// Decoding an HTTP reply body to text by the charset its Content-Type declares. Pure: the
// conversion of legacy code pages (GBK and the like) is handed in by the caller, which has the
// system's tables; everything else (finding the charset, UTF-8, UTF-16, Latin-1, byte-order marks,
// the fallbacks) is done here.
//
// Text is UTF-16 code units in std::wstring on every platform (characters above U+FFFF become
// surrogate pairs, also where wchar_t is wider).
#pragma once

#include <string>

// The charset parameter of a Content-Type value ("text/html; charset=GBK" -> "gbk"), lower-cased
// (ASCII), without quotes; empty when absent.
std::wstring HttpCharsetOf(const std::wstring& contentType);

// Windows code page of a charset name (lower-cased), 0 when unknown.
unsigned CodePageOfCharset(const std::wstring& charset);

// Code page numbers this module decodes by itself.
constexpr unsigned kCodePageUtf8 = 65001;
constexpr unsigned kCodePageLatin1 = 28591;
constexpr unsigned kCodePageGbk = 936;
constexpr unsigned kCodePageGb18030 = 54936;

// UTF-8 to UTF-16. Strict: false (and `out` empty) for anything that is not well-formed UTF-8
// (overlong forms, surrogates, values above U+10FFFF, cut sequences). Lenient: every ill-formed
// sequence becomes U+FFFD.
bool DecodeUtf8Strict(const std::string& bytes, std::wstring& out);
std::wstring DecodeUtf8Lenient(const std::string& bytes);
std::wstring DecodeLatin1(const std::string& bytes);
// Pairs of bytes in the given order; an odd last byte is dropped; a leading U+FEFF is dropped.
std::wstring DecodeUtf16(const std::string& bytes, bool bigEndian);

// Converts bytes of a legacy code page (936, 54936, 950, 1252...) to UTF-16; empty when the code
// page is not available or the bytes are not valid in it.
using TCodePageDecoder = std::wstring (*)(unsigned codePage, const std::string& bytes);

// The body as text:
//  - declared UTF-16 (LE/BE), UTF-8 (lenient, BOM dropped) and Latin-1 are decoded here;
//  - another known charset goes to `legacy`; GB18030 falls back to GBK when the system lacks it;
//  - undeclared, unknown, or a legacy conversion that gave nothing: strict UTF-8 when the bytes
//    are UTF-8 (BOM dropped), else Latin-1.
// `legacy` may be null (then every legacy charset takes the fallback).
std::wstring DecodeHttpBody(const std::string& body, const std::wstring& contentType,
                            TCodePageDecoder legacy);
