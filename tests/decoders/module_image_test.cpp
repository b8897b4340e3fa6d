// The built DLL as a file: what it asks of a machine and what it offers.
#include "tests/support/module_image.h"

#include <gtest/gtest.h>

#include "tests/support/files.h"

namespace {

TEST(ModuleImage, ExportsItsEntryPointsAndNothingElse) {
    const std::set<std::string> expected = {
        "CreateAudioDecoder", "CreateVideoDecoder", "CreateVideoDecoder_mjpeg", "DllCanUnloadNow",
        "DllGetClassObject",  "DllRegisterServer",  "DllUnregisterServer",
    };
    // Comparing whole sets makes a missing export fail as well as an additional one.
    EXPECT_EQ(ListExports(DecoderModule()), expected);
}

TEST(ModuleImage, ImportsOnlySystemLibrariesAndNoThreadRuntime) {
    // The lookup is exact, so library names have to arrive in lower case.
    const std::set<std::string> system = {"advapi32.dll", "comctl32.dll", "gdi32.dll",   "kernel32.dll", "msvcrt.dll",
                                          "ole32.dll",    "oleaut32.dll", "shell32.dll", "user32.dll"};
    const std::set<std::string> unwanted = {"AddVectoredExceptionHandler", "CreateThread", "_beginthreadex"};
    const std::vector<ModuleImport> imports = ListImports(DecoderModule());
    // Without this an empty list would pass, as the loop would have nothing to check.
    EXPECT_FALSE(imports.empty());
    for (const ModuleImport& import : imports) {
        EXPECT_TRUE(system.contains(import.library)) << import.library;
        // These functions are refused by name, because kernel32.dll and msvcrt.dll are themselves
        // allowed.
        EXPECT_FALSE(unwanted.contains(import.function)) << import.function;
    }
}

TEST(ModuleImage, IsSmallerThanTwoMebibytes) {
    // The limit is 2 * 1,048,576 = 2,097,152 bytes, and a file of exactly that size already fails.
    EXPECT_LT(ReadWholeFile("velqfilters.dll").size(), 2u << 20);
}

}  // namespace
