// TDispatchObject: the reference counting and the empty type-information half of IDispatch that
// every small IDispatch object of this program shares (event sinks, stand-in browser objects).
// A derived class answers Invoke and may accept one more interface id (an event interface) that
// maps to the same IDispatch. Objects start with one reference, held by their creator, and delete
// themselves on the last Release.
#pragma once

#include <windows.h>
#include <oaidl.h>

class TDispatchObject : public IDispatch {
 public:
  // extraIid: an interface id answered with this IDispatch besides IUnknown and IDispatch.
  explicit TDispatchObject(const IID* extraIid = nullptr) : extraIid_(extraIid) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        (extraIid_ && IsEqualIID(riid, *extraIid_))) {
      *ppv = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&refs_); }
  STDMETHODIMP_(ULONG) Release() override {
    LONG n = InterlockedDecrement(&refs_);
    if (n == 0) delete this;
    return n;
  }
  STDMETHODIMP GetTypeInfoCount(UINT* n) override {
    if (n) *n = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }

 protected:
  virtual ~TDispatchObject() = default;

 private:
  LONG refs_ = 1;
  const IID* extraIid_;  // not owned; a static interface id
};
