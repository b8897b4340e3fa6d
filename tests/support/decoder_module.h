// Decoder objects as a host gets them: from the built DLL on Windows, from the linked factories elsewhere.
#pragma once

#include "decoders/host_api.h"
#include "platform/com/com_ptr.h"

#ifdef _WIN32

#include <stdexcept>

// The DLL, loaded for as long as this lives. Failures throw, which fails the test.
class DecoderModule {
public:
    explicit DecoderModule(const wchar_t* path = L"velqfilters.dll") : m_module(LoadLibraryW(path)) {
        if (!m_module) throw std::runtime_error("cannot load velqfilters.dll");
    }
    DecoderModule(const DecoderModule&) = delete;
    ~DecoderModule() { FreeLibrary(m_module); }

    // The one that stays loaded until the program ends.
    static const DecoderModule& Shared() {
        static const DecoderModule& module = *new DecoderModule;
        return module;
    }

    HMODULE Handle() const { return m_module; }

    template <class Function>
    Function* Export(const char* name) const {
        const FARPROC address = GetProcAddress(m_module, name);
        if (!address) throw std::runtime_error(name);
        return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(address));
    }

private:
    HMODULE m_module;
};

// DECODER_FACTORY(CreateVideoDecoder) is a pointer to that function.
#define DECODER_FACTORY(name) DecoderModule::Shared().Export<decltype(name)>(#name)

// Like NEW_DECODER, from a module that the caller has loaded.
#define NEW_DECODER_OF(module, name) ComPtr((module).Export<decltype(name)>(#name)(DECODER_INTERFACE_VERSION))
#else
#define DECODER_FACTORY(name) (&name)
#endif

// NEW_DECODER(CreateVideoDecoder) is a ComPtr that holds the first reference to a new object.
#define NEW_DECODER(name) ComPtr(DECODER_FACTORY(name)(DECODER_INTERFACE_VERSION))
