// The skinned frame operations of the looks: only the Office 2007 looks
// have one; the R1 skin's borders, region, hit rectangles (with the
// window's own resize limits) and painting into a DIB, probed at the glyph
// and background pixels the skins put there.
#include <gtest/gtest.h>

#include <string>

#include "ExtCmdIcon.h"
#include "ExtGdiPlatform.h"
#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "pm_looks.h"

namespace {

using pmtest::RgbText;

// Gives a rectangle as "left,top,right,bottom", so that a failed comparison prints all four edges
// at once.
std::string Text(const RECT& rc) {
  return std::to_string(rc.left) + "," + std::to_string(rc.top) + "," + std::to_string(rc.right) + "," +
         std::to_string(rc.bottom);
}

// How the test window answers WM_GETMINMAXINFO.
enum class MinMax { kUntouched, kFixedWidth, kNotTaken };
// The window procedure is a plain callback without access to the fixture, so the tests choose its
// answer through this variable.
MinMax g_minMax = MinMax::kUntouched;

// Plays three kinds of window. Untouched leaves the message to the default procedure, fixed width
// sets equal limits across, and not taken returns a nonzero value, which says that the message was
// not handled.
LRESULT CALLBACK FrameTestProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  if (nMsg == WM_GETMINMAXINFO && g_minMax != MinMax::kUntouched) {
    if (g_minMax == MinMax::kNotTaken) return 1;
    MINMAXINFO* p = reinterpret_cast<MINMAXINFO*>(lParam);
    // Equal smallest and largest widths leave nothing to resize across; the height limits stay as
    // the caller filled them in.
    p->ptMinTrackSize.x = p->ptMaxTrackSize.x = 200;
    return 0;
  }
  return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

// Gives each test a window of 200 x 100 that is never shown, since the frame operations only read
// its style, position and size limits. TearDown puts the R1 look back, because tests here install
// others and some start from the current paint manager without choosing a look.
class NcFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof(wc));
    wc.lpfnWndProc = FrameTestProc;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.lpszClassName = "PmNcFrameTest";
    ::RegisterClassA(&wc);
    m_hWnd = ::CreateWindowA("PmNcFrameTest", "Friends", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, NULL, NULL, NULL,
                             NULL);
    ASSERT_NE(m_hWnd, HWND(NULL));
    g_minMax = MinMax::kUntouched;
  }
  void TearDown() override {
    ::DestroyWindow(m_hWnd);
    pmtest::InstallLook(pmtest::kLooks[4]);
  }
  CWnd* Wnd() const { return CWnd::FromHandle(m_hWnd); }
  HWND m_hWnd = NULL;
};

TEST_F(NcFrameTest, OnlyTheOffice2007LooksHaveAFrame) {
  for (int nLook = 0; nLook < 5; ++nLook) {
    CExtPaintManager* pm = pmtest::InstallLook(pmtest::kLooks[nLook]);
    const char* name = pmtest::kLooks[nLook].name;
    // Looks 3 and 4 both support the frame, but only look 4, R1, has measures of its own. Look 3
    // answers with empty borders and no region.
    const bool b2007 = nLook >= 3;
    EXPECT_EQ(pm->NcFrame_IsSupported(Wnd()), b2007) << name;
    EXPECT_FALSE(pm->NcFrame_IsSupported(nullptr)) << name;
    // Filled with ones so that the zeros expected from the other looks prove that the call wrote
    // them, not that it left the rectangle alone.
    RECT rcBorders{1, 1, 1, 1}, rcWithCaption{1, 1, 1, 1}, rc{1, 1, 1, 1};
    pm->NcFrame_GetBorderRects(rcBorders, rcWithCaption, Wnd());
    pm->NcFrame_GetHtRect(rc, HTCAPTION, false, true, true, nullptr, Wnd());
    RECT r[6];
    pm->NcFrame_CalcCaptionRects(nullptr, "Friends", 0, r[0], r[1], r[2], r[3], r[4], r[5], Wnd());
    const bool bR1 = nLook == 4;
    EXPECT_EQ(Text(rcBorders), bR1 ? "3,4,3,2" : "0,0,0,0") << name;
    // The top margin with the caption is the border plus the caption height, 4 + 26 = 30; the
    // other three sides do not change.
    EXPECT_EQ(Text(rcWithCaption), bR1 ? "3,30,3,2" : "0,0,0,0") << name;
    if (!b2007) {
      EXPECT_EQ(Text(rc), "0,0,0,0") << name;
      for (const RECT& x : r) EXPECT_TRUE(::IsRectEmpty(&x)) << name;
    }
    HRGN hRgn = pm->NcFrame_GenerateSkinFrameRgn(RECT{0, 0, 200, 100}, Wnd());
    EXPECT_EQ(hRgn != NULL, bR1) << name;
    // The region belongs to the caller, who has to delete it.
    if (hRgn != NULL) ::DeleteObject(hRgn);
  }
}

