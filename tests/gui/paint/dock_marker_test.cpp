// Dock markers under Wine: the marker model over the real images, the
// hidden windows it makes at the layout's places with their key-shaped
// regions, what the screen shows once they are shown, the hover outlines
// of the framed styles, the tint of the plain ones and the drop highlight.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ExtColor.h"
#include "ExtDynDockMarkerWnd.h"
#include "ExtPmDockMarker.h"
#include "ExtPmHolder.h"
#include "message_pump.h"
#include "pm_looks.h"
#include "png_file.h"
#include "screen_capture.h"
#include "test_support.h"

namespace {

using ExtPmDockMarker::Entry;
using ExtPmDockMarker::ImageSpec;
using MarkerWindows = CExtDynDockMarkerWndArray;

const RECT kArea{120, 100, 520, 400};
const COLORREF kOutline = RGB(0x00, 0x60, 0xC4);  // 0xC46000

std::string Text(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

// The places the layout gives with the images' table sizes (the generated
// images have exactly these sizes, checked by the skins test).
std::vector<Entry> Expected(int nStyle, int nType, bool bInner) {
  std::vector<Entry> entries;
  ExtPmDockMarker::Layout(
      nStyle, nType, kArea, bInner,
      [](const ImageSpec& s) {
        return SIZE{s.cx, s.cy};
      },
      entries);
  return entries;
}

RECT WindowRect(const CWnd& wnd) {
  RECT rc{0, 0, 0, 0};
  ::GetWindowRect(wnd.GetSafeHwnd(), &rc);
  return rc;
}

class DockMarkerTest : public ::testing::Test {
 protected:
  void SetUp() override { m_pPM = pmtest::InstallLook(pmtest::kLooks[4]); }
  void TearDown() override { m_windows.clear(); }

  CExtPaintManager* m_pPM = nullptr;
  MarkerWindows m_windows;
};

TEST_F(DockMarkerTest, TheStyleChoosesTheMarkerClassAndMetrics) {
  EXPECT_EQ(m_pPM->GetDockMarkerStyle(), 3);
  const struct {
    int nStyle;
    bool bMade, bFramed, bAdjustable;
    const char* metrics;
  } cases[] = {{3, true, true, false, "5,5,5,5"},   {2, true, true, false, "5,5,5,5"},
               {1, true, false, true, "0,0,0,0"},   {0, false, false, false, "0,0,0,0"},
               {4, false, false, false, "0,0,0,0"}, {-1, false, false, false, "0,0,0,0"}};
  for (const auto& c : cases) {
    m_pPM->SetDockMarkerStyle(c.nStyle);
    std::unique_ptr<CExtPaintManager::DockMarkerBase> p = m_pPM->CreateDockMarker();
    EXPECT_EQ(p != nullptr, c.bMade) << c.nStyle;
    EXPECT_EQ(dynamic_cast<CExtPaintManager::DockMarkerBeta2*>(p.get()) != nullptr, c.bFramed) << c.nStyle;
    if (p != nullptr) {
      EXPECT_TRUE(p->IsEmpty()) << c.nStyle;
    }
    RECT rc{-9, -9, -9, -9};
    m_pPM->GetDockMarkerMetrics(rc);
    EXPECT_EQ(Text(rc), c.metrics) << c.nStyle;
    EXPECT_EQ(m_pPM->DockMarker_IsAdjustable(0), c.bAdjustable) << c.nStyle;
    // An unknown style makes no markers and no windows (never throws).
    if (!c.bMade) {
      m_windows.resize(1);
      EXPECT_FALSE(m_pPM->DockMarker_Create(nullptr, 5, kArea, m_windows)) << c.nStyle;
      EXPECT_TRUE(m_windows.empty()) << c.nStyle;
    }
  }
}

TEST_F(DockMarkerTest, MarkersTakeTheLayoutsPlacesImagesAndRegions) {
  for (int nStyle : {3, 1}) {
    m_pPM->SetDockMarkerStyle(nStyle);
    std::unique_ptr<CExtPaintManager::DockMarkerBase> p = m_pPM->CreateDockMarker();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Create(false, -1, kArea));
    EXPECT_TRUE(p->IsEmpty());
    EXPECT_FALSE(p->Create(false, 7, kArea));
    EXPECT_TRUE(p->IsEmpty());
    for (int nType : {5, 6}) {
      ASSERT_TRUE(p->Create(false, nType, kArea)) << nStyle << "/" << nType;
      EXPECT_EQ(p->m_nType, nType);
      EXPECT_TRUE(p->m_bmpNormal.IsEmpty()) << "a set has no image of its own";
      const std::vector<Entry> expected = Expected(nStyle, nType, false);
      ASSERT_EQ(p->m_children.size(), expected.size());
      for (size_t i = 0; i < expected.size(); ++i) {
        const CExtPaintManager::DockMarkerBase& m = *p->m_children[i];
        const std::string where = std::to_string(nStyle) + "/" + std::to_string(nType) + "#" + std::to_string(i);
        EXPECT_EQ(m.m_nType, expected[i].nType) << where;
        EXPECT_EQ(Text(m.m_rc), Text(expected[i].rc)) << where;
        EXPECT_EQ(m.m_bOuterArrow, nType == 5) << where;
        EXPECT_EQ(m.m_bmpOuter.IsEmpty(), expected[i].frame.nId == 0) << where;
        EXPECT_EQ(m.m_size.cx, expected[i].rc.right - expected[i].rc.left) << where;
        EXPECT_EQ(m.m_size.cy, expected[i].rc.bottom - expected[i].rc.top) << where;
        // The region is the picture less its green key: the corners are
        // key in every image, the middle is not.
        ASSERT_NE(m.m_rgn.GetSafeHandle(), HGDIOBJ(NULL)) << where;
        HRGN hRgn = static_cast<HRGN>(m.m_rgn.GetSafeHandle());
        EXPECT_FALSE(::PtInRegion(hRgn, 0, 0)) << where;
        EXPECT_FALSE(::PtInRegion(hRgn, m.m_size.cx - 1, m.m_size.cy - 1)) << where;
        EXPECT_TRUE(::PtInRegion(hRgn, m.m_size.cx / 2, m.m_size.cy / 2)) << where;
      }
    }
    // A single marker is placed in its box by its own image's size.
    ASSERT_TRUE(p->Create(true, 2, kArea));
    EXPECT_TRUE(p->m_children.empty());
    EXPECT_EQ(Text(p->m_rc), Text(Expected(nStyle, 2, true).front().rc));
    EXPECT_FALSE(p->m_bOuterArrow);
  }
}

TEST_F(DockMarkerTest, WindowsAreMadeHiddenAtTheMarkersPlaces) {
  for (int nType : {5, 6}) {
    const std::vector<Entry> expected = Expected(3, nType, false);
    ASSERT_TRUE(m_pPM->DockMarker_Create(nullptr, nType, kArea, m_windows)) << nType;
    // The cross and the set have no image: only their children make windows.
    ASSERT_EQ(m_windows.size(), expected.size()) << nType;
    for (size_t i = 0; i < expected.size(); ++i) {
      const CExtDynDockMarkerWnd& wnd = *m_windows[i];
      ASSERT_TRUE(::IsWindow(wnd.GetSafeHwnd())) << nType << "#" << i;
      EXPECT_FALSE(::IsWindowVisible(wnd.GetSafeHwnd())) << nType << "#" << i;
      EXPECT_NE(::GetWindowLongPtrA(wnd.GetSafeHwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << nType << "#" << i;
      EXPECT_EQ(Text(WindowRect(wnd)), Text(expected[i].rc)) << nType << "#" << i;
      EXPECT_EQ(wnd.GetMarkerType(), expected[i].nType) << nType << "#" << i;
      EXPECT_EQ(wnd.IsOuterArrow(), nType == 5) << nType << "#" << i;
      HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
      EXPECT_EQ(::GetWindowRgn(wnd.GetSafeHwnd(), hRgn), COMPLEXREGION) << nType << "#" << i;
      EXPECT_FALSE(::PtInRegion(hRgn, 0, 0)) << nType << "#" << i;
      ::DeleteObject(hRgn);
    }
    // A click neither activates a marker nor reaches it.
    EXPECT_EQ(::SendMessageA(m_windows[0]->GetSafeHwnd(), WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATEANDEAT);
  }
  // Making a set anew destroys the windows of the old one.
  const HWND hOld = m_windows[0]->GetSafeHwnd();
  ASSERT_TRUE(m_pPM->DockMarker_Create(nullptr, 5, kArea, m_windows));
  EXPECT_FALSE(::IsWindow(hOld));
  EXPECT_EQ(m_windows.size(), 4u);
}

// The screen over a marker window's rectangle shows the marker's own
// picture inside its region and, through the green key, what was there
// before (the desktop): no key colour, no hole in the picture.
int MismatchesOnScreen(CExtDynDockMarkerWnd& wnd, const orvo::test::Image& before, const orvo::test::Image& after,
                       std::string* pFirst) {
  const RECT rc = WindowRect(wnd);
  const int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
  pmtest::DibCanvas picture(cx, cy, RGB(255, 0, 255));
  wnd.PaintMarker(picture.Dc());
  HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
  ::GetWindowRgn(wnd.GetSafeHwnd(), hRgn);
  int n = 0;
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) {
      const size_t i = (static_cast<size_t>(y) * cx + x) * 3;
      const COLORREF clrSeen = RGB(after.pixels[i], after.pixels[i + 1], after.pixels[i + 2]);
      const COLORREF clrWant = ::PtInRegion(hRgn, x, y)
                                   ? picture.Color(x, y)
                                   : RGB(before.pixels[i], before.pixels[i + 1], before.pixels[i + 2]);
      if (clrSeen != clrWant && n++ == 0 && pFirst != nullptr) {
        char sz[96];
        std::snprintf(sz, sizeof(sz), "(%d, %d) seen 0x%06lX, wanted 0x%06lX", x, y,
                      static_cast<unsigned long>(clrSeen), static_cast<unsigned long>(clrWant));
        *pFirst = sz;
      }
    }
  ::DeleteObject(hRgn);
  return n;
}

// Shows the windows and waits until the screen over each shows its
// picture and, through the key, what was there before; true when all do.
bool ShowAndCompare(const std::vector<CExtDynDockMarkerWnd*>& windows, const char* pszWhat) {
  std::vector<orvo::test::Image> before;
  for (CExtDynDockMarkerWnd* p : windows) before.push_back(orvo::test::CaptureScreen(WindowRect(*p)));
  for (CExtDynDockMarkerWnd* p : windows) ::ShowWindow(p->GetSafeHwnd(), SW_SHOWNOACTIVATE);
  std::vector<int> mismatches(windows.size(), -1);
  std::vector<std::string> first(windows.size());
  const bool bShown = orvo::test::PumpMessagesUntil(
      [&] {
        bool bAll = true;
        for (size_t i = 0; i < windows.size(); ++i) {
          const orvo::test::Image after = orvo::test::CaptureScreen(WindowRect(*windows[i]));
          mismatches[i] = MismatchesOnScreen(*windows[i], before[i], after, &first[i]);
          bAll = bAll && mismatches[i] == 0;
        }
        return bAll;
      },
      30000);
  for (size_t i = 0; i < windows.size(); ++i)
    EXPECT_EQ(mismatches[i], 0) << pszWhat << " #" << i << " type " << windows[i]->GetMarkerType() << " at "
                                << Text(WindowRect(*windows[i])) << ": " << first[i];
  return bShown;
}

TEST_F(DockMarkerTest, ShownMarkersShowTheDesktopThroughTheirKey) {
  ASSERT_TRUE(m_pPM->DockMarker_Create(nullptr, 5, kArea, m_windows));
  MarkerWindows cross;
  ASSERT_TRUE(m_pPM->DockMarker_Create(nullptr, 6, RECT{220, 150, 420, 350}, cross));
  ASSERT_EQ(cross.size(), 5u);
  // The outer arrows and the cross's centre over the desktop; then the
  // cross's arrows, which lie over the centre, show it through their key.
  std::vector<CExtDynDockMarkerWnd*> first, arrows;
  for (const std::unique_ptr<CExtDynDockMarkerWnd>& p : m_windows) first.push_back(p.get());
  first.push_back(cross[0].get());
  for (size_t i = 1; i < cross.size(); ++i) arrows.push_back(cross[i].get());
  EXPECT_TRUE(ShowAndCompare(first, "outer arrow or centre"));
  EXPECT_TRUE(ShowAndCompare(arrows, "arrow of the cross"));
  orvo::test::WritePng("dock_markers_screen.png", orvo::test::CaptureScreen(RECT{100, 80, 540, 420}));
}

TEST_F(DockMarkerTest, FramedStylesOutlineTheHotArrowAndTheCentresArm) {
  ASSERT_TRUE(m_pPM->DockMarker_Create(nullptr, 6, kArea, m_windows));
  ASSERT_EQ(m_windows.size(), 5u);
  CExtDynDockMarkerWnd& centre = *m_windows[0];
  CExtDynDockMarkerWnd& top = *m_windows[1];
  CExtDynDockMarkerWnd& right = *m_windows[4];
  ASSERT_EQ(right.GetMarkerType(), 3);
  const RECT rcTop = WindowRect(top);
  const int cx = rcTop.right - rcTop.left, cy = rcTop.bottom - rcTop.top;
  auto paint = [](CExtDynDockMarkerWnd& wnd, pmtest::DibCanvas& canvas) { wnd.PaintMarker(canvas.Dc()); };
  // Hot: top, left and right lines, open toward the centre (the bottom).
  for (int nStyle : {3, 1}) {
    m_pPM->SetDockMarkerStyle(nStyle);
    for (bool bHot : {true, false}) {
      top.SetHoverState(bHot ? CExtDynDockMarkerWnd::kHovered : CExtDynDockMarkerWnd::kNotHovered);
      pmtest::DibCanvas canvas(cx, cy, RGB(255, 0, 255));
      paint(top, canvas);
      const bool bOutline = bHot && nStyle == 3;
      for (const POINT& pt : {POINT{cx / 2, 0}, POINT{0, cy / 2}, POINT{cx - 1, cy / 2}})
        EXPECT_EQ(canvas.Color(pt.x, pt.y) == kOutline, bOutline)
            << "style " << nStyle << " hot " << bHot << " at " << pt.x << "," << pt.y;
      EXPECT_NE(canvas.Color(cx / 2, cy - 1), kOutline) << "the side toward the centre stays open";
    }
  }
  m_pPM->SetDockMarkerStyle(3);
  // The centre outlines the arm of its hot arrow.
  for (HWND hHot : {right.GetSafeHwnd(), HWND(NULL)}) {
    centre.SetHotArrowWnd(hHot);
    pmtest::DibCanvas canvas(88, 88, RGB(255, 0, 255));
    paint(centre, canvas);
    for (const POINT& pt : {POINT{70, 29}, POINT{70, 57}, POINT{87, 40}})
      EXPECT_EQ(canvas.Color(pt.x, pt.y) == kOutline, hHot != NULL) << pt.x << "," << pt.y;
    EXPECT_NE(canvas.Color(40, 0), kOutline) << "the top arm is not outlined";
  }
}

TEST_F(DockMarkerTest, PlainMarkersAreTintedAndFramedOnesAreNot) {
  pmtest::InstallLook(pmtest::kLooks[0]);
  CExtPaintManager* pm = CurrentPaintManager();
  const struct {
    int nStyle, nType;
    bool bHoverLighter;
  } cases[] = {{1, 0, true}, {1, 3, true}, {1, 4, false}, {3, 0, false}};
  for (const auto& c : cases) {
    pm->SetDockMarkerStyle(c.nStyle);
    std::unique_ptr<CExtPaintManager::DockMarkerBase> p = pm->CreateDockMarker();
    ASSERT_TRUE(p->Create(false, c.nType, kArea)) << c.nStyle << "/" << c.nType;
    // A pixel of the picture's face, and a key corner.
    const int x = p->m_size.cx / 2, y = p->m_size.cy / 2 + 8;
    const COLORREF clrNormal = p->m_bmpNormal.GetPixelColor(x, y), clrHover = p->m_bmpHover.GetPixelColor(x, y);
    const auto light = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    EXPECT_EQ(light(clrHover) > light(clrNormal), c.bHoverLighter)
        << c.nStyle << "/" << c.nType << " normal " << std::hex << clrNormal << " hover " << clrHover;
    if (!c.bHoverLighter) {
      EXPECT_EQ(clrHover, clrNormal);
    }
    EXPECT_EQ(p->m_bmpHover.GetPixelColor(0, 0), RGB(0, 255, 0)) << "the key is never tinted";
  }
}

TEST_F(DockMarkerTest, DragHighlightUsesTheStylesFillAndTheSystemBorder) {
  const int w = 40, h = 30;
  const std::uint32_t paper = 0x00C8C8C8;
  const struct {
    int nLook, nStyle;
    COLORREF clrFill, clrWant;
  } cases[] = {
      {4, 3, RGB(255, 0, 0), ExtPmDockMarker::kFramedHighlight},  // framed: always 0xC44000
      {0, 1, RGB(255, 0, 0), RGB(255, 0, 0)},
      {0, 1, COLORREF(-1), ::GetSysColor(COLOR_HIGHLIGHT)},
  };
  for (const auto& c : cases) {
    CExtPaintManager* pm = pmtest::InstallLook(pmtest::kLooks[c.nLook]);
    pm->SetDockMarkerStyle(c.nStyle);
    std::vector<std::uint32_t> px(static_cast<size_t>(w) * h, paper), want = px;
    pm->PaintDragHighlight(reinterpret_cast<DWORD*>(px.data()), w, h, false, false, RECT{}, RECT{}, c.clrFill,
                           COLORREF(-1), 2);
    ExtPmDockMarker::HighlightSpec spec;
    spec.clrFill = c.clrWant;
    spec.clrBorder = ::GetSysColor(COLOR_ACTIVEBORDER);
    spec.nBorderWidth = 2;
    ExtPmDockMarker::BlendHighlight(want.data(), w, h, spec);
    EXPECT_EQ(px, want) << "look " << c.nLook << " style " << c.nStyle;
    EXPECT_NE(px[static_cast<size_t>(h / 2) * w + w / 2], px[0]) << "fill and border differ";
  }
}

// A marker places itself in its box by SetPosition: a plain arrow at its
// box edge by its image's size; an outer arrow of the framed styles loads
// its frame there, takes the frame's size and region, stands in from the
// edge by the marker metric and knows where its arrow sits in the frame;
// a cross's arrow moves toward the centre in the framed styles only. The
// images come from the module and resource type the caller names.
TEST_F(DockMarkerTest, SetPositionPlacesTheMarkerAndFramesTheOuterArrows) {
  const std::vector<Entry> outer = Expected(3, 5, false);
  const std::vector<Entry> cross = Expected(3, 6, false);
  for (int nType = 0; nType < 4; ++nType) {
    const std::string what = "type " + std::to_string(nType);
    std::unique_ptr<CExtPaintManager::DockMarkerBase> p = m_pPM->CreateDockMarker();
    p->m_bOuterArrow = true;
    const ImageSpec image = ExtPmDockMarker::ArrowImage(3, nType);
    ASSERT_TRUE(p->CreateFromResource(kArea, nType, ExtPmDockMarker::kKeyColor, image.nId, 0)) << what;
    EXPECT_FALSE(p->m_bmpOuter.IsEmpty()) << what << ": the frame is loaded";
    EXPECT_EQ(Text(p->m_rc), Text(outer[static_cast<size_t>(nType)].rc)) << what;
    EXPECT_EQ(p->m_ptArrowOffset.x, outer[static_cast<size_t>(nType)].ptArrowOffset.x) << what;
    EXPECT_EQ(p->m_ptArrowOffset.y, outer[static_cast<size_t>(nType)].ptArrowOffset.y) << what;
    const ImageSpec frame = ExtPmDockMarker::OuterFrameImage(nType);
    EXPECT_EQ(p->m_size.cx, frame.cx) << what;
    EXPECT_EQ(p->m_size.cy, frame.cy) << what;
    // The frame shapes the window: a point inside the frame but outside the
    // arrow's own picture belongs to the region.
    ASSERT_NE(p->m_rgn.GetSafeHandle(), HGDIOBJ(NULL));
    EXPECT_TRUE(::PtInRegion(static_cast<HRGN>(p->m_rgn.GetSafeHandle()), frame.cx / 2, 2)) << what;
    // An arrow of a cross: no frame, moved toward the given centre.
    std::unique_ptr<CExtPaintManager::DockMarkerBase> pArrow = m_pPM->CreateDockMarker();
    ASSERT_TRUE(pArrow->CreateFromResource(kArea, nType, ExtPmDockMarker::kKeyColor, image.nId, 0)) << what;
    EXPECT_TRUE(pArrow->m_bmpOuter.IsEmpty()) << what;
    std::unique_ptr<CExtPaintManager::DockMarkerBase> pCentre = m_pPM->CreateDockMarker();
    ASSERT_TRUE(pCentre->Create(true, 4, kArea));
    const RECT rcBox = ExtPmDockMarker::CrossBox(kArea, pCentre->m_size);
    pArrow->SetPosition(nType, rcBox, pCentre.get());
    EXPECT_EQ(Text(pArrow->m_rc), Text(cross[static_cast<size_t>(nType) + 1].rc)) << what << " in a cross";
    pArrow->SetPosition(nType, rcBox, nullptr);
    EXPECT_EQ(Text(pArrow->m_rc), Text(ExtPmDockMarker::PlaceInBox(nType, rcBox, pArrow->m_size)))
        << what << " without a centre";
  }
  // The plain style's marker is never nudged toward a centre.
  m_pPM->SetDockMarkerStyle(1);
  std::unique_ptr<CExtPaintManager::DockMarkerBase> pPlain = m_pPM->CreateDockMarker();
  ASSERT_TRUE(pPlain->CreateFromResource(kArea, 0, ExtPmDockMarker::kKeyColor, 30347, 0));
  pPlain->SetPosition(0, kArea, pPlain.get());
  EXPECT_EQ(Text(pPlain->m_rc), Text(ExtPmDockMarker::PlaceInBox(0, kArea, pPlain->m_size)));
  // The module and the resource type of each image.
  const HINSTANCE hHere = ::GetModuleHandleA(NULL), hOther = ::GetModuleHandleA("kernel32.dll");
  EXPECT_TRUE(pPlain->CreateFromResource(kArea, 0, ExtPmDockMarker::kKeyColor, 30347, 30343, RT_BITMAP, hHere,
                                         RT_BITMAP, hHere));
  EXPECT_FALSE(pPlain->CreateFromResource(kArea, 0, ExtPmDockMarker::kKeyColor, 30347, 0, RT_RCDATA, hHere));
  EXPECT_FALSE(pPlain->CreateFromResource(kArea, 0, ExtPmDockMarker::kKeyColor, 30347, 0, RT_BITMAP, hOther));
  EXPECT_FALSE(pPlain->CreateFromResource(kArea, 0, ExtPmDockMarker::kKeyColor, 30347, 30343, RT_BITMAP, hHere,
                                          RT_BITMAP, hOther))
      << "the hover image from a module without it";
}

// The plain markers' tint by the Windows XP colour scheme in the Office
// looks, and the drop highlight's fill when the caller gives none.
TEST_F(DockMarkerTest, PlainMarkersAndTheHighlightFollowTheColourScheme) {
  const int nOldOverride = g_PaintManager.GetSchemeOverride();
  CExtBitmap raw;
  ASSERT_TRUE(raw.LoadBmpResource(MAKEINTRESOURCE(30347), RT_BITMAP, NULL, true));
  const int x = 43 / 2, y = 30 / 2 + 8;
  const COLORREF clrRaw = raw.GetPixelColor(x, y);
  ASSERT_NE(clrRaw, RGB(0, 255, 0)) << "a pixel of the picture's face";
  struct Case {
    int nLook, nScheme, nBits;
    double normal[3], hover[3], both[3];  // hue, lightness, saturation changes
    COLORREF clrFill;                     // -1: the system's highlight colour
  } const cases[] = {
      {2, 1, 32, {0, 0, 0}, {0, 0.35, 0}, {0, 0, 0}, 0x800000},
      {2, 2, 32, {0, 0, 0}, {0, 0.35, 0}, {0.6, 0, -0.45}, 0x83BBAA},
      {2, 3, 32, {0, 0, 0}, {0, 0.35, 0}, {0, 0, -0.85}, 0x906060},
      {4, 2, 32, {0, 0, 0}, {0, 0.35, 0}, {0.6, 0, -0.45}, 0x83BBAA},
      {2, 0, 32, {0, 0, 0}, {0, 0.35, 0}, {0, 0, 0}, COLORREF(-1)},
      {1, 2, 32, {0, 0, 0}, {0, 0.35, 0}, {0, 0, 0}, COLORREF(-1)},
      {2, 1, 8, {0, -0.15, -1.0}, {0, 0.3, -1.0}, {0, 0, 0}, COLORREF(-1)},
  };
  auto adjust = [](COLORREF clr, const double* d) {
    return (d[0] == 0 && d[1] == 0 && d[2] == 0) ? clr : AdjustColorHls(clr, d[0], d[1], d[2]);
  };
  for (const Case& c : cases) {
    g_PaintManager.SetSchemeOverride(c.nScheme);
    g_PaintManager.SetScreenBitsOverride(c.nBits);
    CExtPaintManager* pm = pmtest::InstallLook(pmtest::kLooks[c.nLook]);
    pm->SetDockMarkerStyle(1);
    const std::string what = std::string(pmtest::kLooks[c.nLook].name) + ", scheme " + std::to_string(c.nScheme) +
                             ", " + std::to_string(c.nBits) + " bits";
    ASSERT_EQ(pm->GetXpColorScheme(), c.nScheme) << what;
    std::unique_ptr<CExtPaintManager::DockMarkerBase> p = pm->CreateDockMarker();
    ASSERT_TRUE(p->Create(false, 0, kArea)) << what;
    EXPECT_EQ(p->m_bmpNormal.GetPixelColor(x, y), adjust(adjust(clrRaw, c.normal), c.both)) << what << ": normal";
    EXPECT_EQ(p->m_bmpHover.GetPixelColor(x, y), adjust(adjust(clrRaw, c.hover), c.both)) << what << ": hover";
    // The highlight at more than 8 bits.
    if (c.nBits > 8) {
      const int w = 20, h = 10;
      std::vector<std::uint32_t> px(static_cast<size_t>(w) * h, 0x00C8C8C8), want = px;
      pm->PaintDragHighlight(reinterpret_cast<DWORD*>(px.data()), w, h, false, false, RECT{}, RECT{}, COLORREF(-1),
                             COLORREF(-1), 0);
      ExtPmDockMarker::HighlightSpec spec;
      spec.clrFill = c.clrFill != COLORREF(-1) ? c.clrFill : ::GetSysColor(COLOR_HIGHLIGHT);
      ExtPmDockMarker::BlendHighlight(want.data(), w, h, spec);
      EXPECT_EQ(px, want) << what << ": the highlight's fill";
    }
  }
  g_PaintManager.SetSchemeOverride(nOldOverride);
  g_PaintManager.SetScreenBitsOverride(0);
  pmtest::InstallLook(pmtest::kLooks[4]);
}

}  // namespace
