#include "tests/support/module_image.h"

namespace {

template <class Record>
Record* At(const DecoderModule& module, ULONGLONG address) {
    return reinterpret_cast<Record*>(reinterpret_cast<char*>(module.Handle()) + address);
}

template <class Record>
const Record* Directory(const DecoderModule& module, int index) {
    const auto* headers = At<IMAGE_NT_HEADERS64>(module, At<IMAGE_DOS_HEADER>(module, 0)->e_lfanew);
    return At<Record>(module, headers->OptionalHeader.DataDirectory[index].VirtualAddress);
}

}  // namespace

std::vector<ModuleImport> ListImports(const DecoderModule& module) {
    std::vector<ModuleImport> imports;
    for (auto* entry = Directory<IMAGE_IMPORT_DESCRIPTOR>(module, IMAGE_DIRECTORY_ENTRY_IMPORT); entry->Name; ++entry) {
        std::string library = At<char>(module, entry->Name);
        CharLowerA(library.data());
        ULONGLONG* slot = At<ULONGLONG>(module, entry->FirstThunk);
        for (const ULONGLONG* name = At<ULONGLONG>(module, entry->OriginalFirstThunk); *name; ++name, ++slot) {
            const bool numbered = IMAGE_SNAP_BY_ORDINAL64(*name);
            imports.push_back(
                {library, numbered ? "" : At<char>(module, *name + offsetof(IMAGE_IMPORT_BY_NAME, Name)), slot});
        }
    }
    return imports;
}

std::set<std::string> ListExports(const DecoderModule& module) {
    const auto* exports = Directory<IMAGE_EXPORT_DIRECTORY>(module, IMAGE_DIRECTORY_ENTRY_EXPORT);
    std::set<std::string> names;
    for (DWORD index = 0; index < exports->NumberOfNames; ++index) {
        names.insert(At<char>(module, At<DWORD>(module, exports->AddressOfNames)[index]));
    }
    if (exports->NumberOfFunctions > exports->NumberOfNames) names.insert("");
    return names;
}
