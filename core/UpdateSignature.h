// The signed update's texts and bytes: the publisher's public key as the build carries it, the
// signature the version reply carries, and the command line the downloaded setup is started with.
// Pure.
//
// The key is an ECDSA P-256 public key written as 128 hex digits, the 32-byte X then the 32-byte Y
// of the point. The signature is base64 (standard alphabet, with its `=` padding) of the raw
// 64-byte r then s over the SHA-256 of the downloaded file. Anything else is refused outright:
// the reply is outside input, and a signature that only nearly parses is no signature.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

using TP256Bytes = std::array<uint8_t, 64>;

// Strict base64: the standard alphabet, length a multiple of 4, `=` only as the last one or two
// characters, no spaces or line breaks, and the bits a padded group leaves unused all zero (so a
// text has only one reading). False for anything else.
bool DecodeBase64(const std::wstring& text, std::vector<uint8_t>& bytes);

// The reply's `sig`: exactly 64 bytes of strict base64.
bool ParseUpdateSignature(const std::wstring& text, TP256Bytes& signature);

// The build's key: exactly 128 hex digits (either letter case).
bool ParseUpdatePublicKey(const std::wstring& hex, TP256Bytes& key);

// The command line the verified setup is started with, as the setup expects it:
//   "<setup>" /S /UPDATE /WAITPID=<pid> /D=<folder>
// `/D=` comes last and unquoted, since the setup takes the rest of the line as the folder. The
// setup path is quoted; empty when a path holds a character that would change how the line reads
// (a quote, a control character) or the folder is not an absolute path.
std::wstring UpdateSetupCommandLine(const std::wstring& setupPath, unsigned long pid,
                                    const std::wstring& installFolder);
