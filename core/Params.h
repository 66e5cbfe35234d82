// Text and address helpers shared by the whole launcher. Pure: no Windows headers, so they are
// also built natively, unit-tested and fuzzed.
//
// The `|`-separated key and value text is the one format of the command line, of the message
// that hands a new account's game to a running game window, and of the version endpoint's reply:
//   |Type=NewAccount|FromHandle=0|
// SplitParamItems cuts such a text into items; GetParamValue reads a key from it. Text is UTF-16
// (wchar_t); lower-casing and case-free comparison concern the ASCII letters A-Z only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Cuts a text into items. Separators are `|`, carriage return and line feed. Spaces, CR and LF at
// the start of an item are skipped; trailing spaces stay. A stretch in single or double quotes is
// never split (it runs to the same quote character or to the end of the text) and keeps its
// quotes. Empty items are dropped.
std::vector<std::wstring> SplitParamItems(const std::wstring& text);

// The value of the first item whose part before its first `=` equals key (ASCII case ignored):
// everything after that `=`, further `=` included. Empty when no item matches.
std::wstring GetParamValue(const std::wstring& text, const std::wstring& key);

// Item number `index` (from 1) of an "app://" address (scheme in any letter case), the text after
// the scheme cut like a parameter text. With afterColon, the part after the item's first `:`
// (when it has one). Empty for another scheme or an index out of range.
std::wstring GetAppCommandPart(const std::wstring& address, int index, bool afterColon);

// The address with `parameter` ("name=value") appended after `?` (or `&` when the address has a
// query already); unchanged when the parameter text already occurs in it (ASCII case ignored).
std::wstring AddUrlParam(const std::wstring& address, const std::wstring& parameter);

// Scheme and host of an address ("http://host:port"), or the host alone. Backslashes count as
// slashes; a "//" is the end of a scheme only when it starts within the first seven characters.
// A port or a user part stays in the host.
std::wstring GetUrlHost(const std::wstring& address, bool withScheme);

// The source id from a configured text that may be a file name or a path: the part after the last
// `\` or `:`, cut before the first `(`, then before the first `)`, then before the first `.`.
std::wstring CleanSourceId(const std::wstring& text);

// True when the address starts with "http://" or "https://" (ASCII case ignored) and names a
// host: the only addresses the launcher fetches on behalf of a page or a server reply.
bool IsHttpAddress(const std::wstring& address);

// True when every character of the address may stand in a URL as it is: RFC 3986's letters,
// digits, `-._~`, its delimiters `:/?#[]@!$&'()*+,;=` and `%` with two hex digits; beyond ASCII
// what RFC 3987 lets an internationalised address hold (so a Chinese file name passes). Never a
// space, a control character, `"`, `<`, `>`, `\`, `^`, `` ` ``, `{`, `|`, `}`, a lone surrogate, a
// non-character or a bidirectional formatting mark. An address from outside with any of them is
// refused before it reaches the shell, where a quote or a space could end the quoted argument
// the address is handed on in and add arguments of its own. True for an empty text.
bool HasOnlyUrlCharacters(const std::wstring& address);

// ASCII-only lower-casing (A-Z); every other character is kept.
std::wstring AsciiLower(const std::wstring& text);

// A decimal integer (optional sign, digits only, within the 32-bit signed range); `fallback` for
// anything else, including an empty text, spaces or an overflow.
int32_t ParseDecimalInt(const std::wstring& text, int32_t fallback);
