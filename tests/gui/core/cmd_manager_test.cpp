// Command items, profiles and the manager without windows: their edge
// cases as tables, the profile stream byte for byte, and a profile saved to
// and loaded from a registry in memory.
#include <gtest/gtest.h>

#include <memory>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ExtCmdIcon.h"
#include "ExtCmdManager.h"
#include "ExtRegistryArchive.h"
#include "afxarchive.h"
#include "afxfile.h"
#include "image_test_support.h"
#include "memory_registry.h"

using orvo::test::MemoryRegistry;
using orvo::test::TestBitmap;

namespace {

// Exercises command items, the profiles that own them and the manager that looks profiles up by
// name, mostly at the edges of their accepted input. The manager is reached through a
// CommandManagerHolder on the stack, which has to be alive before CmdManagerFromHolder is asked;
// tests of a single profile need no holder. Icons carry their identity in the red byte, so a wrong
// icon index shows up as a wrong colour. Usage counts travel from a profile through a CMemFile
// into a registry in memory and back, and the stream is also compared with bytes assembled by
// hand. Where a checker script is configured, it reads an exported registry text as a second
// opinion.
CExtCmdIcon* NewIcon(BYTE red) {
  TestBitmap bmp(2, 2, 32, ExtImageBlock::kMasks32Alpha);
  for (LONG y = 0; y < 2; ++y)
    for (LONG x = 0; x < 2; ++x) bmp.Put32(x, y, 0, 0, red, 255);
  auto* pIcon = new CExtCmdIcon;
  pIcon->m_bmpNormal.AssignFromOther(bmp);
  return pIcon;
}

// ASSERT_TRUE needs a void function and leaves only this helper when it fails. The calling test
// carries on, so a GetCommand on an id that was not added may then give null.
void AddCommands(CExtCmdProfile& profile, std::initializer_list<UINT> ids) {
  for (UINT id : ids) ASSERT_TRUE(profile.SetupCommand(CExtCmdItem(id)));
}

TEST(CmdManager, MissingProfileFindsNothingAndMakesNothing) {
  CommandManagerHolder holder;
  CExtCmdManager* pManager = CmdManagerFromHolder();
  ASSERT_EQ(holder.GetManager(), pManager);
  ASSERT_EQ(1, pManager->GetProfileCount());
  ASSERT_NE(nullptr, pManager->FindProfile(nullptr));
  EXPECT_STREQ("default", pManager->FindProfile(nullptr)->m_sName);
  // Command 100 goes into the default profile only. The null results below for "nosuch" and ""
  // therefore show that a failed profile lookup does not fall back to the default one.
  ASSERT_TRUE(pManager->SetupCommand(nullptr, CExtCmdItem(100)));
  EXPECT_EQ(nullptr, pManager->GetCommand("nosuch", 100));
  // The window key is an arbitrary non-null address, as no window exists here.
  EXPECT_FALSE(pManager->BindWindowKey("nosuch", reinterpret_cast<void*>(0x1234)));
  // An empty name is no profile in the forwarders...
  EXPECT_EQ(nullptr, pManager->GetCommand("", 100));
  EXPECT_FALSE(pManager->SetupCommand("", CExtCmdItem(101)));
  EXPECT_EQ(1, pManager->GetProfileCount());
  // ...but "default" for SetupProfile, which never replaces a profile: an
  // object offered under a taken name is refused and stays the caller's,
  // who may go on using it.
  std::unique_ptr<CExtCmdProfile> pOffered(new CExtCmdProfile("other object"));
  // The offered object stays in its unique_ptr throughout. Had the manager kept the pointer as
  // well, it would have two owners.
  EXPECT_FALSE(pManager->AddProfile("", pOffered.get()));
  EXPECT_TRUE(pOffered->SetupCommand(CExtCmdItem(102)));
  EXPECT_STREQ("other object", pOffered->m_sName);
  EXPECT_EQ(1, pManager->GetProfileCount());
  EXPECT_NE(nullptr, pManager->GetCommand(nullptr, 100));
  // Id 102 was added to the refused object, so its absence here shows that the object's commands
  // were not merged into the default profile either.
  EXPECT_EQ(nullptr, pManager->GetCommand(nullptr, 102));
  // Nothing offered under a taken name: nothing to refuse.
  EXPECT_TRUE(pManager->AddProfile(nullptr, nullptr));
  EXPECT_TRUE(pManager->AddProfile("second", nullptr));
  EXPECT_EQ(2, pManager->GetProfileCount());
  EXPECT_TRUE(pManager->BindWindowKey("second", reinterpret_cast<void*>(0x1234)));
  EXPECT_TRUE(pManager->BindWindowKey(nullptr, reinterpret_cast<void*>(0x1234)));
  // The same key was bound to "second" and then to the default profile. Both calls succeed, but
  // the lookup keeps answering with "second".
  EXPECT_EQ(pManager->FindProfile("second"), pManager->ProfileOfWindowKey(reinterpret_cast<void*>(0x1234)));
  // The shared empty icons.
  EXPECT_TRUE(pManager->GetCommandIcon("nosuch", 100).IsEmpty());
  EXPECT_TRUE(pManager->GetCommandIcon(nullptr, 100).IsEmpty());
  // An unknown profile and a known command without an icon yield two different empty objects, so a
  // caller can tell the cases apart by address while IsEmpty is true for both.
  EXPECT_NE(&pManager->GetCommandIcon("nosuch", 100), &pManager->GetCommandIcon(nullptr, 100));
}

#ifdef _WIN32
// The library's start-up built the process's holder before main; a holder
// built later is the current one while it lives.
TEST(CmdManager, TheLibrarysHolderComesFirstAndALaterOneStacksOverIt) {
  CExtCmdManager* pLibrarys = CmdManagerFromHolder();
  ASSERT_NE(nullptr, pLibrarys);
  {
    // The inner scope matters: the holder's destructor has to run before the last check, which
    // expects the library's manager to be current again.
    CommandManagerHolder holder;
    EXPECT_EQ(holder.GetManager(), CmdManagerFromHolder());
    EXPECT_NE(pLibrarys, CmdManagerFromHolder());
  }
  EXPECT_EQ(pLibrarys, CmdManagerFromHolder());
}
#else
// Nothing builds a holder at start-up on this platform. The test also relies on the holders of
// other tests having gone with their scopes, since one left over would supply a manager.
TEST(CmdManager, NoHolderNoManager) { EXPECT_EQ(nullptr, CmdManagerFromHolder()); }
#endif

TEST(CmdProfile, AllocateCommandCountsDownFrom65534) {
  CExtCmdProfile profile("p");
  // An id of 0 asks for the highest free one. Any other id is a request for exactly that one, and
  // gives null if it is taken, as 65533 is below.
  CExtCmdItem* pItem = profile.AllocateCommand(0);
  ASSERT_NE(nullptr, pItem);
  EXPECT_EQ(65534u, pItem->m_nCmdId);
  EXPECT_EQ(&profile, pItem->m_pProfile);
  AddCommands(profile, {65533});
  pItem = profile.AllocateCommand(0);
  ASSERT_NE(nullptr, pItem);
  EXPECT_EQ(65532u, pItem->m_nCmdId);
  EXPECT_EQ(nullptr, profile.AllocateCommand(65533));
  ASSERT_NE(nullptr, profile.AllocateCommand(7));
}

// The count runs down to 1 past the framework's reserved ranges (window
// list 0xFF00-0xFF09, system commands 0xF000-0xF1EF, object verbs
// 0xE210-0xE21F, recent files 0xE110-0xE11F): with every id from a point
// up taken, the next free one below that point and its ranges comes out.
TEST(CmdProfile, AllocatedIdsRunDownToOnePastTheReservedRanges) {
  // The rows build on each other and must stay in descending order: each pass fills only the gap
  // between its own nLowestTaken and that of the row before. The first takes 0xFF0A to 0xFFFE, and
  // as 0xFF00 to 0xFF09 are reserved, 0xFEFF comes out. The second takes the unreserved ids from
  // 0xF1F0 to 0xFF09, and the answer drops past the system commands to 0xEFFF.
  const struct {
    UINT nLowestTaken;
    UINT nExpected;  // 0: none
  } cases[] = {
      {0xFF0A, 0xFEFF}, {0xF1F0, 0xEFFF}, {0xE220, 0xE20F}, {0xE120, 0xE10F}, {0x0400, 0x03FF}, {2, 1}, {1, 0},
  };
  CExtCmdProfile profile("p");
  UINT nTaken = 65535;  // every id from here up is taken
  for (const auto& c : cases) {
    for (UINT nId = c.nLowestTaken; nId < nTaken; ++nId) {
      // Reserved ids are left free in the profile on purpose. The allocator then has to pass over
      // them by their range, not because it finds them taken.
      if (IsReservedCommandId(nId)) continue;
      ASSERT_TRUE(profile.SetupCommand(CExtCmdItem(nId))) << nId;
    }
    nTaken = c.nLowestTaken;
    CExtCmdItem* pItem = profile.AllocateCommand(0);
    if (c.nExpected == 0) {
      EXPECT_EQ(nullptr, pItem) << "all taken";
      continue;
    }
    ASSERT_NE(nullptr, pItem) << std::hex << c.nLowestTaken;
    EXPECT_EQ(c.nExpected, pItem->m_nCmdId) << std::hex << c.nLowestTaken;
    // The id just handed out is given back, so that the taken ids are again exactly those the
    // table describes.
    EXPECT_TRUE(profile.RemoveCommand(pItem->m_nCmdId));
  }
  // Neither the filling loop nor the allocator may have created a command at these edges of the
  // reserved ranges.
  for (UINT nId : {kCmdMdiFirst, kCmdMdiLast, kCmdSysFirst, kCmdSysLast, kCmdVerbFirst, kCmdMruLast})
    EXPECT_EQ(nullptr, profile.GetCommand(nId)) << std::hex << nId;
  // An explicit id of a reserved range is still the caller's to choose.
  EXPECT_NE(nullptr, profile.AllocateCommand(kCmdMdiLast));
  // A freed id is handed out again.
  EXPECT_TRUE(profile.RemoveCommand(0xFF80));
  // The other unreserved ids from 1 to 65534 are still taken, so 0xFF80 is the one candidate left.
  CExtCmdItem* pItem = profile.AllocateCommand(0);
  ASSERT_NE(nullptr, pItem);
  EXPECT_EQ(0xFF80u, pItem->m_nCmdId);
}

// Commands go by their flags: every item with a state bit of the state mask
// or an extra bit of the extra mask, unless "all bits" asks the whole mask
// of that word and the item lacks some of it. Removing keeps the icons of
// the others in place.
TEST(CmdProfile, RemoveCommandsByFlags) {
  struct Item {
    UINT nId;
    DWORD dwState, dwExtra;
  };
  // "All bits" works as a veto across both words. With masks 0x02 and 0x01 and only the extra word
  // asking for all bits, item 1 matches by state but lacks the extra bit and stays, item 2 has
  // both and goes, and item 3 goes by its extra bit alone: "1 4" is kept. Asking for all bits in
  // both words also saves item 3, which lacks the state bit. Two zero masks match nothing.
  const Item items[] = {{1, 0x03, 0}, {2, 0x02, 0x01}, {3, 0, 0x01}, {4, 0x80, 0}};
  const struct {
    DWORD dwState, dwExtra;
    bool bAllState, bAllExtra;
    const char* kept;
  } cases[] = {
      {0x03, 0, false, false, "3 4"},  {0x03, 0, true, false, "2 3 4"}, {0, 0x01, false, false, "1 4"},
      {0x02, 0x01, false, true, "1 4"}, {0x02, 0x01, true, true, "1 3 4"}, {0x100, 0, false, false, "1 2 3 4"},
      {0, 0, false, false, "1 2 3 4"},
  };
  for (const auto& c : cases) {
    // A new holder for each case gives an empty default profile, so removals of one row cannot
    // leak into the next.
    CommandManagerHolder holder;
    CExtCmdManager* pManager = CmdManagerFromHolder();
    for (const Item& item : items) {
      CExtCmdItem cmd(item.nId);
      cmd.m_dwStateFlags = item.dwState;
      cmd.m_dwExStateFlags = item.dwExtra;
      ASSERT_TRUE(pManager->SetupCommand(nullptr, cmd));
      // The manager's SetCommandIcon takes a reference, so this icon stays the test's and is
      // deleted at the end of the pass. The check further down then reads the copy held by the
      // profile.
      const std::unique_ptr<CExtCmdIcon> pIcon(NewIcon(static_cast<BYTE>(item.nId)));
      ASSERT_TRUE(pManager->SetCommandIcon(nullptr, item.nId, *pIcon));
    }
    EXPECT_FALSE(pManager->RemoveCommandsByFlags("nosuch", c.dwState, c.dwExtra, c.bAllState, c.bAllExtra));
    EXPECT_TRUE(pManager->RemoveCommandsByFlags(nullptr, c.dwState, c.dwExtra, c.bAllState, c.bAllExtra));
    std::string kept;
    for (const Item& item : items) {
      if (pManager->GetCommand(nullptr, item.nId) == nullptr) continue;
      kept += (kept.empty() ? "" : " ") + std::to_string(item.nId);
      // Each kept command still shows its own icon (its red byte).
      const CExtCmdIcon* pIcon = pManager->GetCommandIconPtr(nullptr, item.nId);
      ASSERT_NE(nullptr, pIcon) << item.nId;
      EXPECT_EQ(item.nId, GetRValue(pIcon->m_bmpNormal.GetPixelColor(0, 0))) << item.nId;
    }
    EXPECT_EQ(c.kept, kept) << std::hex << c.dwState << " " << c.dwExtra << " " << c.bAllState << c.bAllExtra;
  }
}

TEST(CmdProfile, IdsBelowOneAreRefused) {
  CExtCmdProfile profile;
  // The two large values are negative when read as a signed int, which puts them below one along
  // with 0.
  for (UINT id : {0u, 0xFFFFFFFFu, 0x80000000u}) {
    EXPECT_FALSE(profile.SetupCommand(CExtCmdItem(id))) << id;
    EXPECT_EQ(nullptr, profile.GetCommand(id)) << id;
    EXPECT_FALSE(profile.RemoveCommand(id)) << id;
  }
  // Starts as true so that the false checked below must come from the call. Removing a valid but
  // absent id succeeds and reports the absence through this flag, whereas an invalid id makes the
  // call fail.
  bool bExisted = true;
  EXPECT_TRUE(profile.RemoveCommand(55, &bExisted));
  EXPECT_FALSE(bExisted);
}

TEST(CmdProfile, MarkCommandListSkipsSystemCommands) {
  CExtCmdProfile profile;
  AddCommands(profile, {100, 101, 0xF060});
  // The list ends at the first 0. The system command in the middle makes the result false but does
  // not stop the walk: 101, which follows it, is still marked.
  const UINT ids[] = {100, 0xF060, 101, 0};
  EXPECT_FALSE(profile.MarkCommandList(ids, true));
  EXPECT_TRUE(profile.GetCommand(100)->GetStateBit(CExtCmdItem::kUsageExempt));
  EXPECT_TRUE(profile.GetCommand(101)->GetStateBit(CExtCmdItem::kUsageExempt));
  EXPECT_FALSE(profile.GetCommand(0xF060)->GetStateBit(CExtCmdItem::kUsageExempt));
  // The result is false because 555 does not exist, yet 100 has already been changed. A false
  // result therefore does not mean that nothing was done.
  const UINT absent[] = {100, 555, 0};
  EXPECT_FALSE(profile.MarkCommandList(absent, false));
  EXPECT_FALSE(profile.GetCommand(100)->GetStateBit(CExtCmdItem::kUsageExempt));
  const UINT empty[] = {0};
  EXPECT_TRUE(profile.MarkCommandList(empty, true));
  EXPECT_FALSE(profile.MarkCommandList(nullptr, true));
}

TEST(CmdProfile, RemovingTheFirstIconShiftsTheOthers) {
  CExtCmdProfile profile;
  AddCommands(profile, {10, 11, 12, 13});
  ASSERT_TRUE(profile.SetCommandIcon(10, NewIcon(10), true));
  ASSERT_TRUE(profile.SetCommandIcon(11, NewIcon(11), true));
  ASSERT_TRUE(profile.SetCommandIcon(12, NewIcon(12), true));
  ASSERT_EQ(3, profile.GetIconCount());
  ASSERT_TRUE(profile.RemoveCommand(10));
  EXPECT_EQ(2, profile.GetIconCount());
  // Items refer to icons by index, so removing icon 0 must lower the later indices by one: 11 goes
  // from 1 to 0 and 12 from 2 to 1. Command 13 has no icon, and its -1 must not be shifted.
  EXPECT_EQ(0, profile.GetCommand(11)->m_nIconIdx);
  EXPECT_EQ(1, profile.GetCommand(12)->m_nIconIdx);
  EXPECT_EQ(-1, profile.GetCommand(13)->m_nIconIdx);
  BYTE a = 0;
  EXPECT_EQ(RGB(11, 0, 0), profile.GetCommandIconPtr(11)->m_bmpNormal.GetPixelColor(0, 0, &a));
  // An empty icon drops the command's icon, again shifting the later ones.
  CExtCmdIcon empty;
  // The empty icon lives on the stack, so ownership must not be passed with it.
  ASSERT_TRUE(profile.SetCommandIcon(11, &empty, false));
  EXPECT_EQ(-1, profile.GetCommand(11)->m_nIconIdx);
  EXPECT_EQ(0, profile.GetCommand(12)->m_nIconIdx);
  EXPECT_EQ(1, profile.GetIconCount());
}

TEST(CmdProfile, SetCommandIconOwnershipAndTheSamePointer) {
  CExtCmdProfile profile;
  AddCommands(profile, {20});
  CExtCmdIcon* pIcon = NewIcon(1);
  // From here the profile owns the icon. The raw pointer is kept only to compare addresses and to
  // look at the content while the profile still holds it.
  ASSERT_TRUE(profile.SetCommandIcon(20, pIcon, true));
  EXPECT_EQ(pIcon, profile.GetCommandIconPtr(20));
  // The pointer it already holds: nothing changes and nothing is deleted.
  ASSERT_TRUE(profile.SetCommandIcon(20, pIcon, true));
  ASSERT_TRUE(profile.SetCommandIcon(20, pIcon, false));
  EXPECT_EQ(pIcon, profile.GetCommandIconPtr(20));
  EXPECT_FALSE(pIcon->IsEmpty());
  // Without ownership the content is copied into the stored icon.
  std::unique_ptr<CExtCmdIcon> other(NewIcon(99));
  // The address stays the same and only the pixels change, so pointers to the stored icon survive
  // a call without ownership.
  ASSERT_TRUE(profile.SetCommandIcon(20, other.get(), false));
  EXPECT_EQ(pIcon, profile.GetCommandIconPtr(20));
  BYTE a = 0;
  EXPECT_EQ(RGB(99, 0, 0), pIcon->m_bmpNormal.GetPixelColor(0, 0, &a));
  // With ownership the new icon replaces the stored one.
  CExtCmdIcon* pThird = NewIcon(3);
  // After this call pIcon must not be used any more: the profile owned that icon and has let it go
  // for pThird.
  ASSERT_TRUE(profile.SetCommandIcon(20, pThird, true));
  EXPECT_EQ(pThird, profile.GetCommandIconPtr(20));
  // An icon offered for an absent command is deleted (the sanitizer's leak
  // check sees it otherwise).
  EXPECT_FALSE(profile.SetCommandIcon(21, NewIcon(4), true));
}

TEST(CmdItem, CheckRadioAndIndeterminateExcludeEachOther) {
  CExtCmdItem item(5);
  item.SetCheck(true);
  item.SetRadio(true);
  EXPECT_FALSE(item.IsChecked());
  EXPECT_TRUE(item.IsRadio());
  item.SetIndeterminate(true);
  EXPECT_FALSE(item.IsRadio());
  EXPECT_TRUE(item.IsIndeterminate());
  item.SetCheck(false);
  // SetCheck(false) clears the indeterminate bit as well, not just the checked one, leaving no
  // state bits at all.
  EXPECT_EQ(0u, item.m_dwStateFlags);
  item.Enable(false);
  EXPECT_FALSE(item.IsEnabled());
  EXPECT_EQ(DWORD(CExtCmdItem::kDisabled), item.m_dwStateFlags);
}

TEST(CmdItem, ResourceStringsSplitAtTheLineFeed) {
  // In the second row the tab inside the text becomes a space, the carriage return disappears and
  // the outer blanks are trimmed, so both halves read "Save all". A text with nothing but blanks
  // is refused, while a missing tip is fine and comes back empty.
  struct {
    const char* text;
    bool bOk;
    const char* status;
    const char* tip;
  } const cases[] = {
      {"Open a file\nOpen", true, "Open a file", "Open"},
      {"  Save\tall \r\n  Save all  ", true, "Save all", "Save all"},
      {"Only status", true, "Only status", ""},
      {" \t\r ", false, "", ""},
  };
  for (const auto& c : cases) {
    CString strStatus, strTip;
    EXPECT_EQ(c.bOk, CmdItemSplitResourceString(c.text, strStatus, strTip)) << c.text;
    EXPECT_STREQ(c.status, strStatus) << c.text;
    EXPECT_STREQ(c.tip, strTip) << c.text;
  }
}

TEST(CmdItem, MenuTextsSplitAtTheTab) {
  // Here the tab is the separator, and both parts are trimmed around it. A line feed is dropped
  // without a space in its place, so "Two\nlines" becomes "Twolines".
  struct {
    const char* text;
    const char* menu;
    const char* accel;
  } const cases[] = {
      {"&Open...\tCtrl+O", "&Open...", "Ctrl+O"},
      {" E&xit \t Alt+F4 \r\n", "E&xit", "Alt+F4"},
      {"&About", "&About", ""},
      {"Two\nlines", "Twolines", ""},
  };
  for (const auto& c : cases) {
    CString strMenu, strAccel;
    CmdItemSplitMenuText(c.text, strMenu, strAccel);
    EXPECT_STREQ(c.menu, strMenu) << c.text;
    EXPECT_STREQ(c.accel, strAccel) << c.text;
  }
}

TEST(CmdItem, DeliveryMessages) {
  // Ids from 0xF000 to 0xF1EF, both ends included, get message 0x0112 with the cursor position, y
  // in the high word and x in the low one: 200 is 0xC8 and 300 is 0x12C, giving 0x00C8012C. The
  // first id past the range, 0xF1F0, already gets 0x0111 and a zero lParam.
  struct {
    UINT id;
    UINT msg;
    LONG_PTR lParam;
  } const cases[] = {
      {0xF060, 0x0112, 0x00C8012C},  // SC_CLOSE with the cursor at (300, 200)
      {0xF000, 0x0112, 0x00C8012C},
      {0xF1EF, 0x0112, 0x00C8012C},
      {0xF1F0, 0x0111, 0},
      {100, 0x0111, 0},
      {0xE110, 0x0111, 0},
  };
  for (const auto& c : cases) {
    const CmdDelivery d = CmdDeliveryMessage(c.id, 300, 200);
    EXPECT_EQ(c.msg, d.nMessage) << std::hex << c.id;
    EXPECT_EQ(UINT_PTR(c.id), d.wParam) << std::hex << c.id;
    EXPECT_EQ(c.lParam, d.lParam) << std::hex << c.id;
  }
  // Negative coordinates keep their low 16 bits.
  EXPECT_EQ(LONG_PTR(0xFFFEFFFF), CmdDeliveryMessage(0xF060, -1, -2).lParam);
}

TEST(CmdItem, UsageStatistics) {
  CExtCmdProfile profile;
  AddCommands(profile, {1, 2, 3, 0xF060, 0xE110});
  // With a total of 0 every command that is not exempt is rarely used.
  EXPECT_TRUE(profile.GetCommand(1)->IsRarelyUsed());
  EXPECT_FALSE(profile.GetCommand(0xF060)->IsRarelyUsed());
  EXPECT_FALSE(profile.GetCommand(0xE110)->IsRarelyUsed());
  for (int i = 0; i < 9; ++i) profile.GetCommand(1)->IncrementUsage();
  profile.GetCommand(2)->IncrementUsage();
  profile.GetCommand(0xF060)->IncrementUsage();  // exempt: not counted
  // Nine uses of command 1 and one of command 2 make 10, and the percentages below are shares of
  // this total: 90 and 10.
  EXPECT_EQ(10u, profile.m_nTotalTickCount);
  EXPECT_EQ(90u, profile.GetCommand(1)->GetUsagePercent());
  EXPECT_EQ(10u, profile.GetCommand(2)->GetUsagePercent());
  EXPECT_FALSE(profile.GetCommand(2)->IsRarelyUsed());
  EXPECT_TRUE(profile.GetCommand(3)->IsRarelyUsed());
  // The value is capped at 100 and kept in the profile, so setting it through one item changes the
  // limit for its whole profile.
  EXPECT_EQ(100u, profile.GetCommand(3)->SetRarelyUsedPercent(250));
  EXPECT_EQ(100u, profile.m_nRarelyUsedPercent);
  profile.GetCommand(3)->SetUsageFrozen(true);
  profile.GetCommand(3)->IncrementUsage();
  EXPECT_EQ(0u, profile.GetCommand(3)->GetUsageCount());
  // The total reaching 0xFFFFFFFE halves every count.
  profile.m_nTotalTickCount = 0xFFFFFFFD;
  // The increment takes the total from 0xFFFFFFFD to 0xFFFFFFFE, which triggers the halving to
  // 0x7FFFFFFF. Command 2 is counted first, from 1 to 2, and then halved to 1; command 1 goes from
  // 9 to 4, rounded down.
  profile.GetCommand(2)->IncrementUsage();
  EXPECT_EQ(0x7FFFFFFFu, profile.m_nTotalTickCount);
  EXPECT_EQ(4u, profile.GetCommand(1)->GetUsageCount());
  EXPECT_EQ(1u, profile.GetCommand(2)->GetUsageCount());
  profile.ResetUsageStatistics();
  EXPECT_EQ(0u, profile.m_nTotalTickCount);
  EXPECT_EQ(0u, profile.GetCommand(1)->GetUsageCount());
}

TEST(CmdItem, WhichUsageIsStored) {
  // A count is stored only if it is above zero, none of the three usage flags is set and the id is
  // outside the system and window list ranges. The last row shows that unrelated state bits do not
  // stand in the way.
  struct {
    UINT id;
    DWORD flags;
    DWORD count;
    bool bStored;
  } const cases[] = {
      {100, 0, 3, true},
      {100, 0, 0, false},
      {100, CExtCmdItem::kUsageExempt, 3, false},
      {100, CExtCmdItem::kUsageFrozen, 3, false},
      {100, CExtCmdItem::kUsageNotStored, 3, false},
      {0xF060, 0, 3, false},
      {0xFF00, 0, 3, false},
      {100, CExtCmdItem::kChecked | 0x80, 3, true},
  };
  for (const auto& c : cases) {
    CExtCmdItem item(c.id);
    item.m_dwStateFlags = c.flags;
    item.m_nUsageTickCount = c.count;
    EXPECT_EQ(c.bStored, item.IsUsageStored()) << std::hex << c.id << " " << c.flags << " " << c.count;
  }
}

TEST(CmdItem, UpdateFromAndFillMissingFrom) {
  CExtCmdItem item(9), other(9);
  item.m_sMenuText = "Mine";
  item.m_sToolbarText = "Bar";
  other.m_sMenuText = "Theirs";
  other.m_sToolbarText = "Their bar";
  other.m_sTipTool = "Tip";
  other.m_nIconIdx = 2;
  // Both operations work on copies, so each starts from the same item. Filling keeps texts that
  // are already there and takes the tip and the icon index, which were unset; updating lets the
  // other item's texts win.
  CExtCmdItem filled(item);
  filled.FillMissingFrom(&other);
  EXPECT_STREQ("Mine", filled.m_sMenuText);
  EXPECT_STREQ("Bar", filled.m_sToolbarText);
  EXPECT_STREQ("Tip", filled.m_sTipTool);
  EXPECT_EQ(2, filled.m_nIconIdx);
  CExtCmdItem updated(item);
  updated.UpdateFrom(&other);
  EXPECT_STREQ("Theirs", updated.m_sMenuText);
  EXPECT_STREQ("Their bar", updated.m_sToolbarText);
  EXPECT_STREQ("Theirs", updated.GetDisplayText());
}

TEST(CmdProfile, ToolBarResourceWordsAreCountedByTheirOwnCount) {
  // The block is read as little-endian words: width, height and count are the second, third and
  // fourth, and the ids follow from byte 8. Three ids need 8 + 6 = 14 bytes, which the first row
  // has; a count of 4 needs 16 and is refused. An id of 0 keeps its place in the list, and refused
  // blocks leave the list empty.
  struct {
    const char* what;
    std::vector<BYTE> bytes;
    bool bOk;
    std::vector<UINT> ids;
  } const cases[] = {
      {"three buttons", {1, 0, 16, 0, 15, 0, 3, 0, 0x10, 0x27, 0, 0, 0x11, 0x27}, true, {10000, 0, 10001}},
      {"count beyond the block", {1, 0, 16, 0, 15, 0, 4, 0, 0x10, 0x27, 0, 0, 0x11, 0x27}, false, {}},
      {"huge count", {1, 0, 16, 0, 15, 0, 0xFF, 0xFF, 1, 0}, false, {}},
      {"zero width", {1, 0, 0, 0, 15, 0, 1, 0, 1, 0}, false, {}},
      {"zero height", {1, 0, 16, 0, 0, 0, 1, 0, 1, 0}, false, {}},
      {"short header", {1, 0, 16, 0, 15, 0}, false, {}},
      {"no buttons", {1, 0, 16, 0, 15, 0, 0, 0}, true, {}},
  };
  for (const auto& c : cases) {
    CmdToolBarResource res;
    EXPECT_EQ(c.bOk, CmdToolBarResourceParse(c.bytes.data(), c.bytes.size(), res)) << c.what;
    EXPECT_EQ(c.ids, res.ids) << c.what;
  }
}

TEST(CmdProfile, AssignFromCopiesItemsAndIcons) {
  CExtCmdProfile source("source"), copy("copy");
  AddCommands(source, {1, 2});
  ASSERT_TRUE(source.SetCommandIcon(2, NewIcon(7), true));
  source.GetCommand(1)->m_nUsageTickCount = 4;
  source.m_nTotalTickCount = 4;
  AddCommands(copy, {50});
  copy.AssignFrom(source);
  EXPECT_STREQ("source", copy.m_sName);
  EXPECT_EQ(nullptr, copy.GetCommand(50));
  ASSERT_NE(nullptr, copy.GetCommand(2));
  // The copied items must point back to their new profile. A pointer left on the source would
  // dangle once the source is gone.
  EXPECT_EQ(&copy, copy.GetCommand(2)->m_pProfile);
  ASSERT_NE(nullptr, copy.GetCommandIconPtr(2));
  // Each profile owns its icons, so the copy needs objects of its own; the same pointer in both
  // would have two owners.
  EXPECT_NE(source.GetCommandIconPtr(2), copy.GetCommandIconPtr(2));
  EXPECT_EQ(4u, copy.GetCommand(1)->GetUsageCount());
}

// The profile stream -------------------------------------------------------

std::vector<BYTE> FileBytes(CMemFile& file) {
  std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
  // Writing leaves the position at the end, so it is set back before reading, and once more
  // afterwards so that the caller finds the file at its start.
  file.SeekToBegin();
  if (!bytes.empty()) file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
  file.SeekToBegin();
  return bytes;
}

void PutWord(std::vector<BYTE>& bytes, DWORD dw) {
  // Lowest byte first, whatever the byte order of the machine: 517, which is 0x0205, becomes 05 02
  // 00 00.
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<BYTE>(dw >> (8 * i)));
}