TEST_F(NcFrameTest, R1RegionCutsTheRoundedCorners) {
  CExtPaintManager* pm = CurrentPaintManager();
  HRGN hRgn = pm->NcFrame_GenerateSkinFrameRgn(RECT{0, 0, 200, 100}, Wnd());
  ASSERT_NE(hRgn, HRGN(NULL));
  // Each pair of points brackets the cut: on the top row x = 2 is outside and x = 3 inside, and
  // the right side mirrors this with 199 - 3 = 196. PtInRegion leaves out the right and bottom
  // edges, so 199 and 99 are the last pixels of the window.
  const struct {
    int x, y;
    bool bIn;
  } points[] = {{0, 0, false}, {2, 0, false}, {1, 1, false}, {3, 0, true}, {0, 3, true},  {199, 0, false},
                {196, 0, true}, {0, 99, false}, {199, 99, false}, {100, 50, true}, {100, 0, true}};
  for (const auto& p : points) EXPECT_EQ(::PtInRegion(hRgn, p.x, p.y) != FALSE, p.bIn) << p.x << "," << p.y;
  ::DeleteObject(hRgn);
}

TEST_F(NcFrameTest, ResizeDirectionsComeFromTheWindowsLimits) {
  CExtPaintManager* pm = CurrentPaintManager();
  RECT rc;
  // The flags passed are all clear, so a border that appears here was allowed by the window's own
  // answer. With a fixed width the left border goes and the top one widens from 3..197 to 0..200,
  // as there are no corners left to make room for.
  const struct {
    MinMax minMax;
    const char* left;  // HTLEFT, asked with both resize flags clear
    const char* top;
  } cases[] = {{MinMax::kUntouched, "0,4,3,98", "3,0,197,4"},
               {MinMax::kFixedWidth, "0,0,0,0", "0,0,200,4"},
               {MinMax::kNotTaken, "0,0,0,0", "0,0,0,0"}};
  for (const auto& c : cases) {
    g_minMax = c.minMax;
    EXPECT_EQ(Text(pm->NcFrame_GetHtRect(rc, HTLEFT, false, false, false, nullptr, Wnd())), c.left)
        << static_cast<int>(c.minMax);
    EXPECT_EQ(Text(pm->NcFrame_GetHtRect(rc, HTTOP, false, false, false, nullptr, Wnd())), c.top)
        << static_cast<int>(c.minMax);
  }
  // A window that does not take the message keeps what the caller passed.
  EXPECT_EQ(Text(pm->NcFrame_GetHtRect(rc, HTLEFT, false, true, false, nullptr, Wnd())), "0,0,3,100");
  // Screen coordinates.
  RECT rcWnd;
  ::GetWindowRect(m_hWnd, &rcWnd);
  // The third argument asks for screen coordinates; the corner is as wide as the right border, 3,
  // and as high as the bottom one, 2.
  pm->NcFrame_GetHtRect(rc, HTBOTTOMRIGHT, true, true, true, nullptr, Wnd());
  EXPECT_EQ(Text(rc), Text(RECT{rcWnd.right - 3, rcWnd.bottom - 2, rcWnd.right, rcWnd.bottom}));
}

