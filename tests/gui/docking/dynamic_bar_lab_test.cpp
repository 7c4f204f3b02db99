// Run-time bars in LAB's MDI variant (the frame is their bar site) under
// Wine: the state menu that each document mode of the site offers, a bar
// in the floating state that is dragged over a side of the frame and stays
// floating, and the stored record of two bars read back into two new bars,
// with damaged records refused or read as the default.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DropSearch.h"
#include "ExtDraggingState.h"
#include "ExtDynamicControlBar.h"
#include "ExtPopupMenuWnd.h"
#include "afx.h"
#include "lab_mdi.h"
#include "lab_test_kit.h"

namespace {

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("DynamicBarLabTest") {}
};
CTestApp theApp;

constexpr char kLogPath[] = "dynamic_bar_lab.log";
using labtest::PumpUntilIdle;
using DragState = CExtControlBar::InternalDraggingState_t;

class DynamicBarLabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pFrame = new CLabMdiFrame(kLogPath, 0);
    ASSERT_TRUE(m_pFrame->Create(nullptr, "LAB MDI", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CRect(20, 20, 820, 580)));
    AfxGetApp()->m_pMainWnd = m_pFrame;
    m_pFrame->ShowWindow(SW_SHOW);
    PumpUntilIdle(2000);
  }
  void TearDown() override {
    for (auto& p : m_bars)
      if (p->GetSafeHwnd() != NULL) p->DestroyWindow();
    m_bars.clear();
    AfxGetApp()->m_pMainWnd = nullptr;
    if (m_pFrame != nullptr && ::IsWindow(m_pFrame->m_hWnd)) m_pFrame->DestroyWindow();
    PumpUntilIdle(500);
    std::remove(kLogPath);
  }
  // A run-time bar made by its run-time class, as an application makes
  // one, with a list box inside, docked at the left.
  CExtDynamicControlBar* NewBar(const char* pszName) {
    CObject* pObject = RUNTIME_CLASS(CExtDynamicControlBar)->CreateObject();
    auto* pBar = DYNAMIC_DOWNCAST(CExtDynamicControlBar, pObject);
    if (pBar == nullptr) return nullptr;
    m_bars.emplace_back(pBar);
    const UINT nId = 0xE850 + static_cast<UINT>(m_bars.size());
    if (!pBar->CreateBar(pszName, m_pFrame, nId)) return nullptr;
    auto* pList = new CListBox;
    m_lists.emplace_back(pList);
    if (!pList->Create(WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, CRect(0, 0, 10, 10), pBar, 0x100)) return nullptr;
    pBar->EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(pBar, AFX_IDW_DOCKBAR_LEFT);
    m_pFrame->RecalcLayout();
    PumpUntilIdle(500);
    return pBar;
  }

  CLabMdiFrame* m_pFrame = nullptr;
  std::vector<std::unique_ptr<CExtDynamicControlBar>> m_bars;
  std::vector<std::unique_ptr<CListBox>> m_lists;
};

// The state menu's items: text, then [x] checked and "-" greyed.
std::string Items(CExtPopupMenuWnd& popup) {
  std::string out;
  for (int i = 0; i < popup.ItemGetCount(); ++i) {
    out += out.empty() ? "" : "|";
    out += std::string(popup.ItemGetText(i));
    const ExtMenuItemData* pData = popup.ItemGetInfo(i);
    if (pData != nullptr && (pData->m_nStateFlags & ExtMenuItemData::kStateChecked)) out += "[x]";
    if (!popup.ItemIsEnabled(i)) out += "-";
  }
  return out;
}

TEST_F(DynamicBarLabTest, StateMenuPerSiteMode) {
  CExtDynamicControlBar* pBar = NewBar("Run-time");
  ASSERT_NE(nullptr, pBar);
  EXPECT_EQ(dynbar::kDockable, pBar->GetBarState());
  const struct {
    int nMode;
    bool bHiding;
    bool bOffered;
    const char* want;
  } cases[] = {
      {1, true, true, "&Floating|&Dockable[x]|&MDI Document|&Hide"},
      {2, true, true, "&Floating|&Dockable[x]|&Tabbed Document|&Hide"},
      {3, false, true, "&Floating|&Dockable[x]|&Tabbed Document|&Hide-"},
      {0, true, false, ""},
  };
  for (const auto& c : cases) {
    m_pFrame->m_site.m_nDocMode = c.nMode;
    m_pFrame->m_site.m_bHiding = c.bHiding;
    CExtPopupMenuWnd popup;
    ASSERT_TRUE(popup.CreatePopupMenu(m_pFrame->m_hWnd));
    EXPECT_EQ(c.bOffered, pBar->PopulateStateMenu(&popup, m_pFrame)) << "mode " << c.nMode;
    EXPECT_EQ(c.want, Items(popup)) << "mode " << c.nMode;
  }
}

// The drop target a drag of the bar shows at a point (the step itself,
// without the mouse), then forgotten.
DragState TargetAt(CExtControlBar* pBar, POINT pt, bool bCtrl) {
  DragState::Current().SetEmpty(true);
  DragState::Candidate().SetEmpty(true);
  pBar->OnDragMove(pt, bCtrl);
  DragState seen = DragState::Candidate();
  return seen;
}