std::vector<BYTE> StreamBytes(DWORD dwFormat, DWORD dwTotal, std::vector<std::pair<DWORD, DWORD>> pairs) {
  const std::string header = "Velmora (v. 2.5.4.0) command profile";
  std::vector<BYTE> bytes;
  // A single length byte in front of the text is how CArchive writes short strings, so this holds
  // only for a header under 255 characters. The present one has 36, which makes 37 bytes. Seven
  // words follow, 28 bytes up to and including the total, then 8 bytes for each pair and a closing
  // zero word in place of an id.
  bytes.push_back(static_cast<BYTE>(header.size()));
  for (char ch : header) bytes.push_back(static_cast<BYTE>(ch));
  PutWord(bytes, 0x02050400);
  PutWord(bytes, dwFormat);
  for (int i = 0; i < 4; ++i) PutWord(bytes, 0);
  PutWord(bytes, dwTotal);
  for (auto [id, count] : pairs) {
    PutWord(bytes, id);
    PutWord(bytes, count);
  }
  PutWord(bytes, 0);
  return bytes;
}

std::vector<BYTE> Prefix(const std::vector<BYTE>& bytes, size_t n) {
  // The length n must not exceed the size of the vector, or the end iterator lies outside it.
  return std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
}

void MakeUsedProfile(CExtCmdProfile& profile) {
  AddCommands(profile, {100, 200, 300, 0xF060});
  // Counts are written directly because IncrementUsage passes over exempt commands, and 0xF060
  // needs a count here. Of the four commands only 100 qualifies for storing: 200 is unused, 300 is
  // frozen and 0xF060 is a system command.
  profile.GetCommand(100)->m_nUsageTickCount = 5;
  profile.GetCommand(300)->m_nUsageTickCount = 2;
  profile.GetCommand(300)->SetUsageFrozen(true);
  profile.GetCommand(0xF060)->m_nUsageTickCount = 9;
  profile.m_nTotalTickCount = 7;
}

