// Right to left as the painters decide it, under Wine: a popup menu's rows,
// tool buttons and separators follow the menu's own layout query (in a
// right-to-left user interface a menu's window never carries the mirrored
// style, yet its content is mirrored); a bar button is mirrored when the
// user interface reads right to left or when its bar's owner window or
// parent frame is mirrored.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ExtPmHolder.h"
#include "ExtResourceManager.h"
#include "pm_probe.h"
#include "pm_stand_ins.h"

using pmtest::ProbeCanvas;

namespace {

class CRtlTestApp : public CWinApp {
 public:
  CRtlTestApp() : CWinApp("RtlPaintTest") {}
};
CRtlTestApp theApp;

enum { kClassic = 0, kXp = 1, kR1 = 4 };
const RECT kRow{0, 0, 200, 22};

class RtlPaintTest : public ::testing::Test {
 protected:
  void SetUp() override { m_pRM = ResourceManagerFromHolder(); }
  void TearDown() override {
    m_pRM->SetLayoutSetting(-1);
    InstallPaintManager(new CExtPaintManagerOffice2007_R1);
  }
  // The user interface's direction: 1 right to left, 0 left to right.
  void SetUiRightToLeft(bool bOn) { m_pRM->SetLayoutSetting(bOn ? 1 : 0); }
  CExtResourceManager* m_pRM = nullptr;
};

MenuItemPaintData Row(CObject* pSource) {
  MenuItemPaintData d(pSource, kRow, kRow, 24, "&Open", "Ctrl+O", nullptr, true, false, false, false, false, true,
                      false, false, false, 0, NULL);
  return d;
}

PushButtonPaintData ToolButton(CObject* pSource) {
  PushButtonPaintData d(pSource, true, RECT{0, 0, 120, 24}, "Tools", nullptr, true, true, false, false, true, true,
                        false, false, kExtTextCenter | kExtTextVCenter, NULL, true, 0, false);
  return d;
}

// Three paintings of one element by a menu: in a right-to-left interface,
// in a left-to-right one but forced right to left, and plainly left to
// right. The first two are one picture, the third another.
struct ThreeWays {
  std::unique_ptr<ProbeCanvas> rtl, forced, ltr;
};

template <typename Paint>
ThreeWays PaintThreeWays(RtlPaintTest& t, CExtPopupMenuWnd& menu, int cx, int cy, const Paint& paint) {
  (void)t;
  ThreeWays w{std::make_unique<ProbeCanvas>(cx, cy), std::make_unique<ProbeCanvas>(cx, cy),
              std::make_unique<ProbeCanvas>(cx, cy)};
  ResourceManagerFromHolder()->SetLayoutSetting(1);
  EXPECT_TRUE(menu.IsLayoutRightToLeft());
  paint(*w.rtl, false);
  ResourceManagerFromHolder()->SetLayoutSetting(0);
  EXPECT_FALSE(menu.IsLayoutRightToLeft());
  paint(*w.forced, true);
  paint(*w.ltr, false);
  return w;
}

TEST_F(RtlPaintTest, APopupMenusContentFollowsTheMenusOwnLayout) {
  CExtPopupMenuWnd menu;
  for (int nLook : {kClassic, kXp, kR1}) {
    CExtPaintManager* pm = pmtest::InstallLook(pmtest::kLooks[nLook]);
    const std::string look = pmtest::kLooks[nLook].name;
    // A row that opens a sub-menu, with an accelerator.
    ThreeWays rows = PaintThreeWays(*this, menu, 200, 22, [&](ProbeCanvas& c, bool bForce) {
      MenuItemPaintData d = Row(&menu);
      d.ForceRightToLeft = bForce;
      pm->PaintMenuItem(c.dc, d);
    });
    EXPECT_TRUE(pmtest::Differences(*rows.rtl, *rows.forced, 200, 22).empty()) << look << ": the row is mirrored";
    EXPECT_FALSE(pmtest::Differences(*rows.rtl, *rows.ltr, 200, 22).empty()) << look;
    // A tool button of the menu with a drop-down part.
    ThreeWays buttons = PaintThreeWays(*this, menu, 120, 24, [&](ProbeCanvas& c, bool bForce) {
      PushButtonPaintData d = ToolButton(&menu);
      d.ForceRightToLeft = bForce;
      pm->PaintPushButton(c.dc, d);
    });
    EXPECT_TRUE(pmtest::Differences(*buttons.rtl, *buttons.forced, 120, 24).empty())
        << look << ": the tool button is mirrored";
    EXPECT_FALSE(pmtest::Differences(*buttons.rtl, *buttons.ltr, 120, 24).empty()) << look;
  }
  // A separator row: its icon column lies at the trailing edge.
  CExtPaintManager* pm = pmtest::InstallLook(pmtest::kLooks[kXp]);
  const COLORREF clrGutter = pm->GetColor(kExtClr3dFaceOut), clrPaper = pm->GetColor(kExtXpClrLightFace);
  ASSERT_NE(clrGutter, clrPaper);
  for (bool bRtl : {false, true}) {
    SetUiRightToLeft(bRtl);
    ProbeCanvas c(100, 10);
    pm->PaintMenuSeparator(c.dc, RECT{0, 0, 100, 10}, 24, false, &menu);
    const char* what = bRtl ? "right to left" : "left to right";
    EXPECT_EQ(c.At(bRtl ? 99 : 0, 1), clrGutter) << what << ": the icon column";
    EXPECT_EQ(c.At(bRtl ? 0 : 99, 1), clrPaper) << what;
    EXPECT_EQ(c.At(bRtl ? 72 : 27, 4), pm->GetColor(kExtXpClrSeparator)) << what << ": the line's inner end";
    EXPECT_NE(c.At(bRtl ? 73 : 26, 4), pm->GetColor(kExtXpClrSeparator)) << what;
  }
}

// The bar's windows: a frame (mirrored or not) with the bar as its child,
// and a top-level window that may be the bar's owner. The frame deletes
// itself when its window is destroyed.
class BarWindows {
 public:
  BarWindows(bool bFrameRtl, bool bOwnerRtl) {
    // A frame deletes itself with its window.
    CFrameWnd* pFrame = new CFrameWnd;
    if (pFrame->Create(NULL, "frame", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}, nullptr, nullptr,
                       bFrameRtl ? WS_EX_LAYOUTRTL : 0))
      m_pFrame = pFrame;
    m_owner.CreateEx(bOwnerRtl ? WS_EX_LAYOUTRTL : 0, "STATIC", "owner", WS_POPUP, RECT{0, 0, 50, 50}, nullptr, 0);
    if (m_pFrame != nullptr) m_bar.CreateEx(0, "STATIC", "bar", WS_CHILD, RECT{0, 0, 200, 26}, m_pFrame, 1);
  }
  ~BarWindows() {
    m_bar.DestroyWindow();
    m_owner.DestroyWindow();
    if (m_pFrame != nullptr) m_pFrame->DestroyWindow();
  }
  bool Ok() const { return m_pFrame != nullptr && m_owner.GetSafeHwnd() != NULL && m_bar.GetSafeHwnd() != NULL; }
  CFrameWnd* m_pFrame = nullptr;
  CWnd m_owner, m_bar;
};

