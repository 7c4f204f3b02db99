// A DLL's version block as browsers and Explorer read it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace orvo::addons::test {

struct VersionBlock {
  std::vector<char> data;
  // A string of the US English / Windows Latin-1 table, or "<missing>".
  std::string String(const char* name) const;
  // The fixed file version, major.minor.build.revision packed high to low.
  unsigned long long FileVersion() const;
};

bool ReadVersionBlock(const char* path, VersionBlock& block);

}  // namespace orvo::addons::test