TEST(CmdProfileStream, StoresTheUsedCommandsOnly) {
  CExtCmdProfile profile("p");
  MakeUsedProfile(profile);
  CMemFile file;
  ASSERT_TRUE(profile.SaveStream(file, false));
  // The total is written as it stands, 7, although the one stored pair accounts for only 5 of it.
  EXPECT_EQ(StreamBytes(517, 7, {{100, 5}}), FileBytes(file));
}

TEST(CmdProfileStream, LoadSetsKnownCommandsAndChecksTheFormat) {
  // The first two failures leave the profile at 7 and 5, as the format and the header are read
  // before anything is changed. The last row stops after the id of the second pair, 37 + 28 + 8 +
  // 4 bytes in: by then the total of 40 and the count 11 of command 100 are set, so a failed load
  // may leave a profile partly updated. The unknown id 999 is skipped and reading goes on.
  struct {
    const char* what;
    std::vector<BYTE> bytes;
    bool bOk;
    DWORD total, count100, count200;
  } const cases[] = {
      {"two pairs and an unknown id", StreamBytes(517, 40, {{100, 11}, {999, 3}, {200, 29}}), true, 40, 11, 29},
      {"format 516", StreamBytes(516, 40, {{100, 11}}), false, 7, 5, 0},
      {"cut after the header", Prefix(StreamBytes(517, 40, {{100, 11}}), 20), false, 7, 5, 0},
      {"cut inside a pair", Prefix(StreamBytes(517, 40, {{100, 11}, {200, 29}}), 37 + 28 + 12), false, 40, 11, 0},
  };
  for (const auto& c : cases) {
    CExtCmdProfile profile("p");
    MakeUsedProfile(profile);
    CMemFile file;
    file.Write(c.bytes.data(), static_cast<UINT>(c.bytes.size()));
    // The file is handed over with its position still behind the last byte written, so LoadStream
    // has to find the start by itself.
    EXPECT_EQ(c.bOk, profile.LoadStream(file, false)) << c.what;
    EXPECT_EQ(c.total, profile.m_nTotalTickCount) << c.what;
    EXPECT_EQ(c.count100, profile.GetCommand(100)->GetUsageCount()) << c.what;
    EXPECT_EQ(c.count200, profile.GetCommand(200)->GetUsageCount()) << c.what;
  }
}