// A 16 x 16 icon of one opaque colour.
void SolidIcon(CExtCmdIcon& icon, COLORREF clr) {
  void* pBits = nullptr;
  HBITMAP hBitmap = ExtGdiPlatform::CreateSection32(NULL, 16, 16, &pBits);
  ASSERT_NE(hBitmap, HBITMAP(NULL));
  DWORD* p = static_cast<DWORD*>(pBits);
  // A COLORREF keeps red in its lowest byte while the bitmap's pixels keep blue there, so red and
  // blue change places. The top byte is the alpha: RGB(200, 0, 0) becomes 0xFFC80000, fully
  // opaque.
  for (int i = 0; i < 256; ++i) p[i] = 0xFF000000 | (GetRValue(clr) << 16) | (GetGValue(clr) << 8) | GetBValue(clr);
  icon.AssignFromHBITMAP(hBitmap);
}

// The six caption rectangles of one layout, kept so that a test can probe pixels relative to the
// buttons actually painted.
struct Painted {
  RECT icon, text, help, minimize, maximize, close;
};

// Paints the frame of the 200 x 100 test window into the canvas.
Painted PaintFrame(CExtPaintManager& pm, CWnd* pWnd, pmtest::DibCanvas& canvas, const CExtCmdIcon* pIcon,
                   bool bActive, bool bZoomed, int nClose, int nMax, int nMin) {
  Painted p;
  // The layout call hands back minimize, maximize, close, while the paint call below takes close,
  // maximize, minimize. All of them are plain rectangles, so the compiler would not notice a
  // mix-up.
  pm.NcFrame_CalcCaptionRects(pIcon, "Friends", 0, p.icon, p.text, p.help, p.minimize, p.maximize, p.close, pWnd);
  pm.NcFrame_Paint(canvas.Dc(), pIcon, "Friends", DT_LEFT | DT_VCENTER, 0, RECT{0, 0, 200, 100}, p.icon, p.text,
                   p.help, p.close, p.maximize, p.minimize, bActive, false, bZoomed, false, nClose, nMax, nMin,
                   pWnd);
  return p;
}

// The darkest channel value among the pixels of a rectangle.
int Darkest(pmtest::DibCanvas& canvas, const RECT& rc) {
  // Starts at the lightest value, so an empty rectangle gives 255. Taking the lowest of the three
  // channels finds grey text at its full colour even if only a few of its pixels are not blended
  // with the background.
  int nMin = 255;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) {
      const COLORREF c = canvas.Color(x, y);
      nMin = std::min({nMin, static_cast<int>(GetRValue(c)), static_cast<int>(GetGValue(c)),
                       static_cast<int>(GetBValue(c))});
    }
  return nMin;
}

