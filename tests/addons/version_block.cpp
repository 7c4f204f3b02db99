/*
 * Loads a file's whole version resource into one byte buffer and answers later queries out of that
 * buffer. ReadVersionBlock therefore has to succeed first; with an empty buffer the text query
 * gives "<missing>" and the number query 0.
 */
#include "version_block.h"

namespace orvo::addons::test {

bool ReadVersionBlock(const char* path, VersionBlock& block) {
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeA(path, &handle);
  if (size == 0) return false;
  block.data.assign(size, '\0');
  return GetFileVersionInfoA(path, 0, size, block.data.data()) != FALSE;
}

std::string VersionBlock::String(const char* name) const {
  char* value = nullptr;
  UINT length = 0;
  std::string query = std::string("\\StringFileInfo\\040904e4\\") + name;
  if (data.empty() ||
      !VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) ||
      !value)
    return "<missing>";
  // VerQueryValueA counts the closing null of a string, so "1.0" comes with length 4 and is cut to
  // 3.
  return std::string(value, length && value[length - 1] == '\0' ? length - 1 : length);
}

unsigned long long VersionBlock::FileVersion() const {
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (data.empty() ||
      !VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length) || !fixed)
    return 0;
  return (static_cast<unsigned long long>(fixed->dwFileVersionMS) << 32) | fixed->dwFileVersionLS;
}

}  // namespace orvo::addons::test