TEST(CmdProfileStream, SavedToTheRegistryAndLoadedBack) {
  MemoryRegistry reg;
  CString strPath;
  ASSERT_TRUE(CmdProfileRegistryPath(strPath, "CommandManager", "p", "TestCo", "App"));
  CExtCmdProfile saved("p");
  MakeUsedProfile(saved);
  CMemFile out;
  ASSERT_TRUE(saved.SaveStream(out, false));
  ASSERT_TRUE(RegistryArchiveWriteTo(reg, out, strPath, false));

  CExtCmdProfile loaded("p");
  AddCommands(loaded, {100, 200});
  CMemFile in;
  ASSERT_TRUE(RegistryArchiveReadFrom(reg, in, strPath, false));
  ASSERT_TRUE(loaded.LoadStream(in, false));
  EXPECT_EQ(7u, loaded.m_nTotalTickCount);
  EXPECT_EQ(5u, loaded.GetCommand(100)->GetUsageCount());

  // One changed byte: the archive fails and the profile stays as it was.
  reg.Find(std::string(strPath) + "\\block_0x00000000", "data_0x00000002")->data[5] ^= 0x40;
  loaded.GetCommand(100)->m_nUsageTickCount = 1;
  CMemFile damaged;
  EXPECT_FALSE(RegistryArchiveReadFrom(reg, damaged, strPath, false));
  // A failed read leaves the target file empty, so no partly restored stream can be taken for a
  // profile.
  EXPECT_EQ(0u, damaged.GetLength());
  EXPECT_EQ(1u, loaded.GetCommand(100)->GetUsageCount());
}

}  // namespace

