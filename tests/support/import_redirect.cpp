/*
 * Walks the import directory of the running executable in memory and swaps single entries of its
 * address table. ImportRedirect looks its slot up through ForEachNamedImport, keeps the pointer
 * found there and writes the replacement with WriteImportSlot; its destructor writes the kept
 * pointer back. Two redirects of one import must therefore end in the reverse order of their
 * making.
 */
#include "import_redirect.h"

#include <windows.h>

#include <cstring>

namespace orvo::test {

void ForEachNamedImport(const std::function<void(const char* dll, const char* name, void** slot)>& visit) {
  BYTE* base = reinterpret_cast<BYTE*>(::GetModuleHandleA(nullptr));
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (dir.VirtualAddress == 0)
    return;
  auto* desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress);
  for (; desc->Name != 0; ++desc) {
    const char* dll = reinterpret_cast<const char*>(base + desc->Name);
    auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->FirstThunk);
    // The loader fills FirstThunk with addresses, so the names are read from the parallel
    // OriginalFirstThunk array; both pointers advance together.
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(
        base + (desc->OriginalFirstThunk != 0 ? desc->OriginalFirstThunk : desc->FirstThunk));
    for (; names->u1.AddressOfData != 0; ++names, ++slot) {
      // An import by ordinal carries no name to visit, but its slot is still stepped over.
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
        continue;
      auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      visit(dll, reinterpret_cast<const char*>(byName->Name), reinterpret_cast<void**>(&slot->u1.Function));
    }
  }
}

void WriteImportSlot(void** slot, void* value) {
  DWORD old = 0;
  if (::VirtualProtect(slot, sizeof(void*), PAGE_READWRITE, &old)) {
    *slot = value;
    ::VirtualProtect(slot, sizeof(void*), old, &old);
  }
}

ImportRedirect::ImportRedirect(const char* dll, const char* name, void* replacement) {
  ForEachNamedImport([&](const char* d, const char* n, void** slot) {
    // The first match is kept, even if the walk meets the name again.
    if (slot_ == nullptr && _stricmp(d, dll) == 0 && std::strcmp(n, name) == 0)
      slot_ = slot;
  });
  if (slot_ == nullptr)
    return;
  original_ = *slot_;
  WriteImportSlot(slot_, replacement);
}

ImportRedirect::~ImportRedirect() {
  if (slot_ != nullptr)
    WriteImportSlot(slot_, original_);
}

}  // namespace orvo::test