TEST_F(DynamicBarLabTest, AFloatingStateBarStaysFloatingOverASide) {
  CExtDynamicControlBar* pFloating = NewBar("Floating");
  CExtDynamicControlBar* pDockable = NewBar("Dockable");
  ASSERT_NE(nullptr, pFloating);
  ASSERT_NE(nullptr, pDockable);
  ASSERT_TRUE(pFloating->SetBarState(dynbar::kFloating, true));
  PumpUntilIdle(500);
  EXPECT_TRUE(pFloating->BarIsFloating()) << "the floating state floats the docked bar";
  ASSERT_TRUE(pDockable->FloatBar(POINT{300, 300}));
  PumpUntilIdle(500);
  // Just inside the frame's right side, over the MDI client.
  RECT rcClient;
  ::GetWindowRect(m_pFrame->m_hWndMDIClient, &rcClient);
  const POINT pt{rcClient.right - 6, (rcClient.top + rcClient.bottom) / 2};
  const DragState dockable = TargetAt(pDockable, pt, false);
  const DragState floating = TargetAt(pFloating, pt, false);
  DragState::Current().SetEmpty(true);
  DragState::Candidate().SetEmpty(true);
  EXPECT_NE(extdock::kDropFloat, dockable.m_nKind) << "a dockable bar docks at that side";
  EXPECT_EQ(extdock::kDropFloat, floating.m_nKind) << "the floating-state bar floats there (kind " << floating.m_nKind << ")";
  EXPECT_EQ(nullptr, floating.m_pTarget);
  pFloating->SetBarState(dynbar::kFloating, true);
  EXPECT_TRUE(pFloating->BarIsFloating());
}

// Writes the record of each bar into one stream, as an application stores
// its run-time bars.
std::vector<BYTE> Stored(const std::vector<CExtDynamicControlBar*>& bars) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    for (CExtDynamicControlBar* p : bars) p->Serialize(ar);
    ar.Close();
  }
  const UINT nSize = static_cast<UINT>(file.GetLength());
  BYTE* p = file.Detach();
  std::vector<BYTE> bytes(p, p + nSize);
  free(p);
  return bytes;
}

bool Load(CExtDynamicControlBar& bar, std::vector<BYTE> bytes) {
  CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
  CArchive ar(&file, CArchive::load);
  return bar.SerializeState(ar);
}

TEST_F(DynamicBarLabTest, StoredRecordsRoundTripAndDamagedOnesAreRefused) {
  CExtDynamicControlBar* pFirst = NewBar("First");
  CExtDynamicControlBar* pSecond = NewBar("Second");
  ASSERT_TRUE(pFirst->SetBarState(dynbar::kFloating, true));
  pFirst->m_nDocResourceId = 0x1234;
  ASSERT_TRUE(pSecond->SetBarState(dynbar::kDockable, false));
  PumpUntilIdle(500);
  const std::vector<BYTE> bytes = Stored({pFirst, pSecond});
  ASSERT_EQ(32u, bytes.size()) << "four 32-bit values a bar";

  CExtDynamicControlBar* pNewFirst = NewBar("New first");
  CExtDynamicControlBar* pNewSecond = NewBar("New second");
  {
    CMemFile file(const_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    ASSERT_TRUE(pNewFirst->SerializeState(ar));
    ASSERT_TRUE(pNewSecond->SerializeState(ar));
  }
  PumpUntilIdle(500);
  bool bVisible = false;
  EXPECT_EQ(dynbar::kFloating, pNewFirst->GetBarState(&bVisible));
  EXPECT_TRUE(bVisible);
  EXPECT_TRUE(pNewFirst->BarIsFloating());
  EXPECT_EQ(0x1234u, pNewFirst->m_nDocResourceId);
  EXPECT_EQ(dynbar::kDockable, pNewSecond->GetBarState(&bVisible));
  EXPECT_FALSE(bVisible);
  EXPECT_FALSE(pNewSecond->IsWindowVisible());

  // Damaged records: cut short (refused, nothing changes), or a state no
  // bar has (read as dockable).
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    bool bRead;
    int nState;
  } cases[] = {
      {"empty", {}, false, dynbar::kFloating},
      {"six bytes", {2, 0, 0, 0, 0, 0}, false, dynbar::kFloating},
      {"fifteen bytes", std::vector<BYTE>(15, 0), false, dynbar::kFloating},
      {"state 9", {9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, dynbar::kDockable},
      {"state -1", {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, dynbar::kDockable},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(pNewFirst->SetBarState(dynbar::kFloating, true)) << c.name;
    EXPECT_EQ(c.bRead, Load(*pNewFirst, c.bytes)) << c.name;
    EXPECT_EQ(c.nState, pNewFirst->GetBarState()) << c.name;
    EXPECT_TRUE(::IsWindow(pNewFirst->m_hWnd)) << c.name;
  }
}

}  // namespace
