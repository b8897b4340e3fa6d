// The built DLL as a file: what it asks of a machine and what it offers.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/decoder_module.h"
#include "tests/support/files.h"

namespace {

class ModuleImage : public testing::Test {
protected:
    template <class Record>
    const Record* At(ULONGLONG address) const {
        return reinterpret_cast<const Record*>(reinterpret_cast<const char*>(m_module.Handle()) + address);
    }

    template <class Record>
    const Record* Directory(int index) const {
        const auto* headers = At<IMAGE_NT_HEADERS64>(At<IMAGE_DOS_HEADER>(0)->e_lfanew);
        return At<Record>(headers->OptionalHeader.DataDirectory[index].VirtualAddress);
    }

private:
    DecoderModule m_module;
};

TEST_F(ModuleImage, ExportsItsEntryPointsAndNothingElse) {
    const auto* exports = Directory<IMAGE_EXPORT_DIRECTORY>(IMAGE_DIRECTORY_ENTRY_EXPORT);
    std::set<std::string> names;
    for (DWORD index = 0; index < exports->NumberOfNames; ++index) {
        names.insert(At<char>(At<DWORD>(exports->AddressOfNames)[index]));
    }
    const std::set<std::string> expected = {
        "CreateAudioDecoder", "CreateVideoDecoder", "CreateVideoDecoder_mjpeg", "DllCanUnloadNow",
        "DllGetClassObject",  "DllRegisterServer",  "DllUnregisterServer",
    };
    EXPECT_EQ(names, expected);
    EXPECT_EQ(exports->NumberOfFunctions, expected.size());
}

TEST_F(ModuleImage, ImportsOnlySystemLibrariesAndNoThreadRuntime) {
    const std::set<std::string> system = {"advapi32.dll", "comctl32.dll", "gdi32.dll",   "kernel32.dll", "msvcrt.dll",
                                          "ole32.dll",    "oleaut32.dll", "shell32.dll", "user32.dll"};
    const std::set<std::string> unwanted = {"AddVectoredExceptionHandler", "CreateThread", "_beginthreadex"};
    for (auto* library = Directory<IMAGE_IMPORT_DESCRIPTOR>(IMAGE_DIRECTORY_ENTRY_IMPORT); library->Name; ++library) {
        std::string name = At<char>(library->Name);
        CharLowerA(name.data());
        EXPECT_TRUE(system.contains(name)) << name;
        for (auto* thunk = At<IMAGE_THUNK_DATA64>(library->OriginalFirstThunk); thunk->u1.AddressOfData; ++thunk) {
            if (IMAGE_SNAP_BY_ORDINAL64(thunk->u1.Ordinal)) continue;
            const char* function = At<char>(thunk->u1.AddressOfData + offsetof(IMAGE_IMPORT_BY_NAME, Name));
            EXPECT_FALSE(unwanted.contains(function)) << function;
        }
    }
}

TEST_F(ModuleImage, IsSmallerThanTwoMebibytes) {
    EXPECT_LT(ReadWholeFile("velqfilters.dll").size(), 2u << 20);
}

}  // namespace
