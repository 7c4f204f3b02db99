// The looks' backgrounds and metrics of LAB's real bars, under Wine: the
// bar metrics each look answers for a docked toolbar and for resizable
// bars docked at a side and at the bottom; in the Office looks a docked
// toolbar's client area is a gradient clipped to a rounded end over the
// frame's docker fill, with the themed looks' shadow line; the outer dock
// bars carry the docker fill of the whole frame; and a window placed on a
// docked toolbar shows the toolbar's gradient behind it, one on the frame
// the docker fill. Pixels are painted into DIBs through the installed
// manager and compared with what the same manager paints on its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "ExtColor.h"
#include "ExtPmHolder.h"
#include "dib_canvas.h"
#include "lab_test_kit.h"
#include "pm_looks.h"

namespace {

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("BarBackgroundsTest") {}
};
CTestApp theApp;

enum : int { kClassic = 0, kXp = 1, kOffice2003 = 2, kOffice2007 = 3, kR1 = 4 };
constexpr char kLogPath[] = "bar_backgrounds.log";

using pmtest::RgbText;

bool Near(COLORREF a, COLORREF b, int d) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= d && std::abs(GetGValue(a) - GetGValue(b)) <= d &&
         std::abs(GetBValue(a) - GetBValue(b)) <= d;
}