TEST_F(RtlPaintTest, ABarButtonIsMirroredByTheInterfaceOrItsBarsOwnerOrFrame) {
  struct Case {
    const char* what;
    bool bToolbar, bUiRtl, bFrameRtl, bOwnerRtl, bOwnerSet;
    bool bRtl;
  } const cases[] = {
      {"a button without a bar, right-to-left interface", false, true, false, false, false, false},
      {"a bar in a left-to-right frame", true, false, false, false, false, false},
      {"a right-to-left interface", true, true, false, false, false, true},
      {"a mirrored frame", true, false, true, false, false, true},
      {"a mirrored owner", true, false, false, true, true, true},
      {"a mirrored window that is not the owner", true, false, false, true, false, false},
      {"a left-to-right owner in a mirrored frame", true, false, true, false, true, true},
  };
  for (const Case& c : cases) {
    BarWindows windows(c.bFrameRtl, c.bOwnerRtl);
    ASSERT_TRUE(windows.Ok()) << c.what;
    if (c.bOwnerSet) windows.m_bar.SetOwner(&windows.m_owner);
    SetUiRightToLeft(c.bUiRtl);
    PaintTestBarButton button;
    button.m_pToolbar = c.bToolbar ? &windows.m_bar : nullptr;
    PushButtonPaintData d = ToolButton(&button);
    EXPECT_EQ(d.IsRightToLeft(), c.bRtl) << c.what;
  }
  // What it changes: the drop-down part of a mirrored bar button is at its
  // left end.
  CExtPaintManager* pm = pmtest::InstallLook(pmtest::kLooks[kXp]);
  SetUiRightToLeft(false);
  BarWindows mirrored(true, false), plain(false, false);
  ASSERT_TRUE(mirrored.Ok() && plain.Ok());
  PaintTestBarButton left, right;
  left.m_pToolbar = &mirrored.m_bar;
  right.m_pToolbar = &plain.m_bar;
  ProbeCanvas cLeft(120, 24), cRight(120, 24);
  PushButtonPaintData dLeft = ToolButton(&left), dRight = ToolButton(&right);
  pm->PaintPushButton(cLeft.dc, dLeft);
  pm->PaintPushButton(cRight.dc, dRight);
  const COLORREF clrArrow = pm->GetColor(COLOR_BTNTEXT);
  const pmtest::Ink inkLeft = pmtest::InkOf(cLeft, RECT{0, 8, 20, 16}, clrArrow);
  const pmtest::Ink inkRight = pmtest::InkOf(cRight, RECT{100, 8, 120, 16}, clrArrow);
  EXPECT_GT(inkLeft.nCount, 0) << "the mirrored button's arrow at its left end";
  EXPECT_EQ(inkLeft.nCount, inkRight.nCount) << "the same arrow at the other end";
  EXPECT_EQ(pmtest::InkOf(cRight, RECT{0, 8, 20, 16}, clrArrow).nCount, 0);
}

}  // namespace
