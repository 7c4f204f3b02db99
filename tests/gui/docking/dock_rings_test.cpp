// The rings of dock bars on plain records: rings added inward and found by
// number, rings opened in the middle, empty rings removed and the rings
// inside them renumbered, and a clean-up that ends even when a container
// never goes.
#include "DockRings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace extdock;

struct FakeDockBar {
  unsigned m_nRingNo = 0;
  FakeDockBar* m_pOuterNeighbour = nullptr;
  FakeDockBar* m_pInnerNeighbour = nullptr;
  int side = 0;
  int bars = 0;  // docked bars (0: empty)
  std::string styledAfter;
};

// A frame's list of dock bars, in creation order as a frame lists them.
class FakeFrame : public RingHost<FakeDockBar> {
 public:
  FakeFrame() {
    for (int side : SideOrder()) outer[side] = Make(side, 0);
  }
  std::vector<FakeDockBar*> DockBars() override {
    std::vector<FakeDockBar*> out;
    for (auto& b : list) out.push_back(b.get());
    return out;
  }
  int SideOf(FakeDockBar* bar) override { return bar->side; }
  bool IsEmpty(FakeDockBar* bar) override { return bar->bars == 0; }
  FakeDockBar* CreateRingBar(int side, unsigned ring, FakeDockBar* model) override {
    if (failCreate) return nullptr;
    FakeDockBar* bar = Make(side, ring);
    bar->styledAfter = model != nullptr ? Name(model) : "-";
    return bar;
  }
  void PlaceAfter(FakeDockBar* bar, FakeDockBar* after) override { zorder += Name(bar) + ">" + Name(after) + " "; }
  void DetachAndDestroy(FakeDockBar* bar) override {
    UnlinkFromRing(bar);
    destroyed += Name(bar) + " ";
    for (auto it = list.begin(); it != list.end(); ++it)
      if (it->get() == bar) {
        list.erase(it);
        break;
      }
  }
  void CollapseNestedContainers(FakeDockBar* bar) override { collapsed += Name(bar) + " "; }
  std::vector<void*> CollapseEmptyContainers() override {
    ++containerPasses;
    std::vector<void*> out;
    if (emptyContainers > 0) {
      out.push_back(&containerTokens[static_cast<size_t>(emptyContainers - 1)]);
      if (!containerLocked) --emptyContainers;  // collapsing it empties the one around it
    }
    return out;
  }

  // "T2" = top dock bar of ring 2 (by its current number).
  static std::string Name(FakeDockBar* bar) {
    static const char kSides[] = "TBLR";
    return bar == nullptr ? "-" : std::string(1, kSides[bar->side]) + std::to_string(bar->m_nRingNo);
  }
  // Each side's chain from the edge inward: "T0 T1 T2 | B0 B1 B2 | ...".
  std::string Chains() {
    std::string out;
    for (int side : SideOrder()) {
      if (!out.empty()) out += "| ";
      for (FakeDockBar* b = outer[side]; b != nullptr; b = b->m_pInnerNeighbour) {
        out += Name(b) + " ";
        if (b->m_pInnerNeighbour != nullptr) {
          EXPECT_EQ(b->m_pInnerNeighbour->m_pOuterNeighbour, b) << Name(b);
        }
      }
    }
    return out;
  }
  int Cleanup() { return RemoveEmptyRings(*this, outer); }

  std::array<FakeDockBar*, kRingSides> outer{};
  std::vector<std::unique_ptr<FakeDockBar>> list;
  bool failCreate = false;
  std::string zorder, destroyed, collapsed;
  int emptyContainers = 0;
  bool containerLocked = false;
  int containerPasses = 0;
  std::array<int, 8> containerTokens{};

 private:
  FakeDockBar* Make(int side, unsigned ring) {
    list.push_back(std::make_unique<FakeDockBar>());
    FakeDockBar* bar = list.back().get();
    bar->side = side;
    bar->m_nRingNo = ring;
    return bar;
  }
};

TEST(DockRings, AddInnermostRingLinksANewRingOnEverySide) {
  FakeFrame f;
  EXPECT_EQ(AddInnermostRing(f), 1u);
  EXPECT_EQ(AddInnermostRing(f), 2u);
  EXPECT_EQ(f.Chains(), "T0 T1 T2 | B0 B1 B2 | L0 L1 L2 | R0 R1 R2 ");
  EXPECT_EQ(f.zorder, "T1>T0 B1>B0 L1>L0 R1>R0 T2>T1 B2>B1 L2>L1 R2>R1 ");
  FakeDockBar* l2 = FindRingDockBar(f, 2, kRingLeft, false);
  ASSERT_NE(l2, nullptr);
  EXPECT_EQ(l2->styledAfter, "L1");
  EXPECT_EQ(GetInnermostDockBar(f.outer[kRingRight]), FindRingDockBar(f, 2, kRingRight, false));
}