std::string Str(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

RECT ClientOf(CWnd& wnd) {
  RECT rc;
  wnd.GetClientRect(&rc);
  return rc;
}

// Another window's client rectangle in wnd's client coordinates.
RECT ClientRectIn(CWnd& other, CWnd& wnd) {
  RECT rc = ClientOf(other);
  ::MapWindowPoints(other.m_hWnd, wnd.m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

class BarBackgroundsTest : public ::testing::Test {
 protected:
  void Open(int nLook) {
    m_pFrame = labtest::OpenLab(kLogPath, nLook, RECT{20, 20, 820, 580}, 3000);
    ASSERT_NE(nullptr, m_pFrame);
    m_pm = CurrentPaintManager();
    m_pStandard = m_pFrame->LabToolbar(kLabStandard);
    ASSERT_NE(nullptr, m_pStandard);
  }
  void TearDown() override {
    g_PaintManager.SetScreenBitsOverride(0);
    labtest::CloseLab(m_pFrame, 1000);
    std::remove(kLogPath);
  }
  // The docked Standard toolbar's client area as the look paints it, and
  // what the look paints of each of its layers alone: the gradient across
  // the bar and the frame's docker fill.
  struct ToolbarLayers {
    explicit ToolbarLayers(const RECT& rcBar)
        : rc(rcBar), painted(rc.right, rc.bottom), gradient(rc.right, rc.bottom), docker(rc.right, rc.bottom) {}
    RECT rc;
    orvo::test::DibCanvas painted, gradient, docker;
  };
  std::unique_ptr<ToolbarLayers> PaintStandardToolbar() {
    auto layers = std::make_unique<ToolbarLayers>(ClientOf(*m_pStandard));
    const RECT& rc = layers->rc;
    if (rc.right <= 20 || rc.bottom <= 10 || !layers->painted.ok() || !layers->gradient.ok() || !layers->docker.ok()) {
      ADD_FAILURE() << "the Standard toolbar's client area " << Str(rc) << " cannot be painted";
      return nullptr;
    }
    m_pm->PaintControlBarClientArea(*CDC::FromHandle(layers->painted.dc()), rc, m_pStandard);
    m_pm->PaintToolbarGradient(*CDC::FromHandle(layers->gradient.dc()), rc, true, m_pStandard, 0, COLORREF(-1),
                               COLORREF(-1));
    m_pm->FillDockerBackground(true, *CDC::FromHandle(layers->docker.dc()), ClientRectIn(*m_pFrame, *m_pStandard), rc);
    return layers;
  }
  CLabFrame* m_pFrame = nullptr;
  CExtPaintManager* m_pm = nullptr;
  CExtToolControlBar* m_pStandard = nullptr;
};

// Metrics ----------------------------------------------------------------------------------

TEST_F(BarBackgroundsTest, EachLookAnswersTheBarMetricsOfTheRealBars) {
  struct Case {
    int nLook;
    int nScreenBits;  // 0: the screen's own
    const char* pszStandard;    // AdjustBarClientRect of (0,0,100,100), GetBarNcBorder, UsesBarGradient
    const char* pszProperties;  // docked at the left
    const char* pszOutput;      // docked at the bottom
  };
  const Case cases[] = {
      {kClassic, 0, "2,1,98,99 6 0", "1,2,99,98 6 0", "2,1,98,99 6 0"},
      {kXp, 0, "1,1,99,99 6 0", "1,1,99,99 6 0", "1,1,99,99 6 0"},
      {kOffice2003, 0, "0,0,100,100 6 0", "0,0,100,100 6 0", "0,0,100,100 6 0"},
      {kOffice2003, 8, "1,1,99,99 6 0", "1,1,99,99 6 0", "1,1,99,99 6 0"},
      {kOffice2007, 0, "0,0,100,100 6 0", "0,0,100,100 6 0", "0,0,100,100 6 0"},
      {kR1, 0, "0,0,100,100 6 0", "0,0,100,100 6 0", "0,0,100,100 6 0"},
      {kR1, 8, "1,1,99,99 6 0", "1,1,99,99 6 0", "1,1,99,99 6 0"},
  };
  for (const Case& c : cases) {
    Open(c.nLook);
    g_PaintManager.SetScreenBitsOverride(c.nScreenBits);
    auto metrics = [&](CObject* pBar) {
      RECT rc{0, 0, 100, 100};
      m_pm->AdjustBarClientRect(pBar, rc);
      return Str(rc) + " " + std::to_string(m_pm->GetBarNcBorder(pBar)) + " " +
             std::to_string(m_pm->UsesBarGradient(pBar) ? 1 : 0);
    };
    const std::string strCase = std::string(pmtest::kLooks[c.nLook].name) + " at " + std::to_string(c.nScreenBits);
    EXPECT_EQ(c.pszStandard, metrics(m_pStandard)) << strCase << ": the Standard toolbar";
    EXPECT_EQ(c.pszProperties, metrics(m_pFrame->LabBar(kLabProperties))) << strCase << ": Properties";
    EXPECT_EQ(c.pszOutput, metrics(m_pFrame->LabBar(kLabOutput))) << strCase << ": Output";
    g_PaintManager.SetScreenBitsOverride(0);
    labtest::CloseLab(m_pFrame, 1000);
  }
}

// A docked toolbar's client area ---------------------------------------------------------------

TEST_F(BarBackgroundsTest, ADockedToolbarIsARoundedGradientOverTheDockerFill) {
  for (int nLook : {kOffice2003, kOffice2007, kR1}) {
    Open(nLook);
    SCOPED_TRACE(pmtest::kLooks[nLook].name);
    const std::unique_ptr<ToolbarLayers> layers = PaintStandardToolbar();
    ASSERT_NE(nullptr, layers);
    const int cx = layers->rc.right, cy = layers->rc.bottom;
    orvo::test::DibCanvas &painted = layers->painted, &gradient = layers->gradient, &docker = layers->docker;
    const bool bThemed = m_pm->IsThemedScheme();
    struct Probe {
      const char* pszWhere;
      int x, y;
      char cLayer;  // g gradient, d docker fill, s shadow line
    } const probes[] = {
        {"the middle of the top row", cx / 2, 0, 'g'},
        {"the middle", cx / 2, cy / 2, 'g'},
        {"the leading top corner (square beside the gripper)", 0, 0, 'g'},
        {"the trailing top corner (rounded)", cx - 1, 0, 'd'},
        {"the trailing bottom corner (rounded)", cx - 1, cy - 1, 'd'},
        {"the row above the bottom one", cx / 2, cy - 2, bThemed ? 's' : 'g'},
    };
    for (const Probe& p : probes) {
      const COLORREF clrWant = p.cLayer == 'g'   ? gradient.Color(p.x, p.y)
                               : p.cLayer == 'd' ? docker.Color(p.x, p.y)
                                                 : m_pm->GetColor(kExt2003ClrExpandDark);
      EXPECT_EQ(RgbText(clrWant), RgbText(painted.Color(p.x, p.y))) << p.pszWhere << " (" << p.x << "," << p.y << ")";
    }
    // The gradient runs across the bar's thickness.
    EXPECT_NE(RgbText(gradient.Color(cx / 2, 0)), RgbText(gradient.Color(cx / 2, cy - 3)));
    EXPECT_NE(RgbText(gradient.Color(cx - 1, 0)), RgbText(docker.Color(cx - 1, 0)))
        << "the rounded corner shows the docker fill, not the gradient";
    labtest::CloseLab(m_pFrame, 1000);
  }
}

// The leading end stays square only where the toolbar's gripper continues
// the gradient (the bar's HasGripper): a docked toolbar without
// CBRS_GRIPPER is rounded at all four corners.
TEST_F(BarBackgroundsTest, AToolbarWithoutGripperIsRoundedAtAllFourCorners) {
  for (int nLook : {kOffice2003, kR1}) {
    Open(nLook);
    SCOPED_TRACE(pmtest::kLooks[nLook].name);
    m_pStandard->SetBarStyle(m_pStandard->GetBarStyle() & ~CBRS_GRIPPER);
    ASSERT_FALSE(m_pStandard->HasGripper());
    const std::unique_ptr<ToolbarLayers> layers = PaintStandardToolbar();
    ASSERT_NE(nullptr, layers);
    layers->painted.SavePng(std::string("toolbar_without_gripper_") + pmtest::kLooks[nLook].name + ".png");
    const int cx = layers->rc.right, cy = layers->rc.bottom;
    const struct {
      const char* pszWhere;
      int x, y;
    } corners[] = {{"leading top", 0, 0},
                   {"leading bottom", 0, cy - 1},
                   {"trailing top", cx - 1, 0},
                   {"trailing bottom", cx - 1, cy - 1}};
    for (const auto& c : corners) {
      EXPECT_NE(RgbText(layers->gradient.Color(c.x, c.y)), RgbText(layers->docker.Color(c.x, c.y))) << c.pszWhere;
      EXPECT_EQ(RgbText(layers->docker.Color(c.x, c.y)), RgbText(layers->painted.Color(c.x, c.y)))
          << "the " << c.pszWhere << " corner is not rounded";
    }
    EXPECT_EQ(RgbText(layers->gradient.Color(cx / 2, 1)), RgbText(layers->painted.Color(cx / 2, 1)));
    labtest::CloseLab(m_pFrame, 1000);
  }
}

// The gripper continues the toolbar's gradient inside its rounded leading
// end, with the themed look's shadow line.
TEST_F(BarBackgroundsTest, ADockedToolbarsGripperContinuesItsRoundedGradient) {
  Open(kR1);
  ASSERT_TRUE(m_pm->IsThemedScheme());
  RECT rcWindow;
  m_pStandard->GetWindowRect(&rcWindow);
  const int cx = rcWindow.right - rcWindow.left, cy = rcWindow.bottom - rcWindow.top;
  orvo::test::DibCanvas painted(cx, cy), docker(cx, cy);
  ASSERT_TRUE(painted.ok() && docker.ok());
  {
    CDC dc;
    dc.Attach(painted.dc());
    m_pStandard->PaintNcArea(dc);
    dc.Detach();
  }
  // The frame's docker fill in the bar's window coordinates.
  RECT rcFrame = ClientOf(*m_pFrame);
  ::MapWindowPoints(m_pFrame->m_hWnd, NULL, reinterpret_cast<POINT*>(&rcFrame), 2);
  ::OffsetRect(&rcFrame, -rcWindow.left, -rcWindow.top);
  m_pm->FillDockerBackground(false, *CDC::FromHandle(docker.dc()), rcFrame, RECT{0, 0, cx, cy});
  const RECT rcGripper = m_pStandard->GetCaptionRect();
  ASSERT_FALSE(::IsRectEmpty(&rcGripper));
  RECT rcClient = ClientOf(*m_pStandard);
  ::MapWindowPoints(m_pStandard->m_hWnd, NULL, reinterpret_cast<POINT*>(&rcClient), 2);
  ::OffsetRect(&rcClient, -rcWindow.left, -rcWindow.top);
  EXPECT_EQ(RgbText(docker.Color(0, 0)), RgbText(painted.Color(0, 0))) << "the rounded top corner of the leading end";
  EXPECT_EQ(RgbText(m_pm->GetColor(kExt2003ClrExpandDark)), RgbText(painted.Color(rcGripper.left + 1, rcClient.bottom - 2)))
      << "the shadow line under the gripper (" << rcGripper.left + 1 << "," << rcClient.bottom - 2 << ")";
}

// The toolbar paints its buttons over its background: in the themed looks
// the buttons (and whatever they paint behind them) leave the shadow
// line's row to the line. Every look's whole toolbar goes to
// toolbar-<look>.png.
TEST_F(BarBackgroundsTest, ADockedToolbarsButtonsLeaveItsShadowLine) {
  int nThemed = 0;
  for (int nLook : {kOffice2003, kOffice2007, kR1}) {
    Open(nLook);
    SCOPED_TRACE(pmtest::kLooks[nLook].name);
    const RECT rc = ClientOf(*m_pStandard);
    orvo::test::DibCanvas painted(rc.right, rc.bottom);
    ASSERT_TRUE(painted.ok());
    m_pStandard->DoPaint(CDC::FromHandle(painted.dc()));
    painted.SavePng(std::string("toolbar-") + pmtest::kLooks[nLook].name + ".png");
    if (m_pm->IsThemedScheme()) {
      ++nThemed;
      const std::string strShadow = RgbText(m_pm->GetColor(kExt2003ClrExpandDark));
      const int y = rc.bottom - 2;
      int nProbed = 0;
      for (int i = 0; i < m_pStandard->GetButtonsCount(); ++i) {
        const CExtBarButton* pButton = m_pStandard->ToolbarGetButton(i);
        const CRect rcButton = pButton->GetRect();
        if (!pButton->IsVisible() || pButton->IsSeparator() || rcButton.IsRectEmpty()) continue;
        // The rounded trailing end leaves its last pixels to the docker fill.
        for (int x = std::max<int>(rcButton.left, 4); x < std::min<int>(rcButton.right, rc.right - 5); ++x, ++nProbed)
          ASSERT_EQ(strShadow, RgbText(painted.Color(x, y))) << "button " << i << " " << Str(rcButton) << " at (" << x
                                                             << "," << y << ")";
      }
      EXPECT_GT(nProbed, 40) << "the buttons cover too little of the row to tell";
    }
    labtest::CloseLab(m_pFrame, 1000);
  }
  EXPECT_GT(nThemed, 0) << "no look drew a shadow line";
}

// A button at rest draws no face over what the look paints behind it:
// on a docked toolbar the bar's rounded gradient (its client area), on a
// floating one the bar gradient the look paints behind each button (the
// floating toolbar's rows are bands of it). Down a column inside each
// button (clear of its icon and text, above a docked bar's shadow line)
// the bar shows what the look paints there.
TEST_F(BarBackgroundsTest, AToolbarsButtonsAtRestStandOnWhatTheLookPaintsBehindThem) {
  for (bool bFloating : {false, true}) {
    for (int nLook : {kOffice2003, kOffice2007, kR1}) {
      Open(nLook);
      SCOPED_TRACE(std::string(pmtest::kLooks[nLook].name) + (bFloating ? ", floating" : ", docked"));
      if (bFloating) {
        ASSERT_TRUE(m_pStandard->FloatBar(POINT{300, 300}));
        labtest::PumpUntilIdle(800);
        ASSERT_TRUE(m_pStandard->BarIsFloating());
      }
      EXPECT_EQ(bFloating, m_pm->UsesBarGradient(m_pStandard));
      // No button under the pointer: the pointer off the bars, and the bar
      // told it has left.
      ::SetCursorPos(0, 0);
      m_pStandard->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(-50, -50));
      labtest::PumpUntilIdle(300);
      const RECT rc = ClientOf(*m_pStandard);
      orvo::test::DibCanvas painted(rc.right, rc.bottom), behind(rc.right, rc.bottom);
      ASSERT_TRUE(painted.ok() && behind.ok());
      m_pStandard->DoPaint(CDC::FromHandle(painted.dc()));
      m_pm->PaintControlBarClientArea(*CDC::FromHandle(behind.dc()), rc, m_pStandard);
      const int nBottom = bFloating ? rc.bottom : rc.bottom - 2;
      int nProbed = 0;
      for (int i = 0; i < m_pStandard->GetButtonsCount(); ++i) {
        CExtBarButton* pButton = m_pStandard->ToolbarGetButton(i);
        const CRect rcButton = pButton->GetRect();
        if (!pButton->IsVisible() || pButton->IsSeparator() || m_pStandard->IsContentExpandButton(i) ||
            rcButton.IsRectEmpty())
          continue;
        ASSERT_FALSE(pButton->IsHover() || pButton->IsPressed()) << "button " << i << " is not at rest";
        if (bFloating)
          m_pm->PaintBarBackgroundGradient(*CDC::FromHandle(behind.dc()), m_pStandard,
                                           reinterpret_cast<LPARAM>(pButton), rcButton);
        const int x = rcButton.left + 1;
        for (int y = std::max<int>(rcButton.top, 0); y < std::min<int>(rcButton.bottom, nBottom); ++y, ++nProbed)
          ASSERT_EQ(RgbText(behind.Color(x, y)), RgbText(painted.Color(x, y)))
              << "button " << i << " " << Str(rcButton) << " at (" << x << "," << y << ")";
      }
      EXPECT_GT(nProbed, 40) << "too few buttons at rest to tell";
      labtest::CloseLab(m_pFrame, 1000);
    }
  }
}

TEST_F(BarBackgroundsTest, TheClassicLooksFillAToolbarWithTheBarFace) {
  for (int nLook : {kClassic, kXp}) {
    Open(nLook);
    SCOPED_TRACE(pmtest::kLooks[nLook].name);
    const RECT rc = ClientOf(*m_pStandard);
    orvo::test::DibCanvas painted(rc.right, rc.bottom);
    ASSERT_TRUE(painted.ok());
    painted.Fill(RGB(1, 2, 3));
    m_pm->PaintControlBarClientArea(*CDC::FromHandle(painted.dc()), rc, m_pStandard);
    const std::string strFace = RgbText(m_pm->GetColor(kExtClr3dFaceOut, m_pStandard));
    for (const POINT& pt : {POINT{0, 0}, POINT{rc.right - 1, 0}, POINT{rc.right / 2, rc.bottom - 2}})
      EXPECT_EQ(strFace, RgbText(painted.Color(pt.x, pt.y))) << pt.x << "," << pt.y;
    labtest::CloseLab(m_pFrame, 1000);
  }
}

// Dock bars and the windows on bars --------------------------------------------------------------

TEST_F(BarBackgroundsTest, TheOuterDockBarsCarryTheFramesDockerFill) {
  for (int nLook : {kXp, kOffice2003, kR1}) {
    Open(nLook);
    SCOPED_TRACE(pmtest::kLooks[nLook].name);
    CWnd* pTop = m_pFrame->GetControlBar(AFX_IDW_DOCKBAR_TOP);
    ASSERT_NE(nullptr, pTop);
    const RECT rc = ClientOf(*pTop);
    ASSERT_GT(rc.right, 700);
    orvo::test::DibCanvas painted(rc.right, rc.bottom), docker(rc.right, rc.bottom);
    ASSERT_TRUE(painted.ok() && docker.ok());
    m_pm->PaintDockBarClientArea(*CDC::FromHandle(painted.dc()), rc, pTop);
    if (nLook == kXp) {
      docker.Fill(m_pm->GetColor(COLOR_3DFACE, pTop));
    } else {
      m_pm->FillDockerBackground(true, *CDC::FromHandle(docker.dc()), ClientRectIn(*m_pFrame, *pTop), rc);
    }
    EXPECT_EQ("", painted.FirstDifference(docker));
    labtest::CloseLab(m_pFrame, 1000);
  }
}

TEST_F(BarBackgroundsTest, AWindowOnADockedToolbarShowsTheToolbarsGradient) {
  for (int nLook : {kOffice2003, kR1}) {
    Open(nLook);
    SCOPED_TRACE(pmtest::kLooks[nLook].name);
    const RECT rcBar = ClientOf(*m_pStandard);
    // A window as tall as the toolbar, near its trailing end, and one on
    // the frame's view.
    CWnd onToolbar, onFrame;
    ASSERT_TRUE(onToolbar.CreateEx(0, "Static", "", WS_CHILD | WS_VISIBLE, rcBar.right - 30, 0, 20, rcBar.bottom,
                                   m_pStandard->m_hWnd, nullptr));
    ASSERT_TRUE(onFrame.CreateEx(0, "Static", "", WS_CHILD, 300, 300, 20, 20, m_pFrame->m_hWnd, nullptr));
    orvo::test::DibCanvas behind(20, rcBar.bottom), gradient(rcBar.right, rcBar.bottom), framed(20, 20),
        docker(20, 20);
    ASSERT_TRUE(behind.ok() && gradient.ok() && framed.ok() && docker.ok());
    EXPECT_TRUE(m_pm->PaintDockerBackground(true, *CDC::FromHandle(behind.dc()), &onToolbar));
    EXPECT_TRUE(m_pm->PaintDockerBackground(true, *CDC::FromHandle(framed.dc()), &onFrame));
    m_pm->PaintToolbarGradient(*CDC::FromHandle(gradient.dc()), rcBar, true, m_pStandard, 0, COLORREF(-1),
                               COLORREF(-1));
    m_pm->FillDockerBackground(true, *CDC::FromHandle(docker.dc()), ClientRectIn(*m_pFrame, onFrame), RECT{0, 0, 20, 20});
    // The toolbar's gradient runs top to bottom behind the window (its own
    // three-colour or two-colour form: probed where both agree closely).
    for (int y : {0, static_cast<int>(rcBar.bottom / 2), static_cast<int>(rcBar.bottom - 1)})
      EXPECT_TRUE(Near(gradient.Color(rcBar.right - 20, y), behind.Color(10, y), 24))
          << "row " << y << ": behind " << RgbText(behind.Color(10, y)) << ", toolbar "
          << RgbText(gradient.Color(rcBar.right - 20, y));
    EXPECT_NE(RgbText(behind.Color(10, 0)), RgbText(behind.Color(10, rcBar.bottom - 1)));
    EXPECT_EQ("", framed.FirstDifference(docker)) << "a window on the frame shows the frame's docker fill";
    onToolbar.DestroyWindow();
    onFrame.DestroyWindow();
    labtest::CloseLab(m_pFrame, 1000);
  }
}

}  // namespace
