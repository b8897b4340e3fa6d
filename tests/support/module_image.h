// The import and export tables of the loaded DLL. Windows only.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "tests/support/decoder_module.h"

struct ModuleImport {
    std::string library;   // in lower case
    std::string function;  // empty for one that is imported by its number
    ULONGLONG* slot;       // where the module finds the function's address
};

std::vector<ModuleImport> ListImports(const DecoderModule& module);

// A function that is exported by number alone appears as an empty name.
std::set<std::string> ListExports(const DecoderModule& module);
