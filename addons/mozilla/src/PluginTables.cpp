/*
 * Exchanges the function tables between browser and plug-in. Both directions check the size the
 * other side declares before any byte is copied, so neither a short source is read nor a short
 * target written past its end.
 */
#include "PluginTables.h"

#include <algorithm>
#include <cstring>

namespace orvo::addons {

NPError TakeBrowserTable(const NPNetscapeFuncs* browser, NPNetscapeFuncs& copy) {
  if (!browser) return NPERR_INVALID_FUNCTABLE_ERROR;
  // The high byte of the version is the major number, so a newer minor version passes.
  if ((browser->version >> 8) > kPluginApiMajor) return NPERR_INCOMPATIBLE_VERSION_ERROR;
  if (browser->size < kBrowserTableBytes) return NPERR_INVALID_FUNCTABLE_ERROR;
  copy = NPNetscapeFuncs{};
  std::memcpy(&copy, browser, std::min<std::size_t>(browser->size, sizeof copy));
  return NPERR_NO_ERROR;
}

NPError FillPluginTable(NPPluginFuncs* table, const NPPluginFuncs& ours) {
  if (!table || table->size < kPluginTableBytes) return NPERR_INVALID_FUNCTABLE_ERROR;
  // The assignment overwrites the whole struct, so the browser's declared size is kept aside and
  // put back.
  const std::uint16_t size = table->size;
  *table = ours;
  table->size = size;
  table->version = (kPluginApiMajor << 8) | kPluginApiMinor;
  return NPERR_NO_ERROR;
}

}  // namespace orvo::addons

static_assert(sizeof(NPPluginFuncs) == kPluginTableBytes, "the plug-in table ends at setvalue");
static_assert(sizeof(NPNetscapeFuncs) == kBrowserTableBytes, "the browser table ends at forceredraw");
