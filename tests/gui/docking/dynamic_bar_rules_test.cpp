// The run-time bar's rules without windows: what a stored state reads as,
// which bars dock together, which drags never dock, and the state menu for
// each document mode of the bar site.
#include <gtest/gtest.h>

#include <string>

#include "DynamicBarRules.h"

namespace {

using namespace dynbar;

TEST(DynamicBar, StoredStateReadsAsOneOfTheThree) {
  const struct {
    std::uint32_t nStored;
    int nWant;
  } cases[] = {{0, kFloating}, {1, kDockable}, {2, kDocument}, {3, kDockable}, {0x7FFFFFFF, kDockable},
               {0xFFFFFFFF, kDockable}, {0x80000002, kDockable}};
  for (const auto& c : cases) EXPECT_EQ(c.nWant, StateFromArchive(c.nStored)) << std::hex << c.nStored;
}

TEST(DynamicBar, DockingTogetherAndDragging) {
  const struct {
    int nState;
    bool bOtherRunTime;
    int nOtherState;
    bool bWant;
  } cases[] = {
      {kDockable, false, 0, true},        {kDockable, true, kDockable, true}, {kDockable, true, kFloating, false},
      {kDockable, true, kDocument, false}, {kFloating, false, 0, false},       {kDocument, true, kDockable, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.bWant, MayDockTogether(c.nState, c.bOtherRunTime, c.nOtherState))
        << c.nState << " " << c.bOtherRunTime << " " << c.nOtherState;
  EXPECT_TRUE(DragsWithoutDocking(kFloating));
  EXPECT_FALSE(DragsWithoutDocking(kDockable));
  EXPECT_FALSE(DragsWithoutDocking(kDocument));
}

// The state menu as its items end: "-" removed, else checked (x) and
// enabled (e) marks, for Floating, Dockable, Tabbed, MDI, Auto Hide, Hide.
std::string Menu(const StateMenuFacts& f) {
  std::string out;
  for (unsigned nId : {kCmdFloating, kCmdDockable, kCmdTabbedDocument, kCmdMdiDocument, kCmdAutoHide, kCmdHide}) {
    const StateMenuItem item = DecideStateMenuItem(nId, f);
    out += out.empty() ? "" : " ";
    out += item.bRemove ? "-" : std::string(item.bChecked ? "x" : ".") + (item.bEnabled ? "e" : ".");
  }
  return out;
}

TEST(DynamicBar, StateMenuPerSiteMode) {
  const struct {
    const char* name;
    int nState, nMode;
    bool bChanges, bHide;
    const char* want;
  } cases[] = {
      {"MDI documents: no tabbed item", kDockable, 1, true, true, ".e xe - .e - .e"},
      {"tabbed documents (2): no MDI item", kDockable, 2, true, true, ".e xe .e - - .e"},
      {"tabbed documents (3): no MDI item", kFloating, 3, true, true, "xe .e .e - - .e"},
      {"a document checks the document item", kDocument, 1, true, true, ".e .e - xe - .e"},
      {"no state changes: the states are greyed", kDockable, 1, false, true, ".. x. - .. - .e"},
      {"no hiding: Hide greyed", kDockable, 2, true, false, ".e xe .e - - .."},
      {"a state out of range: nothing to choose", 7, 1, true, true, ".. .. - .. - .e"},
  };
  for (const auto& c : cases) {
    StateMenuFacts f;
    f.nState = c.nState;
    f.nSiteMode = c.nMode;
    f.bStateChangesAllowed = c.bChanges;
    f.bHideAllowed = c.bHide;
    EXPECT_EQ(c.want, Menu(f)) << c.name;
  }
  EXPECT_FALSE(OffersStateMenu(true, 0)) << "document mode 0 offers no state menu";
  EXPECT_FALSE(OffersStateMenu(false, 1)) << "no site, no state menu";
  EXPECT_TRUE(OffersStateMenu(true, 1));
}

}  // namespace
