// Memory that another module will free, which therefore comes from COM's task allocator.
#pragma once

#include <objbase.h>

#include <cstring>
#include <cwchar>

// Null when memory is short.
template <class Element>
[[nodiscard]] Element* CopyToTaskMemory(const Element* elements, size_t count) {
    void* const copy = CoTaskMemAlloc(count * sizeof(Element));
    return static_cast<Element*>(copy ? std::memcpy(copy, elements, count * sizeof(Element)) : nullptr);
}

[[nodiscard]] inline HRESULT HandOutString(const WCHAR* text, WCHAR** out) {
    if (!out) return E_POINTER;
    *out = CopyToTaskMemory(text, std::wcslen(text) + 1);
    return *out ? S_OK : E_OUTOFMEMORY;
}
