// RAII holders for the Windows resources this program touches: GDI+ start-up, COM/OLE start-up,
// device contexts, GDI objects and COM interface pointers. Each holder owns exactly one resource
// and releases it on every path out of its scope.
#pragma once

#include "platform/GdiplusInc.h"

#include <ole2.h>
#include <utility>

// GDI+ for the life of the object (one per process, created before any skin image is loaded).
class ScopedGdiplus {
 public:
  ScopedGdiplus() {
    Gdiplus::GdiplusStartupInput input;
    ok_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
  }
  ~ScopedGdiplus() {
    if (ok_) Gdiplus::GdiplusShutdown(token_);
  }
  ScopedGdiplus(const ScopedGdiplus&) = delete;
  ScopedGdiplus& operator=(const ScopedGdiplus&) = delete;
  bool ok() const { return ok_; }

 private:
  ULONG_PTR token_ = 0;
  bool ok_ = false;
};

// OLE on the calling thread (single-threaded apartment), needed by the browser control. Started
// at construction, or with `later` at the first Initialize (starting OLE can take a good part of
// a second on a busy system: the program puts its start window on screen first). Shut down with
// the holder, on the same thread.
class ScopedOleInit {
 public:
  struct TLater {};
  static constexpr TLater later{};
  ScopedOleInit() { Initialize(); }
  explicit ScopedOleInit(TLater) {}
  ~ScopedOleInit() {
    if (SUCCEEDED(hr_)) OleUninitialize();
  }
  ScopedOleInit(const ScopedOleInit&) = delete;
  ScopedOleInit& operator=(const ScopedOleInit&) = delete;
  // Starts OLE unless this holder already did (once only, however often it is called).
  void Initialize() {
    if (!started_) hr_ = OleInitialize(nullptr);
    started_ = true;
  }
  bool ok() const { return SUCCEEDED(hr_); }

 private:
  HRESULT hr_ = E_FAIL;  // OleInitialize's result; a failure is never balanced
  bool started_ = false;
};

// A window's device context from GetDC, released with ReleaseDC.
class ScopedGetDC {
 public:
  explicit ScopedGetDC(HWND hwnd) : hwnd_(hwnd), hdc_(GetDC(hwnd)) {}
  ~ScopedGetDC() {
    if (hdc_) ReleaseDC(hwnd_, hdc_);
  }
  ScopedGetDC(const ScopedGetDC&) = delete;
  ScopedGetDC& operator=(const ScopedGetDC&) = delete;
  operator HDC() const { return hdc_; }

 private:
  HWND hwnd_;
  HDC hdc_;
};

// A memory device context from CreateCompatibleDC, deleted with DeleteDC.
class ScopedMemDC {
 public:
  explicit ScopedMemDC(HDC compatible = nullptr) : hdc_(CreateCompatibleDC(compatible)) {}
  ~ScopedMemDC() {
    if (hdc_) DeleteDC(hdc_);
  }
  ScopedMemDC(const ScopedMemDC&) = delete;
  ScopedMemDC& operator=(const ScopedMemDC&) = delete;
  operator HDC() const { return hdc_; }

 private:
  HDC hdc_;
};

// A registry key under HKEY_CURRENT_USER, opened (or created) with the access asked for and
// closed with the holder; null when it could not be had.
class ScopedRegKey {
 public:
  enum TMode { Open, Create };
  ScopedRegKey(TMode mode, const wchar_t* path, REGSAM access) {
    const LONG status =
        mode == Create ? RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, access, nullptr,
                                         &key_, nullptr)
                       : RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, access, &key_);
    if (status != ERROR_SUCCESS) key_ = nullptr;
  }
  ~ScopedRegKey() {
    if (key_) RegCloseKey(key_);
  }
  ScopedRegKey(const ScopedRegKey&) = delete;
  ScopedRegKey& operator=(const ScopedRegKey&) = delete;
  operator HKEY() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// Any GDI object (bitmap, brush, pen, font, region), deleted with DeleteObject.
template <class T>
class ScopedGdiObj {
 public:
  ScopedGdiObj() = default;
  explicit ScopedGdiObj(T obj) : obj_(obj) {}
  ~ScopedGdiObj() { reset(); }
  ScopedGdiObj(const ScopedGdiObj&) = delete;
  ScopedGdiObj& operator=(const ScopedGdiObj&) = delete;
  ScopedGdiObj(ScopedGdiObj&& o) noexcept : obj_(o.release()) {}
  ScopedGdiObj& operator=(ScopedGdiObj&& o) noexcept {
    if (this != &o) {
      reset();
      obj_ = o.release();
    }
    return *this;
  }
  void reset(T obj = nullptr) {
    if (obj_) DeleteObject(obj_);
    obj_ = obj;
  }
  T release() { return std::exchange(obj_, nullptr); }
  T get() const { return obj_; }
  operator T() const { return obj_; }

 private:
  T obj_ = nullptr;
};

// A solid brush kept for a colour that rarely changes (a window's paint): made again only when
// another colour is asked for.
class CachedSolidBrush {
 public:
  HBRUSH Get(COLORREF colour) {
    if (!brush_ || colour != colour_) {
      brush_.reset(CreateSolidBrush(colour));
      colour_ = colour;
    }
    return brush_.get();
  }

 private:
  COLORREF colour_ = CLR_INVALID;
  ScopedGdiObj<HBRUSH> brush_;
};

// Selects an object into a device context and puts the previous one back.
class ScopedSelectObject {
 public:
  ScopedSelectObject(HDC hdc, HGDIOBJ obj) : hdc_(hdc), old_(SelectObject(hdc, obj)) {}
  ~ScopedSelectObject() {
    if (old_) SelectObject(hdc_, old_);
  }
  ScopedSelectObject(const ScopedSelectObject&) = delete;
  ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;

 private:
  HDC hdc_;
  HGDIOBJ old_;
};

// An owned reference to a COM interface.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(T* p) : p_(p) {  // takes a new reference
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& o) : ComPtr(o.p_) {}
  ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ~ComPtr() { reset(); }
  ComPtr& operator=(ComPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  void reset() {
    if (p_) std::exchange(p_, nullptr)->Release();
  }
  // For out-parameters: releases what is held and hands out the slot.
  T** put() {
    reset();
    return &p_;
  }
  void** put_void() { return reinterpret_cast<void**>(put()); }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Queries another interface of the same object.
  template <class U>
  ComPtr<U> As(REFIID iid) const {
    ComPtr<U> out;
    if (p_) p_->QueryInterface(iid, out.put_void());
    return out;
  }

 private:
  T* p_ = nullptr;
};
