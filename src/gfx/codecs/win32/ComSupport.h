// ComSupport: what the codecs built on COM components share: an owned interface
// pointer, entering COM for a call, and HRESULTs made into GfxError.
#pragma once

#include "gfx/GfxError.h"

#include <windows.h>
#include <objbase.h>

#include <cstdio>
#include <string>

namespace ix::gfx::codecs {

// An owned COM interface pointer.
template <typename T>
class ComRef {
public:
    ComRef() = default;
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    ComRef(ComRef&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ComRef& operator=(ComRef&&) = delete;
    ~ComRef()
    {
        if (p_) p_->Release();
    }
    T** Out() { return &p_; }
    T* operator->() const { return p_; }
    T* Get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};

// Enters COM for this call when the thread has not (the host's thread usually has).
class ComApartment {
public:
    ComApartment()
    {
        const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        owned_ = SUCCEEDED(hr); // S_FALSE also needs its CoUninitialize; RPC_E_CHANGED_MODE does not
    }
    ~ComApartment()
    {
        if (owned_) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool owned_ = false;
};

inline void Check(HRESULT hr, const char* format, const char* what)
{
    if (FAILED(hr)) {
        char code[16];
        std::snprintf(code, sizeof code, "%08lx", static_cast<unsigned long>(hr));
        throw GfxError(std::string(format) + ": " + what + " failed (0x" + code + ")");
    }
}

} // namespace ix::gfx::codecs
