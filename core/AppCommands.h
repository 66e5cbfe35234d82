// The login page's "app://" commands, as pure text work: which command an address asks for and
// the account caption that comes with "loadgame". Pure: no Windows headers (native tests, fuzz).
//
//   app://minimize            app://exitgame/
//   app://loadgame:%E7%8E%A9%E5%AE%B6|http://game.example/play
//
// The command word is item 1 of the address (GetAppCommandPart), the game address item 2.
#pragma once

#include <string>

enum class TAppCommand {
  None,      // not an app command at all: the navigation goes on
  Unknown,   // an "app://" address that asks for nothing known: cancelled, nothing happens
  Minimize,  // "minimize" or "minimize/", exact letter case
  ExitGame,  // "exitgame" or "exitgame/", exact letter case
  LoadGame,  // any item 1 containing "loadgame" in any letter case
};

// True when the address begins with "app://" in any letter case. Every such navigation is
// cancelled, even one without a command word, so no outside handler of the scheme is started.
bool IsAppAddress(const std::wstring& address);

// The command an address asks for.
TAppCommand AppCommandOf(const std::wstring& address);

// The still encoded account caption of a "loadgame" address: the text after the first `:` of
// item 1; empty when item 1 has no `:`.
std::wstring AccountCaptionPart(const std::wstring& address);

// Decodes the account caption of a "loadgame" command (the text after the first `:` of item 1):
// `+` is a space, "%%" is `%`, `%` and two hexadecimal digits is that byte, and the bytes are read
// as UTF-8 (DecodeUtf8Lenient: UTF-16 units, an invalid sequence gives U+FFFD). ASCII characters stand for their byte; any other
// character stands for itself (its UTF-8 bytes), so a caption the page did not escape keeps its
// characters. False, with caption untouched, on a malformed escape: a `%` at the end or not
// followed by two hexadecimal digits.
bool DecodeAccountCaption(const std::wstring& encoded, std::wstring& caption);

// UTF-16 text (or code points) to UTF-8 bytes; a lone surrogate gives U+FFFD.
std::string EncodeUtf8(const std::wstring& text);
