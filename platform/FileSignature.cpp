/*
 * Checks an ECDSA P-256 signature over the SHA-256 of an open file, calling CNG through a function
 * table. The file is hashed first, then the raw key is wrapped in a blob and imported, and last
 * the digest is checked against the signature. Small owner classes release the CNG handles on
 * every return path; they keep a reference to the table, which must outlive them. A failed seek or
 * read gives Unreadable, a CNG failure before the final check gives Unavailable.
 */
#include "platform/FileSignature.h"

#include <cstring>
#include <vector>

#include "platform/SystemDlls.h"

namespace {

// NTSTATUS is signed: errors such as 0xC000A000 have the top bit set and so are negative.
bool Succeeded(NTSTATUS status) { return status >= 0; }

// A CNG algorithm provider, a key or a hash object, closed with its own function.
class TAlgorithm {
 public:
  TAlgorithm(const TBCryptApi& api, const wchar_t* name) : api_(api) {
    if (!Succeeded(api_.BCryptOpenAlgorithmProvider(&handle_, name, nullptr, 0))) handle_ = nullptr;
  }
  ~TAlgorithm() {
    if (handle_) api_.BCryptCloseAlgorithmProvider(handle_, 0);
  }
  TAlgorithm(const TAlgorithm&) = delete;
  TAlgorithm& operator=(const TAlgorithm&) = delete;
  BCRYPT_ALG_HANDLE get() const { return handle_; }

 private:
  const TBCryptApi& api_;
  BCRYPT_ALG_HANDLE handle_ = nullptr;
};

class TKey {
 public:
  explicit TKey(const TBCryptApi& api) : api_(api) {}
  ~TKey() {
    if (handle_) api_.BCryptDestroyKey(handle_);
  }
  TKey(const TKey&) = delete;
  TKey& operator=(const TKey&) = delete;
  // For one fill of an empty object: a second would overwrite the first handle without destroying
  // it.
  BCRYPT_KEY_HANDLE* out() { return &handle_; }
  BCRYPT_KEY_HANDLE get() const { return handle_; }

 private:
  const TBCryptApi& api_;
  BCRYPT_KEY_HANDLE handle_ = nullptr;
};

class THash {
 public:
  explicit THash(const TBCryptApi& api) : api_(api) {}
  ~THash() {
    if (handle_) api_.BCryptDestroyHash(handle_);
  }
  THash(const THash&) = delete;
  THash& operator=(const THash&) = delete;
  BCRYPT_HASH_HANDLE* out() { return &handle_; }
  BCRYPT_HASH_HANDLE get() const { return handle_; }

 private:
  const TBCryptApi& api_;
  BCRYPT_HASH_HANDLE handle_ = nullptr;
};

// SHA-256 of the whole file behind `file`, read from its start. False when it could not be had;
// `unreadable` then says whether the file (rather than CNG) failed.
bool HashFile(const TBCryptApi& api, HANDLE file, UCHAR (&digest)[32], bool& unreadable) {
  unreadable = false;
  TAlgorithm sha(api, BCRYPT_SHA256_ALGORITHM);
  if (!sha.get()) return false;
  // Windows 7 wants the hash object's memory from the caller.
  DWORD objectLength = 0, got = 0;
  if (!Succeeded(api.BCryptGetProperty(sha.get(), BCRYPT_OBJECT_LENGTH,
                                       reinterpret_cast<PUCHAR>(&objectLength),
                                       sizeof(objectLength), &got, 0)) ||
      objectLength == 0 || objectLength > 65536)
    return false;
  std::vector<UCHAR> object(objectLength);
  // Declared after the buffer, so it is destroyed first: CNG keeps the hash state in that memory
  // until BCryptDestroyHash.
  THash hash(api);
  if (!Succeeded(api.BCryptCreateHash(sha.get(), hash.out(), object.data(), objectLength, nullptr,
                                      0, 0)))
    return false;
  // The caller may have moved the file pointer; hashing from there would skip the bytes before it.
  LARGE_INTEGER start = {};
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) {
    unreadable = true;
    return false;
  }
  std::vector<UCHAR> chunk(64 * 1024);
  // A file of 150000 bytes comes as 65536, 65536 and 18928, then a read of 0 ends the loop.
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file, chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr)) {
      unreadable = true;
      return false;
    }
    if (read == 0) break;
    if (!Succeeded(api.BCryptHashData(hash.get(), chunk.data(), read, 0))) return false;
  }
  return Succeeded(api.BCryptFinishHash(hash.get(), digest, sizeof(digest), 0));
}

}  // namespace

TSignatureVerdict VerifyFileSignature(HANDLE file, const TP256Bytes& key,
                                      const TP256Bytes& signature) {
  const TBCryptApi* api = BCrypt();
  if (!api) return TSignatureVerdict::Unavailable;
  UCHAR digest[32];
  bool unreadable = false;
  if (!HashFile(*api, file, digest, unreadable))
    return unreadable ? TSignatureVerdict::Unreadable : TSignatureVerdict::Unavailable;

  TAlgorithm ecdsa(*api, BCRYPT_ECDSA_P256_ALGORITHM);
  if (!ecdsa.get()) return TSignatureVerdict::Unavailable;
  // The public blob: its header, then X and Y as the build carries them.
  UCHAR blob[sizeof(BCRYPT_ECCKEY_BLOB) + 64];
  BCRYPT_ECCKEY_BLOB header = {BCRYPT_ECDSA_PUBLIC_P256_MAGIC, 32};
  memcpy(blob, &header, sizeof(header));
  memcpy(blob + sizeof(header), key.data(), key.size());
  TKey publicKey(*api);
  if (!Succeeded(api->BCryptImportKeyPair(ecdsa.get(), nullptr, BCRYPT_ECCPUBLIC_BLOB,
                                          publicKey.out(), blob, sizeof(blob), 0)))
    return TSignatureVerdict::Unavailable;
  // CNG takes r and s as 32 bytes each, without DER wrapping, through a non-const pointer, hence
  // the copy.
  UCHAR raw[64];
  memcpy(raw, signature.data(), sizeof(raw));
  // Any failing status counts as Invalid, not just a mismatch.
  return Succeeded(api->BCryptVerifySignature(publicKey.get(), nullptr, digest, sizeof(digest),
                                              raw, sizeof(raw), 0))
             ? TSignatureVerdict::Valid
             : TSignatureVerdict::Invalid;
}
