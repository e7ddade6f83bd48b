/*
 * Finds one function that a loaded module imports by name from one library, and swaps the address
 * in that import address table slot. The old address is kept so the destructor can put it back. If
 * the import directory, the library or the function is not found, slot_ stays null, nothing
 * changes and installed() reports false.
 */
#include "win32/ImportHook.h"

#include <cstring>

namespace ixwin {

ImportHook::ImportHook(HMODULE module, const char* library, const char* function, void* replacement)
{
    const auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) return;
    for (const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         entry->Name != 0; ++entry) {
        // The library name is compared case-insensitively; the function name below is compared
        // exactly.
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), library) != 0) continue;
        // OriginalFirstThunk holds the import names and FirstThunk holds the resolved addresses,
        // so the two arrays are walked in step.
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(const_cast<BYTE*>(base) + entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            // An import by ordinal carries no name to compare, so it is skipped.
            if (names->u1.Ordinal & IMAGE_ORDINAL_FLAG) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
            slot_ = reinterpret_cast<void**>(&addresses->u1.Function);
            original_ = *slot_;
            Write(replacement);
            return;
        }
    }
}

ImportHook::~ImportHook()
{
    if (slot_) Write(original_);
}

void ImportHook::Write(void* value)
{
    DWORD protection = 0;
    // The table page may be read-only. It is made writable for the single pointer, and then its
    // previous protection is put back.
    VirtualProtect(slot_, sizeof(void*), PAGE_READWRITE, &protection);
    *slot_ = value;
    VirtualProtect(slot_, sizeof(void*), protection, &protection);
}

} // namespace ixwin
