// The entry-table rules at the plug-in's edge: what is accepted, and that a
// copy never reads past the browser's table nor writes past ours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "PluginTables.h"
#include "browser_table_cases.h"

namespace orvo::addons {
namespace {

TEST(PluginTables, SizesFollowTheBuild) {
  EXPECT_EQ(kBrowserTableBytes, 4 + 21 * sizeof(void*) + (sizeof(void*) == 8 ? 4 : 0));
  EXPECT_EQ(kPluginTableBytes, 4 + 14 * sizeof(void*) + (sizeof(void*) == 8 ? 4 : 0));
}

TEST(PluginTables, BrowserTableIsCheckedThenCopiedNoFurtherThanBoth) {
  for (const test::BrowserTableCase& c : test::kBrowserTableCases) {
    // Exactly the bytes the browser says it has: ASan catches a longer read.
    // (at least the size and version fields, which say how long it is).
    std::vector<unsigned char> table(std::max<std::size_t>(c.size, 4), 0xAB);
    std::uint16_t header[2] = {static_cast<std::uint16_t>(c.size), c.version};
    std::memcpy(table.data(), header, sizeof header);
    NPNetscapeFuncs copy = {};
    EXPECT_EQ(TakeBrowserTable(reinterpret_cast<NPNetscapeFuncs*>(table.data()), copy), c.result)
        << c.label;
    if (c.result == NPERR_NO_ERROR) {
      EXPECT_EQ(copy.size, c.size) << c.label;
      EXPECT_EQ(std::memcmp(&copy.memalloc, table.data() + offsetof(NPNetscapeFuncs, memalloc),
                            sizeof copy.memalloc), 0)
          << c.label;
    }
  }
  NPNetscapeFuncs copy = {};
  EXPECT_EQ(TakeBrowserTable(nullptr, copy), NPERR_INVALID_FUNCTABLE_ERROR);
}

NPError Dummy(NPP, NPSavedData**) { return NPERR_NO_ERROR; }

TEST(PluginTables, PluginTableIsFilledOnlyWhenItHasRoom) {
  NPPluginFuncs ours = {};
  ours.destroy = Dummy;
  NPPluginFuncs table = {};
  table.size = static_cast<std::uint16_t>(kPluginTableBytes + 24);  // a newer browser's
  ASSERT_EQ(FillPluginTable(&table, ours), NPERR_NO_ERROR);
  EXPECT_EQ(table.version, 13);
  EXPECT_EQ(table.size, kPluginTableBytes + 24);
  EXPECT_EQ(table.destroy, Dummy);

  NPPluginFuncs small = {};
  small.size = static_cast<std::uint16_t>(kPluginTableBytes - 1);
  EXPECT_EQ(FillPluginTable(&small, ours), NPERR_INVALID_FUNCTABLE_ERROR);
  EXPECT_EQ(small.destroy, nullptr);
  EXPECT_EQ(FillPluginTable(nullptr, ours), NPERR_INVALID_FUNCTABLE_ERROR);
}

}  // namespace
}  // namespace orvo::addons
