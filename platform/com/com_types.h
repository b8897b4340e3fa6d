// The COM types that the decoder objects use: the system's on Windows, the same handful declared here elsewhere.
#pragma once

#ifdef _WIN32

#include <unknwn.h>

#else

#include <cstdint>

#define STDMETHODCALLTYPE

using BYTE = uint8_t;
using ULONG = uint32_t;
using HRESULT = int32_t;

struct IID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];

    bool operator==(const IID&) const = default;
};
using REFIID = const IID&;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);

inline constexpr IID IID_IUnknown = {0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** ppv) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
};

#endif
