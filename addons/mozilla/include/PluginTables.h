// The checks and copies of the entry tables at the plug-in's edge, apart
// from the plug-in so that they run natively under the sanitizers.
#pragma once

#include "PluginApi.h"

namespace orvo::addons {

// NP_Initialize: null -> NPERR_INVALID_FUNCTABLE_ERROR; a major version
// above ours -> NPERR_INCOMPATIBLE_VERSION_ERROR; a table smaller than the
// entries we know -> NPERR_INVALID_FUNCTABLE_ERROR. Otherwise copies the
// browser's table into `copy`, never more bytes than the browser's size
// says nor more than ours holds, and answers NPERR_NO_ERROR.
NPError TakeBrowserTable(const NPNetscapeFuncs* browser, NPNetscapeFuncs& copy);

// NP_GetEntryPoints: null, or a table the browser says is smaller than the
// entries we fill -> NPERR_INVALID_FUNCTABLE_ERROR. Otherwise sets the
// version and fills the entries from `ours` (the size stays the browser's).
NPError FillPluginTable(NPPluginFuncs* table, const NPPluginFuncs& ours);

}  // namespace orvo::addons
