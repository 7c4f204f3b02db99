// Browser tables the plug-in is offered at NP_Initialize, with the answer
// each must get: shared by the pure test of the rule and the fake browser.
#pragma once

#include <cstddef>
#include <cstdint>

#include "PluginApi.h"

namespace orvo::addons::test {

struct BrowserTableCase {
  const char* label;
  std::uint16_t version;
  std::size_t size;
  NPError result;
};

// The largest size any case gives.
inline constexpr std::size_t kLargestBrowserTable = kBrowserTableBytes + 64;

inline constexpr BrowserTableCase kBrowserTableCases[] = {
    {"larger table of a newer browser", 27, kLargestBrowserTable, NPERR_NO_ERROR},
    {"exactly the known entries", 13, kBrowserTableBytes, NPERR_NO_ERROR},
    {"one byte short", 13, kBrowserTableBytes - 1, NPERR_INVALID_FUNCTABLE_ERROR},
    {"empty table", 13, 0, NPERR_INVALID_FUNCTABLE_ERROR},
    {"major version 1", 0x0100 | 13, kBrowserTableBytes, NPERR_INCOMPATIBLE_VERSION_ERROR},
};

}  // namespace orvo::addons::test