#ifdef ORVO_REGISTRY_CHECKER
// The independent checker reads what the archiver wrote, as `reg export`
// would show it: a profile of 17 stream bytes and one of more than 2,048.
namespace {

std::string TempPath(const char* name) {
  // An empty TMPDIR counts as unset. The process id at the end keeps test runs going on at the
  // same time from sharing a file.
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr && dir[0] != '\0' ? dir : "/tmp") + "/" + name + std::to_string(getpid());
}

// Deletes the file on any way out of the scope, including the early return of a failed ASSERT. The
// result of remove is ignored, so a file that was never created does no harm.
struct RemoveOnExit {
  std::string path;
  ~RemoveOnExit() { std::remove(path.c_str()); }
};

// One word for the shell, whatever the text holds.
std::string ShellQuoted(const std::string& text) {
  // Inside single quotes the shell takes everything literally except the quote itself. Each one is
  // therefore written as a closing quote, an escaped quote and an opening quote: it's becomes
  // 'it'\''s'.
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

TEST(RegistryChecker, ReadsWhatTheArchiverWrote) {
  struct {
    int nUsed;
    const char* blocks;
  } const cases[] = {{1, "1"}, {300, "2"}};
  for (const auto& c : cases) {
    CExtCmdProfile profile("checked");
    std::string pairs;
    for (int i = 0; i < c.nUsed; ++i) {
      const UINT id = 1000 + static_cast<UINT>(i);
      AddCommands(profile, {id});
      profile.GetCommand(id)->m_nUsageTickCount = static_cast<DWORD>(i + 1);
      // The expected pairs come from the same numbers as the counts, not from the stream, so the
      // checker compares against values that never passed through the archiver.
      pairs += " --pair " + std::to_string(id) + ":" + std::to_string(i + 1);
    }
    // Deliberately not the sum of the counts, which is 1 or 45,150: a total worked out from the
    // pairs instead of read from the stream would be noticed.
    profile.m_nTotalTickCount = 12345;
    MemoryRegistry reg;
    CString strPath;
    ASSERT_TRUE(CmdProfileRegistryPath(strPath, "CommandManager", profile.m_sName, "TestCo", "Checker"));
    CMemFile file;
    ASSERT_TRUE(profile.SaveStream(file, false));
    ASSERT_TRUE(RegistryArchiveWriteTo(reg, file, strPath, false));
    RemoveOnExit reg_file{TempPath("orvo-archive.reg")};
    // Binary mode keeps the exported text byte for byte as ExportReg produced it.
    FILE* f = std::fopen(reg_file.path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    const std::string text = reg.ExportReg("Software\\TestCo");
    std::fwrite(text.data(), 1, text.size(), f);
    // The file must be closed before the checker starts, or part of the text might still sit in
    // the buffer.
    std::fclose(f);
    // The checker's path and the file's are quoted: a clone's path may hold spaces.
    const std::string command = "python3 " + ShellQuoted(ORVO_REGISTRY_CHECKER) + " check " + ShellQuoted(reg_file.path) +
                                " 'Software\\TestCo\\Checker\\Velmora254\\Profiles\\checked\\CommandManager'" +
                                " --total 12345 --blocks " + c.blocks + pairs;
    // A zero result means that the checker ran and agreed. The message is cut to 300 characters
    // because the second case puts 300 pairs on the command line.
    EXPECT_EQ(0, std::system(command.c_str())) << command.substr(0, 300);
  }
}

}  // namespace
#endif
