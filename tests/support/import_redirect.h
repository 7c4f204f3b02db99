// This program's own imports, pointed at other functions: a test puts a
// system call's failure (or a count of its calls) under code that the test
// program links statically, whose every call of the system goes through the
// program's import table.
//
// Use, for one test:
//   BOOL WINAPI RefusedLogon(LPCSTR, LPCSTR, LPCSTR, DWORD, DWORD, PHANDLE) { ... return FALSE; }
//   orvo::test::ImportRedirect logon("advapi32.dll", "LogonUserA", reinterpret_cast<void*>(&RefusedLogon));
//   ASSERT_TRUE(logon.Active());
//   ... the code under test calls RefusedLogon; the real import is back when logon goes ...
#pragma once

#include <functional>

namespace orvo::test {

// Calls visit(dll, name, slot) for each import by name of this program
// (slot: the import table's entry that the calls go through).
void ForEachNamedImport(const std::function<void(const char* dll, const char* name, void** slot)>& visit);

// Writes an import table entry (the table is read-only once loaded).
void WriteImportSlot(void** slot, void* value);

class ImportRedirect {
 public:
  // DLL is matched without regard to case.
  ImportRedirect(const char* dll, const char* name, void* replacement);
  ~ImportRedirect();
  ImportRedirect(const ImportRedirect&) = delete;
  ImportRedirect& operator=(const ImportRedirect&) = delete;

  // False when the program does not import the function: nothing changed.
  bool Active() const { return slot_ != nullptr; }

 private:
  void** slot_ = nullptr;
  void* original_ = nullptr;
};

}  // namespace orvo::test
