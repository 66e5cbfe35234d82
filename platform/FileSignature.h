// Checks a file against the publisher's ECDSA P-256 signature with the system's CNG (bcrypt.dll,
// bound at first use: Windows Vista and later have it).
//
// The file is read through the handle the caller holds, from its start, so what is checked is
// exactly what that handle sees: a caller that opened the file without sharing writes knows
// nobody changed it in between.
#pragma once

#include <windows.h>

#include "core/UpdateSignature.h"

enum class TSignatureVerdict {
  Valid,        // the signature holds for the file's bytes and the key
  Invalid,      // it does not (another file, another key, a damaged signature)
  Unavailable,  // no CNG, or it refused the key (not a point of the curve) or the algorithm
  Unreadable,   // the file could not be read
};

// key: X then Y; signature: r then s; over the SHA-256 of the whole file.
TSignatureVerdict VerifyFileSignature(HANDLE file, const TP256Bytes& key,
                                      const TP256Bytes& signature);
