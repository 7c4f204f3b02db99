/*
 * Takes a snapshot of the open handles by probing every candidate value, and compares two
 * snapshots by value. Probing in ascending order leaves values_ sorted, which the binary search in
 * NewSince depends on. The describing and counting methods all start from NewSince and examine the
 * handles when they are called, not when the snapshot was taken, so they belong before any further
 * closing of handles.
 */
#include "kernel_handles.h"

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <sstream>

namespace orvo::test {

namespace {

// The handle values of a process are small multiples of four: the open
// ones are found by asking each.
constexpr std::uintptr_t kHighestHandle = 0x20000;

}  // namespace

KernelHandles KernelHandles::Take() {
  KernelHandles taken;
  DWORD flags = 0;
  for (std::uintptr_t value = 4; value < kHighestHandle; value += 4)
    if (::GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) taken.values_.push_back(value);
  return taken;
}

// Only values are compared: a handle closed and another opened under the same value between the
// snapshots does not show up here.
std::vector<std::uintptr_t> KernelHandles::NewSince(const KernelHandles& before) const {
  std::vector<std::uintptr_t> fresh;
  for (std::uintptr_t value : values_)
    if (!std::binary_search(before.values_.begin(), before.values_.end(), value)) fresh.push_back(value);
  return fresh;
}

std::string KernelHandles::DescribeNew(const KernelHandles& before) const {
  std::ostringstream out;
  for (std::uintptr_t value : NewSince(before))
    out << "  0x" << std::hex << value << std::dec << " " << KernelHandleType(reinterpret_cast<HANDLE>(value)) << "\n";
  return out.str();
}

std::size_t KernelHandles::CountNewOfType(const KernelHandles& before, const std::string& type) const {
  std::size_t count = 0;
  for (std::uintptr_t value : NewSince(before))
    if (KernelHandleType(reinterpret_cast<HANDLE>(value)) == type) ++count;
  return count;
}

std::size_t KernelHandles::CountNewWhere(const KernelHandles& before, const std::function<bool(void*)>& test) const {
  std::size_t count = 0;
  for (std::uintptr_t value : NewSince(before))
    if (test(reinterpret_cast<HANDLE>(value))) ++count;
  return count;
}

std::string KernelHandleType(void* handle) {
  using Query = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
  static const auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQueryObject")));
  if (query == nullptr) return std::string();
  // The type information starts with the type's name as a counted wide
  // string.
  struct CountedName {
    // Counted in bytes, not characters: "Event" has length 10, which the loop below divides by the
    // size of wchar_t to get 5.
    USHORT length;
    USHORT capacity;
    const wchar_t* text;
  };
  // Holds the structure and the text it points to; aligned because it is read as a structure with
  // a pointer in it.
  alignas(8) unsigned char buffer[1024] = {};
  ULONG size = 0;
  constexpr int kObjectTypeInformation = 2;
  if (query(handle, kObjectTypeInformation, buffer, sizeof buffer, &size) < 0) return std::string();
  const auto* name = reinterpret_cast<const CountedName*>(buffer);
  std::string out;
  for (USHORT i = 0; name->text != nullptr && i < name->length / sizeof(wchar_t); ++i)
    out += static_cast<char>(name->text[i]);
  return out;
}

int ProcessThreadCount() {
  // A thread snapshot covers the whole system, whatever process id is passed, hence the owner
  // check in the loop.
  const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  THREADENTRY32 entry;
  // Thread32First fails unless the size is filled in first.
  entry.dwSize = sizeof entry;
  int count = 0;
  for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry))
    if (entry.th32OwnerProcessID == ::GetCurrentProcessId()) ++count;
  ::CloseHandle(snapshot);
  return count;
}

}  // namespace orvo::test