TEST(DockRings, FindRingDockBarAddsRingsOnlyWhenAsked) {
  FakeFrame f;
  EXPECT_EQ(FindRingDockBar(f, 3, kRingTop, false), nullptr);
  EXPECT_EQ(f.list.size(), 4u);
  FakeDockBar* t3 = FindRingDockBar(f, 3, kRingTop, true);
  ASSERT_NE(t3, nullptr);
  EXPECT_EQ(FakeFrame::Name(t3), "T3");
  EXPECT_EQ(f.list.size(), 16u) << "rings 1 to 3 on four sides";
  // A ring that cannot be made ends the search instead of looping.
  f.failCreate = true;
  EXPECT_EQ(FindRingDockBar(f, 9, kRingTop, true), nullptr);
}

TEST(DockRings, WalkingAChainToARing) {
  FakeFrame f;
  AddInnermostRing(f);
  FakeDockBar* b1 = FindRingDockBar(f, 1, kRingBottom, false);
  EXPECT_EQ(GetRingDockBar(f, b1, 0u), f.outer[kRingBottom]);
  FakeDockBar* b3 = GetRingDockBar(f, b1, 3u);
  ASSERT_NE(b3, nullptr);
  EXPECT_EQ(FakeFrame::Name(b3), "B3");
  EXPECT_EQ(GetNextInnerRingNo(f, b1), 2u);
  EXPECT_EQ(GetNextInnerRingNo(f, b3), 4u) << "the innermost adds a ring";
  EXPECT_EQ(FakeFrame::Name(GetSideDockBar(f, b3, kRingRight, false)), "R3");
  EXPECT_EQ(GetSideDockBar(f, b3, kRingBottom, false), b3);
}

TEST(DockRings, InsertRingOpensAnEmptyRingAndMovesTheOthersIn) {
  FakeFrame f;
  AddInnermostRing(f);
  AddInnermostRing(f);
  FindRingDockBar(f, 1, kRingLeft, false)->bars = 1;
  FakeDockBar* oldRing1Left = FindRingDockBar(f, 1, kRingLeft, false);
  InsertRing(f, 1);
  EXPECT_EQ(f.Chains(), "T0 T1 T2 T3 | B0 B1 B2 B3 | L0 L1 L2 L3 | R0 R1 R2 R3 ");
  EXPECT_EQ(oldRing1Left->m_nRingNo, 2u);
  EXPECT_TRUE(f.IsEmpty(FindRingDockBar(f, 1, kRingLeft, false)));
  EXPECT_EQ(f.zorder.substr(f.zorder.size() - 24), "T1>T0 B1>B0 L1>L0 R1>R0 ");
  // A ring whose four dock bars are all empty is not doubled.
  size_t before = f.list.size();
  InsertRing(f, 1);
  EXPECT_EQ(f.list.size(), before);
  // Ring 0 stays the dock bars at the frame's edge.
  InsertRing(f, 0);
  EXPECT_EQ(f.list.size(), before);
  EXPECT_EQ(FakeFrame::Name(f.outer[kRingTop]), "T0");
}

TEST(DockRings, AfterRingTwoEmptiesRingThreeBecomesRingTwo) {
  FakeFrame f;
  for (int i = 0; i < 3; ++i) AddInnermostRing(f);
  FindRingDockBar(f, 1, kRingTop, false)->bars = 1;
  FindRingDockBar(f, 3, kRingRight, false)->bars = 2;
  FakeDockBar* r3 = FindRingDockBar(f, 3, kRingRight, false);
  f.Cleanup();
  EXPECT_EQ(f.destroyed, "T2 B2 L2 R2 ");
  EXPECT_EQ(f.Chains(), "T0 T1 T2 | B0 B1 B2 | L0 L1 L2 | R0 R1 R2 ");
  EXPECT_EQ(r3->m_nRingNo, 2u);
  EXPECT_EQ(f.collapsed, "T1 B1 L1 R1 T2 B2 L2 R2 ") << "the rings that stay collapse their containers";
  // Then the last bar leaves: every ring but the edge goes.
  FindRingDockBar(f, 1, kRingTop, false)->bars = 0;
  r3->bars = 0;
  f.destroyed.clear();
  f.Cleanup();
  EXPECT_EQ(f.destroyed, "T1 B1 L1 R1 T1 B1 L1 R1 ") << "each ring is renumbered before it goes";
  EXPECT_EQ(f.Chains(), "T0 | B0 | L0 | R0 ");
  EXPECT_EQ(f.list.size(), 4u);
}

TEST(DockRings, TheCleanUpRepeatsWhileContainersCollapseAndEndsForALockedOne) {
  FakeFrame f;
  AddInnermostRing(f);
  FindRingDockBar(f, 1, kRingTop, false)->bars = 1;
  // Three containers each inside the next: collapsing one empties the next.
  f.emptyContainers = 3;
  EXPECT_EQ(f.Cleanup(), 4);
  EXPECT_EQ(f.emptyContainers, 0);
  // A container whose dock bar is locked never goes: the clean-up ends.
  f.emptyContainers = 2;
  f.containerLocked = true;
  f.containerPasses = 0;
  EXPECT_EQ(f.Cleanup(), 2);
  EXPECT_EQ(f.containerPasses, 2);
}

}  // namespace