TEST_F(NcFrameTest, R1PaintsSkinGlyphsTextAndIcon) {
  CExtPaintManager* pm = CurrentPaintManager();
  CExtCmdIcon icon;
  SolidIcon(icon, RGB(200, 0, 0));
  pmtest::DibCanvas active(200, 100, RGB(1, 2, 3));
  const HDC hDC = active.dc();
  // Unusual settings are put into the device context first, so that the checks after painting show
  // whether the painter gave back what it found.
  const int nStretch = ::SetStretchBltMode(hDC, BLACKONWHITE);
  const COLORREF clrText = ::SetTextColor(hDC, RGB(7, 8, 9));
  const HGDIOBJ hFont = ::GetCurrentObject(hDC, OBJ_FONT);
  // Close hot, maximize pressed, minimize disabled.
  const Painted p = PaintFrame(*pm, Wnd(), active, &icon, true, false, 2, 3, 0);
  EXPECT_EQ(Text(p.close), "172,4,196,27");
  EXPECT_EQ(Text(p.icon), "3,9,19,25");
  EXPECT_EQ(::GetStretchBltMode(hDC), BLACKONWHITE);
  EXPECT_EQ(::GetTextColor(hDC), RGB(7, 8, 9));
  EXPECT_EQ(::GetCurrentObject(hDC, OBJ_FONT), hFont);
  EXPECT_EQ(::GetBkMode(hDC), OPAQUE);
  ::SetStretchBltMode(hDC, nStretch);
  ::SetTextColor(hDC, clrText);
  EXPECT_TRUE(active.SavePng("nc_frame_r1_active.png"));

  // Glyph pixels (cell (6, 6) of close and maximize, (6, 14) of minimize,
  // each cell centred in its 24 x 23 button): hover, pressed, disabled.
  EXPECT_EQ(RgbText(active.Color(p.close.left + 7, p.close.top + 7)), RgbText(RGB(83, 96, 125)));
  // The 21 x 21 cell is centred in the 24 x 23 button, which moves it by (24 - 21) / 2 = 1 and (23
  // - 21) / 2 = 1. Cell position (6, 6) is therefore button position (7, 7).
  EXPECT_EQ(RgbText(active.Color(p.maximize.left + 7, p.maximize.top + 7)), RgbText(RGB(0, 0, 0)));
  EXPECT_EQ(RgbText(active.Color(p.minimize.left + 7, p.minimize.top + 15)), RgbText(RGB(0xA3, 0xA3, 0xA3)));
  // Backgrounds: yellow behind the hot button, orange behind the pressed
  // one, the blue caption behind the disabled one.
  const COLORREF hot = active.Color(p.close.left + 3, p.close.top + 12);
  // The probes sit three pixels from the button's left edge at half height, beside the glyph,
  // where only the background shows.
  const COLORREF pressed = active.Color(p.maximize.left + 3, p.maximize.top + 12);
  const COLORREF plain = active.Color(p.minimize.left + 3, p.minimize.top + 12);
  EXPECT_TRUE(GetRValue(hot) == 255 && GetGValue(hot) > 200 && GetBValue(hot) < 200) << RgbText(hot);
  EXPECT_TRUE(GetRValue(pressed) == 255 && GetGValue(pressed) < 200) << RgbText(pressed);
  EXPECT_TRUE(GetBValue(plain) > GetRValue(plain)) << RgbText(plain);
  EXPECT_EQ(RgbText(active.Color(10, 16)), RgbText(RGB(200, 0, 0)));  // the icon
  // The limit leaves a little room above 0x45, as text drawn with smoothing may have few pixels in
  // the pure colour.
  EXPECT_LE(Darkest(active, p.text), 0x50) << "caption text in 0x454545";

  // Inactive, zoomed: the restore glyph in its normal cell, the lighter text.
  pmtest::DibCanvas inactive(200, 100, RGB(1, 2, 3));
  const Painted q = PaintFrame(*pm, Wnd(), inactive, nullptr, false, true, 1, 1, 1);
  EXPECT_TRUE(inactive.SavePng("nc_frame_r1_inactive_zoomed.png"));
  EXPECT_EQ(RgbText(inactive.Color(q.maximize.left + 1 + 2 + 7, q.maximize.top + 1 + 1 + 5)),
            RgbText(RGB(0x45, 0x45, 0x45)));  // restore: "#######" from column 7 of row 5
  EXPECT_EQ(RgbText(inactive.Color(q.close.left + 7, q.close.top + 7)), RgbText(RGB(0x45, 0x45, 0x45)));
  const int nDarkest = Darkest(inactive, q.text);
  // Both limits matter: nothing below 0x90 means that the active colour 0x45 was not used, and
  // something below 0xE0 means that text was drawn at all.
  EXPECT_TRUE(nDarkest >= 0x90 && nDarkest < 0xE0) << "caption text in 0xA3A3A3: " << nDarkest;
}

TEST_F(NcFrameTest, TheCommonPartDrawsNoTextAndNoSkin) {
  CExtPaintManager* pm = pmtest::InstallLook(pmtest::kLooks[3]);
  pmtest::DibCanvas canvas(200, 100, RGB(1, 2, 3));
  PaintFrame(*pm, Wnd(), canvas, nullptr, true, false, 1, 1, 1);
  // Every seventh pixel both ways is sampled, 15 rows of 29. The canvas colour RGB(1, 2, 3) must
  // still be there, so any fill or stretched picture of the frame would show.
  for (int y = 0; y < 100; y += 7)
    for (int x = 0; x < 200; x += 7) ASSERT_EQ(canvas.Color(x, y), RGB(1, 2, 3)) << x << "," << y;
}

}  // namespace
