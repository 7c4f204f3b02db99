// The paint managers under Windows: identity, the holder's installs and
// notices, the colours of each look through the holder's seams, brushes,
// fonts, glyphs, gradients, inherited backgrounds and monitors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ExtBitmap.h"
#include "ExtButton.h"
#include "ExtGdiPlatform.h"
#include "ExtPaintManager.h"
#include "ExtPmBridge.h"
#include "ExtPmHolder.h"
#include "ExtPmMonitor.h"
#include "gdi_object_count.h"
#include "import_redirect.h"
#include "notice_log_bridge.h"
#include "pm_looks.h"
#include "pm_stand_ins.h"

namespace {

using pmtest::DibCanvas;
using pmtest::RgbText;

// Restores the holder's seams and installs the R1 look after each test.
class PaintManagerTest : public ::testing::Test {
 protected:
  void TearDown() override {
    g_PaintManager.SetSchemeOverride(-1);
    g_PaintManager.SetScreenBitsOverride(0);
    g_PaintManager.m_pfnGradientFill = m_pfnGradientFill;
    g_PaintManager.m_pfnAlphaBlend = m_pfnAlphaBlend;
  }
  FARPROC m_pfnGradientFill = g_PaintManager.m_pfnGradientFill;
  FARPROC m_pfnAlphaBlend = g_PaintManager.m_pfnAlphaBlend;
};

// The colours of the dump, by id.
std::map<std::string, std::string> DumpColors(CExtPaintManager& pm) {
  std::map<std::string, std::string> colors;
  const std::string csv = pmtest::DumpPaintManager(pm, "x");
  size_t pos = 0;
  while (pos < csv.size()) {
    const size_t end = csv.find('\n', pos);
    const std::string line = csv.substr(pos, end - pos);
    pos = end + 1;
    if (line.rfind("x,color,", 0) != 0) continue;
    const size_t comma = line.find(',', 8);
    colors[line.substr(8, comma - 8)] = line.substr(comma + 1);
  }
  return colors;
}

TEST_F(PaintManagerTest, ThemeIdsAndRunTimeClasses) {
  // Before the program installs its look, the default XP manager answers.
  EXPECT_EQ(CurrentPaintManager()->GetThemeId(), kExtThemeXp);
  const int kIds[] = {kExtThemeClassic, kExtThemeXp, kExtThemeOffice2003, kExtThemeOffice2003, kExtThemeOffice2007R1};
  const int kRowExtra[] = {6, 1, 1, 1, 1};
  for (int i = 0; i < 5; ++i) {
    CObject* pObject = pmtest::kLooks[i].pClass->CreateObject();
    ASSERT_NE(pObject, nullptr);
    ASSERT_TRUE(pObject->IsKindOf(RUNTIME_CLASS(CExtPaintManager)));
    CExtPaintManager* pm = static_cast<CExtPaintManager*>(pObject);
    EXPECT_EQ(pm->GetThemeId(), kIds[i]) << pmtest::kLooks[i].name;
    EXPECT_EQ(pm->GetMenuRowExtraSpace(), kRowExtra[i]);
    // Nothing is set up before the install.
    EXPECT_EQ(pm->LookColors().Table().GetSize(), 0);
    EXPECT_EQ(pm->GetColor(kExtClr3dFaceIn), ::GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(pm->GetBrush(5), ::GetSysColorBrush(COLOR_3DFACE));
    EXPECT_FALSE(pm->NcFrame_IsSupported(nullptr));
    delete pm;
  }
  EXPECT_TRUE(RUNTIME_CLASS(CExtPaintManagerOffice2007_R1)->IsDerivedFrom(RUNTIME_CLASS(CExtPaintManagerXP)));
  pmtest::InstallLook(pmtest::kLooks[4]);
  EXPECT_EQ(CurrentPaintManager()->GetThemeId(), kExtThemeOffice2007R1);
}

struct IdColor {
  int id;  // a role, or a table position below the roles
  COLORREF clr;
};

// The dump's line key of a colour id.
std::string Key(int nId) { return std::to_string(nId); }

TEST_F(PaintManagerTest, DumpOfTheR1LookHasItsKnownNumbers) {
  // Truncated HLS steps: the hot face's red is 211, not 212; the gray
  // base's 3D entries are tinted toward red. These hold in every scheme but
  // silver.
  const IdColor kExpected[] = {
      {kExtClr3dFaceIn, RGB(211, 228, 250)},
      {kExtClr3dLightOut, RGB(153, 153, 153)},
      {kExtXpClrSeparator, RGB(175, 175, 175)},
      {kExtXpClrHotPushedFace, RGB(40, 131, 232)},
      {kExtXpClrRarelyUsedFace, RGB(204, 203, 203)},
      {kExt2003ClrBackLight, RGB(226, 226, 226)},
      {kExt2003ClrText, RGB(6, 6, 6)},
      {kExtSysClr3dFace, RGB(205, 205, 205)},
      {kExtSysClr3dLight, RGB(230, 224, 224)},
      {kExtSysClr3dShadow, RGB(124, 101, 101)},
      {kExtSysClr3dDkShadow, RGB(51, 51, 51)},
      {kExt2003ClrGradientLight, RGB(239, 239, 239)},
  };
  for (int nScheme : {-1, 0, 1, 2}) {
    g_PaintManager.SetSchemeOverride(nScheme);
    CExtPaintManager* pm = pmtest::InstallLook(pmtest::kLooks[4]);
    std::map<std::string, std::string> colors = DumpColors(*pm);
    for (const IdColor& c : kExpected) EXPECT_EQ(colors[Key(c.id)], RgbText(c.clr)) << "id " << c.id << " scheme " << nScheme;
  }
  g_PaintManager.SetSchemeOverride(3);
  std::map<std::string, std::string> silver = DumpColors(*pmtest::InstallLook(pmtest::kLooks[4]));
  EXPECT_EQ(silver[Key(kExt2003ClrGradientLight)], RgbText(RGB(239, 239, 239)));
  // The Luna blue scheme through the seam over the detected scheme.
  g_PaintManager.SetSchemeOverride(1);
  std::map<std::string, std::string> blue = DumpColors(*pmtest::InstallLook(pmtest::kLooks[4]));
  EXPECT_EQ(blue[Key(kExtClrWindowTextOut)], RgbText(RGB(0, 45, 134)));
  g_PaintManager.SetSchemeOverride(0);
  std::map<std::string, std::string> none = DumpColors(*pmtest::InstallLook(pmtest::kLooks[4]));
  EXPECT_EQ(none[Key(kExtClrWindowIn)], RgbText(RGB(205, 205, 205)));
}

TEST_F(PaintManagerTest, PaletteScreensGetPatternBrushesAndThePlainXpColors) {
  g_PaintManager.SetScreenBitsOverride(8);
  CExtPaintManager* pm = pmtest::InstallLook(pmtest::kLooks[1]);
  EXPECT_EQ(pm->GetColor(kExtClr3dFaceOut), ::GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(pm->GetColor(kExtClr3dFaceIn), ::GetSysColor(COLOR_3DFACE));
  EXPECT_EQ(pm->GetColor(kExtXpClrLightFace), ::GetSysColor(COLOR_WINDOW));
  for (int i = 0; i < CExtPaintManager::kBlendBrushCount; ++i) {
    LOGBRUSH lb;
    ASSERT_NE(::GetObject(pm->BlendBrush(i), sizeof(lb), &lb), 0) << i;
    EXPECT_EQ(lb.lbStyle, UINT(BS_PATTERN)) << i;
  }
  g_PaintManager.SetScreenBitsOverride(16);
  pm = pmtest::InstallLook(pmtest::kLooks[1]);
  for (int i = 0; i < CExtPaintManager::kBlendBrushCount; ++i) {
    LOGBRUSH lb;
    ASSERT_NE(::GetObject(pm->BlendBrush(i), sizeof(lb), &lb), 0) << i;
    EXPECT_EQ(lb.lbStyle, UINT(BS_SOLID)) << i;
  }
  // Brush 0: the table face halfway to the highlight.
  LOGBRUSH lb;
  ::GetObject(pm->BlendBrush(0), sizeof(lb), &lb);
  const COLORREF f = pm->GetColor(15), h = pm->GetColor(20);
  EXPECT_EQ(RgbText(lb.lbColor), RgbText(RGB(GetRValue(f) + (GetRValue(h) - GetRValue(f)) / 2,
                                                 GetGValue(f) + (GetGValue(h) - GetGValue(f)) / 2,
                                                 GetBValue(f) + (GetBValue(h) - GetBValue(f)) / 2)));
}

TEST_F(PaintManagerTest, TheNineteenFontsAndMarlett) {
  CExtPaintManager* pm = pmtest::InstallLook(pmtest::kLooks[4]);
  for (int i = 0; i < CExtPaintManager::kFontCount; ++i)
    EXPECT_NE(pm->Font(static_cast<CExtPaintManager::EFont>(i)).GetSafeHandle(), nullptr) << i;
  LOGFONT lf;
  pm->Font(CExtPaintManager::kFontGlyph).GetLogFont(&lf);
  EXPECT_STREQ(lf.lfFaceName, "Marlett");
  EXPECT_EQ(lf.lfCharSet, SYMBOL_CHARSET);
  pm->Font(CExtPaintManager::kFontBold).GetLogFont(&lf);
  EXPECT_EQ(lf.lfWeight, 900);
  pm->Font(CExtPaintManager::kFontBar270).GetLogFont(&lf);
  EXPECT_EQ(lf.lfEscapement, 2700);
}

TEST_F(PaintManagerTest, HundredNoticesKeepTheGdiObjectCountFlat) {
  // Wine's GetGuiResources is a stub: the test kit counts the objects made
  // and freed through this program's own imports.
  ASSERT_TRUE(orvo::test::GdiObjectCount::Install());
  pmtest::InstallLook(pmtest::kLooks[4]);
  // One notice first, so that the fonts and brushes counted are this
  // program's own from here on.
  g_PaintManager.OnSysColorChange(nullptr);
  const orvo::test::GdiObjectCount::Snapshot before = orvo::test::GdiObjectCount::Take();
  ASSERT_GT(before.Total(), 0);
  const int nTableSize = CurrentPaintManager()->LookColors().Table().GetSize();
  for (int i = 0; i < 50; ++i) {
    g_PaintManager.OnSysColorChange(nullptr);
    g_PaintManager.OnSettingChange(nullptr, 0, nullptr);
  }
  EXPECT_EQ(before, orvo::test::GdiObjectCount::Take()) << orvo::test::GdiObjectCount::Describe(before);
  EXPECT_EQ(CurrentPaintManager()->LookColors().Table().GetSize(), nTableSize);
}

// msimg32's AlphaBlend behind a counter, put in the holder's place.
int g_nHeldBlends = 0;
FARPROC g_pfnSystemBlend = nullptr;

BOOL WINAPI CountedAlphaBlend(HDC hDst, int x, int y, int cx, int cy, HDC hSrc, int xSrc, int ySrc, int cxSrc,
                              int cySrc, BLENDFUNCTION bf) {
  ++g_nHeldBlends;
  const auto pfnSystem = reinterpret_cast<ExtGdiPlatform::AlphaBlendProc>(reinterpret_cast<void*>(g_pfnSystemBlend));
  return pfnSystem(hDst, x, y, cx, cy, hSrc, xSrc, ySrc, cxSrc, cySrc, bf);
}

// A 16 x 8 red image whose alpha runs from 0 at the left to 255 at the
// right.
bool MakeAlphaImage(CExtBitmap& bmp) {
  void* pvBits = nullptr;
  HBITMAP hBitmap = ExtGdiPlatform::CreateSection32(NULL, 16, 8, &pvBits);
  if (hBitmap == NULL) return false;
  BYTE* pBits = static_cast<BYTE*>(pvBits);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      BYTE* p = pBits + (y * 16 + x) * 4;
      p[0] = 0;
      p[1] = 0;
      p[2] = 200;
      p[3] = static_cast<BYTE>(x * 255 / 15);
    }
  const bool bOk = bmp.FromBitmap(hBitmap, nullptr, false, true);
  ::DeleteObject(hBitmap);
  return bOk;
}

// Images blend through the holder's AlphaBlend, the one entry point it
// binds from msimg32 (from Windows 2000 on): the entry point the holder
// holds is the one called; with none (a system where the holder binds no
// msimg32) the image is blended by hand, to the same pixels.
TEST_F(PaintManagerTest, ImagesBlendThroughTheHoldersAlphaBlend) {
  g_pfnSystemBlend = g_PaintManager.m_pfnAlphaBlend;
  ASSERT_NE(nullptr, g_pfnSystemBlend) << "the holder binds msimg32 on Wine (Windows 7)";
  CExtBitmap bmp;
  ASSERT_TRUE(MakeAlphaImage(bmp));
  DibCanvas held(16, 8, RGB(255, 255, 255)), byHand(16, 8, RGB(255, 255, 255));
  g_PaintManager.m_pfnAlphaBlend = reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&CountedAlphaBlend));
  g_nHeldBlends = 0;
  EXPECT_EQ(0, bmp.AlphaBlendWhole(held.dc(), 0, 0, 16, 8));
  EXPECT_EQ(1, g_nHeldBlends) << "the holder's entry point was not called";
  g_PaintManager.m_pfnAlphaBlend = nullptr;
  g_nHeldBlends = 0;
  EXPECT_EQ(0, bmp.AlphaBlendWhole(byHand.dc(), 0, 0, 16, 8));
  EXPECT_EQ(0, g_nHeldBlends);
  EXPECT_EQ(RgbText(RGB(255, 255, 255)), RgbText(held.Color(0, 3))) << "alpha 0 leaves the paper";
  EXPECT_EQ(RgbText(RGB(200, 0, 0)), RgbText(held.Color(15, 3))) << "alpha 255 is the image";
  int nWorst = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) {
      const COLORREF a = held.Color(x, y), b = byHand.Color(x, y);
      nWorst = std::max({nWorst, std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                         std::abs(GetBValue(a) - GetBValue(b))});
    }
  EXPECT_LE(nWorst, 2) << "the blend by hand differs";
}

// The image code goes by the holder's platform flags: on each system the
// holder reads, it takes that system's way to make an icon of an image (a
// monochrome mask on Windows 9x and NT 4, an image list from Windows 2000
// on), and either way the key colour's pixels come out transparent.
TEST_F(PaintManagerTest, TheImageCodeGoesByTheHoldersPlatformFlags) {
  const OSVERSIONINFOA saved = g_PaintManager.m_osVerInfo;
  CExtBitmap bmp;
  ASSERT_TRUE(MakeAlphaImage(bmp));
  // The first column in the key colour.
  for (int y = 0; y < 8; ++y) ASSERT_TRUE(bmp.SetPixel(0, y, RGBQUAD{255, 0, 255, 255}));
  const struct {
    const char* name;
    DWORD dwPlatform, dwMajor, dwMinor;
    bool bNt, b9x, b2000;
  } systems[] = {{"Windows 98", 1, 4, 10, false, true, false},
                 {"Windows NT 4", 2, 4, 0, true, false, false},
                 {"Windows 2000", 2, 5, 0, true, false, true},
                 {"Windows 7", 2, 6, 1, true, false, true}};
  for (const auto& sys : systems) {
    OSVERSIONINFOA info = saved;
    info.dwPlatformId = sys.dwPlatform;
    info.dwMajorVersion = sys.dwMajor;
    info.dwMinorVersion = sys.dwMinor;
    g_PaintManager.ReadOsVersion(info);
    EXPECT_EQ(sys.bNt, ExtGdiPlatform::IsNtFamily()) << sys.name;
    EXPECT_EQ(sys.b9x, ExtGdiPlatform::IsWin9x()) << sys.name;
    EXPECT_EQ(sys.b2000, ExtGdiPlatform::IsWin2000OrLater()) << sys.name;
    HICON hIcon = bmp.CreateHICON(false, RGB(255, 0, 255));
    ASSERT_NE(HICON(NULL), hIcon) << sys.name;
    DibCanvas canvas(16, 8, RGB(0, 0, 255));
    ::DrawIconEx(canvas.dc(), 0, 0, hIcon, 16, 8, 0, NULL, DI_NORMAL);
    EXPECT_EQ(RgbText(RGB(0, 0, 255)), RgbText(canvas.Color(0, 4))) << sys.name << ": the key colour shows";
    EXPECT_EQ(RgbText(RGB(200, 0, 0)), RgbText(canvas.Color(15, 4))) << sys.name;
    ::DestroyIcon(hIcon);
  }
  g_PaintManager.ReadOsVersion(saved);
}

// The screen's depth as a stand-in of GetDeviceCaps gives it; every other
// question goes to the system.
int g_nStandInBits = 0;
int WINAPI DeviceCapsWithDepth(HDC hDC, int nIndex) {
  static const auto pfnSystem = reinterpret_cast<int(WINAPI*)(HDC, int)>(
      reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("gdi32.dll"), "GetDeviceCaps")));
  return nIndex == BITSPIXEL ? g_nStandInBits : pfnSystem(hDC, nIndex);
}

// The screen's depth is kept between asks (it is asked on every layout and
// paint); a WM_DISPLAYCHANGE that a themed window relays makes the next ask
// read it again.
TEST_F(PaintManagerTest, ARelayedDisplayChangeMakesTheDepthReadAgain) {
  const int nScreen = ScreenBitsPerPixel();
  ASSERT_GT(nScreen, 8);
  CExtButton button;
  ASSERT_TRUE(button.Create("Depth", WS_POPUP | BS_PUSHBUTTON, CRect(0, 0, 80, 24), CWnd::GetDesktopWindow(), 0));
  ASSERT_TRUE(PaintManagerHolder::IsPmNoticeTarget(&button));
  g_nStandInBits = nScreen == 16 ? 15 : 16;
  {
    orvo::test::ImportRedirect caps("gdi32.dll", "GetDeviceCaps", reinterpret_cast<void*>(&DeviceCapsWithDepth));
    ASSERT_TRUE(caps.Active());
    EXPECT_EQ(nScreen, ScreenBitsPerPixel()) << "the depth kept was read again before the display changed";
    button.SendMessage(WM_DISPLAYCHANGE, WPARAM(g_nStandInBits), MAKELPARAM(1024, 768));
    EXPECT_EQ(g_nStandInBits, ScreenBitsPerPixel()) << "the depth was not read again after the display changed";
  }
  // The system's own depth again, after the next change.
  button.SendMessage(WM_DISPLAYCHANGE, WPARAM(nScreen), MAKELPARAM(1024, 768));
  EXPECT_EQ(nScreen, ScreenBitsPerPixel());
  button.DestroyWindow();
}

// A bridge that records its notices.
class RecordingBridge : public CExtPmBridge {
 public:
  void RegisterBridge() override { g_PaintManager.InstallBridge(this); }
  void UnregisterBridge() override { g_PaintManager.UninstallBridge(this); }
  HWND GetBridgeWindow() const override { return NULL; }
  CExtPaintManager* GetBridgePaintManager() const override { return CurrentPaintManager(); }
  void NotifyManagerReplaced(CExtPaintManager* pNew) override {
    ++m_nReplaced;
    m_pLastManager = pNew;
    if (m_pOther != nullptr) m_pOther->UnregisterBridge();
    if (m_pLate != nullptr) m_pLate->RegisterBridge();
  }
  LRESULT NotifySysColorChange(CExtPaintManager*, HWND) override {
    ++m_nSysColor;
    return 0;
  }

  int m_nReplaced = 0;
  int m_nSysColor = 0;
  CExtPaintManager* m_pLastManager = nullptr;
  RecordingBridge* m_pOther = nullptr;  // unregistered during a notice
  RecordingBridge* m_pLate = nullptr;   // registered during a notice
};

// A look whose destruction is recorded, to see when the holder deletes it.
class TracedManager : public CExtPaintManagerXP {
 public:
  explicit TracedManager(bool* pDeleted) : m_pDeleted(pDeleted) {}
  ~TracedManager() override { *m_pDeleted = true; }
  bool* m_pDeleted;
};

class DeletionCheckingBridge : public RecordingBridge {
 public:
  void NotifyManagerReplaced(CExtPaintManager* pNew) override {
    RecordingBridge::NotifyManagerReplaced(pNew);
    m_bOldAliveDuringNotice = !*m_pOldDeleted;
  }
  bool* m_pOldDeleted = nullptr;
  bool m_bOldAliveDuringNotice = false;
};

TEST_F(PaintManagerTest, EveryBridgeHearsEachInstallOnceBeforeTheOldManagerGoes) {
  bool bDeleted = false;
  InstallPaintManager(new TracedManager(&bDeleted));
  std::vector<RecordingBridge> bridges(20);
  for (RecordingBridge& b : bridges) b.RegisterBridge();
  DeletionCheckingBridge checker;
  checker.m_pOldDeleted = &bDeleted;
  checker.RegisterBridge();
  CExtPaintManager* pNew = new CExtPaintManagerOffice2007_R1;
  ASSERT_TRUE(InstallPaintManager(pNew));
  EXPECT_TRUE(bDeleted);
  EXPECT_TRUE(checker.m_bOldAliveDuringNotice);
  for (RecordingBridge& b : bridges) {
    EXPECT_EQ(b.m_nReplaced, 1);
    EXPECT_EQ(b.m_pLastManager, pNew);
  }
  // Installing the held manager again does nothing at all.
  EXPECT_TRUE(InstallPaintManager(pNew));
  for (RecordingBridge& b : bridges) EXPECT_EQ(b.m_nReplaced, 1);
  // Notices reach every bridge once.
  g_PaintManager.OnSysColorChange(nullptr);
  for (RecordingBridge& b : bridges) EXPECT_EQ(b.m_nSysColor, 1);
  for (RecordingBridge& b : bridges) b.UnregisterBridge();
  checker.UnregisterBridge();
  EXPECT_EQ(g_PaintManager.GetBridgeCount(), 0);
}

// Buttons and bars pass their system notices through one relay: each of the
// four messages reaches the manager's bridges as its own notice with the
// message's values (the display change's size split from its LPARAM), and
// any other message is not a notice.
TEST_F(PaintManagerTest, TheSystemNoticeRelayTellsEachNoticeWithItsValues) {
  pmtest::NoticeLogBridge bridge;
  bridge.RegisterBridge();
  static const char kSection[] = "WindowMetrics";
  const struct {
    UINT nMsg;
    WPARAM wParam;
    LPARAM lParam;
    bool bRelayed;
    const char* pszHeard;
  } cases[] = {
      {WM_SYSCOLORCHANGE, 0, 0, true, "colours"},
      {WM_SETTINGCHANGE, SPI_SETNONCLIENTMETRICS, reinterpret_cast<LPARAM>(kSection), true, "setting 42 WindowMetrics"},
      {WM_SETTINGCHANGE, 0, 0, true, "setting 0 (none)"},
      {WM_DISPLAYCHANGE, 16, MAKELPARAM(1024, 768), true, "display 16 1024x768"},
      {WM_THEMECHANGED, 3, 7, true, "theme 3 7"},
      {WM_PAINT, 0, 0, false, ""},
      {WM_SIZE, 0, MAKELPARAM(10, 10), false, ""},
  };
  for (const auto& c : cases) {
    bridge.Clear();
    EXPECT_EQ(c.bRelayed, RelaySystemNoticeToManagers(nullptr, CurrentPaintManager(), c.nMsg, c.wParam, c.lParam))
        << "message " << c.nMsg;
    EXPECT_EQ(c.pszHeard, bridge.Heard(NULL)) << "message " << c.nMsg;
  }
}

// A bridge that answers each system notice with its own value and notes
// the order in which the bridges heard.
class AnsweringBridge : public pmtest::NoticeLogBridge {
 public:
  AnsweringBridge(LRESULT lAnswer, std::vector<LRESULT>& heard) : m_heard(heard) { m_lAnswer = lAnswer; }
  LRESULT NotifySysColorChange(CExtPaintManager* pPM, HWND hWnd) override {
    return Heard(NoticeLogBridge::NotifySysColorChange(pPM, hWnd));
  }
  LRESULT NotifySettingChange(CExtPaintManager* pPM, HWND hWnd, UINT uFlags, LPCTSTR lpszSection) override {
    return Heard(NoticeLogBridge::NotifySettingChange(pPM, hWnd, uFlags, lpszSection));
  }
  LRESULT NotifyDisplayChange(CExtPaintManager* pPM, HWND hWnd, INT nBits, INT cx, INT cy) override {
    return Heard(NoticeLogBridge::NotifyDisplayChange(pPM, hWnd, nBits, cx, cy));
  }
  LRESULT NotifyThemeChange(CExtPaintManager* pPM, HWND hWnd, WPARAM wParam, LPARAM lParam) override {
    return Heard(NoticeLogBridge::NotifyThemeChange(pPM, hWnd, wParam, lParam));
  }

 private:
  LRESULT Heard(LRESULT lAnswer) {
    m_heard.push_back(lAnswer);
    return lAnswer;
  }
  std::vector<LRESULT>& m_heard;
};

// Each of the holder's four notice relays answers its caller with the
// result of the last bridge it told, and 0 when it told none.
TEST_F(PaintManagerTest, EachNoticeRelayAnswersWithTheLastBridgesResult) {
  std::vector<LRESULT> heard;
  AnsweringBridge five(5, heard), nine(9, heard);
  const struct {
    const char* name;
    std::function<LRESULT()> relay;
  } relays[] = {
      {"colours", [] { return g_PaintManager.OnSysColorChange(nullptr); }},
      {"setting", [] { return g_PaintManager.OnSettingChange(nullptr, 0, "WindowMetrics"); }},
      {"display", [] { return g_PaintManager.OnDisplayChange(nullptr, 32, 1024, 768); }},
      {"theme", [] { return g_PaintManager.OnThemeChanged(nullptr, 0, 0); }},
  };
  for (const auto& r : relays) {
    five.RegisterBridge();
    nine.RegisterBridge();
    heard.clear();
    const LRESULT lResult = r.relay();
    ASSERT_EQ(2u, heard.size()) << r.name;
    EXPECT_EQ(heard.back(), lResult) << r.name << ": the bridges answered " << heard[0] << " then " << heard[1];
    five.UnregisterBridge();
    nine.UnregisterBridge();
    heard.clear();
    EXPECT_EQ(0, r.relay()) << r.name << " with none of the two";
    EXPECT_TRUE(heard.empty()) << r.name;
  }
}

TEST_F(PaintManagerTest, BridgesRegisteredOrRemovedDuringANoticeAreSafe) {
  RecordingBridge a, b, c;
  a.m_pOther = &b;
  b.m_pOther = &a;
  a.m_pLate = &c;
  b.m_pLate = &c;
  a.RegisterBridge();
  b.RegisterBridge();
  pmtest::InstallLook(pmtest::kLooks[1]);
  // Whichever of a and b hears first removes the other, which is skipped;
  // c, added during the walk, hears only the next install.
  EXPECT_EQ(a.m_nReplaced + b.m_nReplaced, 1);
  EXPECT_EQ(c.m_nReplaced, 0);
  EXPECT_TRUE(g_PaintManager.IsBridgeInstalled(&c));
  a.m_pOther = b.m_pOther = nullptr;
  pmtest::InstallLook(pmtest::kLooks[4]);
  EXPECT_EQ(c.m_nReplaced, 1);
  a.UnregisterBridge();
  b.UnregisterBridge();
  c.UnregisterBridge();
  // Adding twice keeps one entry.
  a.RegisterBridge();
  a.RegisterBridge();
  EXPECT_EQ(g_PaintManager.GetBridgeCount(), 1);
  a.UnregisterBridge();
}

TEST_F(PaintManagerTest, GlyphCellsAreExactAndIndexZeroIsTransparent) {
  CExtPaintManager* pm = CurrentPaintManager();
  static const UINT kCells[] = {0, 1, 1, 0,  //
                                1, 2, 2, 1,  //
                                0, 1, 1, 7};
  const CExtPaintManager::Glyph glyph(4, 3, 3, kCells);
  const COLORREF colors[] = {RGB(0, 0, 0), RGB(200, 0, 0), RGB(0, 0, 200)};
  DibCanvas canvas(20, 10, RGB(1, 2, 3));
  pm->PaintGlyph(canvas.Dc(), 5, 4, glyph, colors);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      const UINT n = kCells[y * 4 + x];
      const COLORREF expected = (n == 0 || n >= 3) ? RGB(1, 2, 3) : colors[n];
      EXPECT_EQ(RgbText(canvas.Color(5 + x, 4 + y)), RgbText(expected)) << x << "," << y;
    }
  }
  // Centred in a reversed rectangle (12..0 x 10..0): at (4, 3).
  DibCanvas centred(20, 10, RGB(1, 2, 3));
  pm->PaintGlyphCentered(centred.Dc(), RECT{12, 10, 0, 0}, glyph, colors);
  EXPECT_EQ(RgbText(centred.Color(5, 3)), RgbText(RGB(200, 0, 0)));
  EXPECT_EQ(RgbText(centred.Color(4, 3)), RgbText(RGB(1, 2, 3)));
  // Too small a rectangle: nothing.
  DibCanvas small(20, 10, RGB(1, 2, 3));
  pm->PaintGlyphCentered(small.Dc(), RECT{0, 0, 3, 10}, glyph, colors);
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 10; ++y) ASSERT_EQ(small.Color(x, y), RGB(1, 2, 3));
}

TEST_F(PaintManagerTest, Office2003DockerGradientOfAThousandPixels) {
  g_PaintManager.SetSchemeOverride(0);
  CExtPaintManager* pm = pmtest::InstallLook(pmtest::kLooks[2]);
  DibCanvas canvas(1000, 4);
  const RECT rc{0, 0, 1000, 4};
  ASSERT_TRUE(pm->FillDockerBackground(true, canvas.Dc(), rc, rc));
  const COLORREF clrLight = pm->GetColor(kExt2003ClrBackLight), clrDark = pm->GetColor(kExt2003ClrBackDark);
  auto isNear = [](COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= 4 && std::abs(GetGValue(a) - GetGValue(b)) <= 4 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 4;
  };
  EXPECT_TRUE(isNear(canvas.Color(0, 1), clrDark)) << RgbText(canvas.Color(0, 1)) << " vs " << RgbText(clrDark);
  for (int x = 686; x < 1000; ++x) ASSERT_EQ(RgbText(canvas.Color(x, 2)), RgbText(clrLight)) << x;
  EXPECT_TRUE(isNear(canvas.Color(685, 1), clrLight));
}

TEST_F(PaintManagerTest, PaletteDepthPaintsBandsOfFourPixels) {
  g_PaintManager.SetScreenBitsOverride(8);
  g_PaintManager.m_pfnGradientFill = nullptr;
  DibCanvas canvas(3, 20);
  PaintGradientRect(canvas.Dc(), RECT{0, 0, 3, 20}, RGB(0, 0, 0), RGB(250, 250, 250), true, 256);
  // Five bands from A at the bottom to B at the top, each 4 rows.
  for (int band = 0; band < 5; ++band) {
    const COLORREF clr = canvas.Color(1, 19 - band * 4);
    for (int row = 0; row < 4; ++row) EXPECT_EQ(canvas.Color(1, 19 - band * 4 - row), clr) << band << "/" << row;
    EXPECT_EQ(GetRValue(clr), 50 * band);
  }
}

// Windows that answer or cancel the inherited-background request, with a
// log of who was asked.
std::vector<std::string>* g_pLog = nullptr;
std::map<HWND, int> g_answers;  // 0 nothing, 1 paint, 2 cancel, 3 paint and cancel
std::map<HWND, std::string> g_names;

LRESULT CALLBACK AnswerProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (uMsg == CExtPaintManager::g_nMsgPaintInheritedBackground) {
    if (g_pLog != nullptr) g_pLog->push_back(g_names[hWnd]);
    auto* pRequest = reinterpret_cast<InheritedBackgroundRequest*>(wParam);
    const int nAnswer = g_answers[hWnd];
    if (nAnswer & 1) pRequest->m_nFlags |= InheritedBackgroundRequest::kPainted;
    if (nAnswer & 2) pRequest->m_nFlags |= InheritedBackgroundRequest::kCancelled;
    return 0;
  }
  return ::DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

class InheritedBackgroundTest : public PaintManagerTest {
 protected:
  void SetUp() override {
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof(wc));
    wc.lpfnWndProc = AnswerProc;
    wc.hInstance = ::GetModuleHandleA(NULL);
    wc.lpszClassName = "PmAnswerWindow";
    ::RegisterClassA(&wc);
    m_hOwner = ::CreateWindowA("PmAnswerWindow", "owner", WS_OVERLAPPED, 0, 0, 200, 200, NULL, NULL, NULL, NULL);
    m_hTop = ::CreateWindowA("PmAnswerWindow", "top", WS_POPUP, 0, 0, 200, 200, m_hOwner, NULL, NULL, NULL);
    m_hMiddle = ::CreateWindowA("PmAnswerWindow", "middle", WS_CHILD, 0, 0, 100, 100, m_hTop, NULL, NULL, NULL);
    m_hChild = ::CreateWindowA("PmAnswerWindow", "child", WS_CHILD, 0, 0, 50, 50, m_hMiddle, NULL, NULL, NULL);
    g_names = {{m_hOwner, "owner"}, {m_hTop, "top"}, {m_hMiddle, "middle"}, {m_hChild, "child"}};
    g_answers.clear();
    g_pLog = &m_log;
    m_pm = CurrentPaintManager();
    m_dwOldOptions = m_pm->GetOptions();
    m_pm->SetOptions(m_dwOldOptions | CExtPaintManager::kOptionInheritBackground);
  }
  void TearDown() override {
    m_pm->SetOptions(m_dwOldOptions);
    g_pLog = nullptr;
    for (HWND h : {m_hChild, m_hMiddle, m_hTop, m_hOwner}) ::DestroyWindow(h);
    PaintManagerTest::TearDown();
  }
  bool Ask() {
    m_log.clear();
    CWnd* pChild = CWnd::FromHandle(m_hChild);
    return m_pm->PaintInheritedBackground(true, &m_canvas.Dc(), pChild, 0);
  }
  HWND m_hOwner = NULL, m_hTop = NULL, m_hMiddle = NULL, m_hChild = NULL;
  std::vector<std::string> m_log;
  CExtPaintManager* m_pm = nullptr;
  DWORD m_dwOldOptions = 0;
  DibCanvas m_canvas{10, 10};
};

TEST_F(InheritedBackgroundTest, ParentsAreAskedUpToTheTopLevelWindow) {
  EXPECT_FALSE(Ask());
  EXPECT_EQ(m_log, (std::vector<std::string>{"child", "middle", "top"}));  // never the owner
  g_answers[m_hMiddle] = 1;
  EXPECT_TRUE(Ask());
  EXPECT_EQ(m_log, (std::vector<std::string>{"child", "middle"}));
  g_answers[m_hMiddle] = 2;
  EXPECT_FALSE(Ask());
  EXPECT_EQ(m_log, (std::vector<std::string>{"child", "middle"}));
  g_answers[m_hMiddle] = 3;
  EXPECT_FALSE(Ask());
  // Without the option nobody is asked.
  m_pm->SetOptions(m_dwOldOptions & ~CExtPaintManager::kOptionInheritBackground);
  g_answers[m_hMiddle] = 1;
  EXPECT_FALSE(Ask());
  EXPECT_TRUE(m_log.empty());
}

// A toolbar button has no window: the toolbar that holds it asks, and so
// do its parents; a button that no toolbar holds asks nobody.
TEST_F(InheritedBackgroundTest, ABarButtonAsksThroughTheToolbarThatHoldsIt) {
  PaintTestBarButton button;
  auto ask = [&] {
    m_log.clear();
    return m_pm->PaintInheritedBackground(true, &m_canvas.Dc(), &button, 0);
  };
  g_answers[m_hMiddle] = 1;
  EXPECT_FALSE(ask());
  EXPECT_TRUE(m_log.empty()) << "a button without a toolbar";
  button.m_pToolbar = CWnd::FromHandle(m_hChild);
  EXPECT_TRUE(ask());
  EXPECT_EQ(m_log, (std::vector<std::string>{"child", "middle"}));
  g_answers[m_hMiddle] = 0;
  EXPECT_FALSE(ask());
  EXPECT_EQ(m_log, (std::vector<std::string>{"child", "middle", "top"}));
}

TEST_F(InheritedBackgroundTest, ExcludeChildAreasKeepsAChildOut) {
  ::ShowWindow(m_hMiddle, SW_SHOWNA);
  ::ShowWindow(m_hChild, SW_SHOWNA);
  ::MoveWindow(m_hChild, 2, 3, 4, 5, FALSE);
  DibCanvas canvas(20, 20, RGB(9, 9, 9));
  ExcludeChildAreas(canvas.dc(), m_hMiddle);
  HBRUSH hBrush = ::CreateSolidBrush(RGB(200, 100, 0));
  const RECT rc{0, 0, 20, 20};
  ::FillRect(canvas.dc(), &rc, hBrush);
  ::DeleteObject(hBrush);
  ::SelectClipRgn(canvas.dc(), NULL);
  EXPECT_EQ(canvas.Color(3, 4), RGB(9, 9, 9));
  EXPECT_EQ(canvas.Color(1, 1), RGB(200, 100, 0));
  EXPECT_EQ(canvas.Color(6, 8), RGB(200, 100, 0));
  // A filter that wants the child painted over keeps it in.
  DibCanvas over(20, 20, RGB(9, 9, 9));
  ExcludeChildAreas(over.dc(), m_hMiddle, [](HDC, HWND, HWND, LPARAM) { return true; });
  hBrush = ::CreateSolidBrush(RGB(200, 100, 0));
  ::FillRect(over.dc(), &rc, hBrush);
  ::DeleteObject(hBrush);
  EXPECT_EQ(over.Color(3, 4), RGB(200, 100, 0));
}

TEST_F(PaintManagerTest, MonitorsOfASingleScreen) {
  // A record not yet filled: empty rectangles, the primary bit set.
  const MonitorParamsInit fresh;
  EXPECT_TRUE(fresh.m_rcMonitor.IsRectEmpty());
  EXPECT_TRUE(fresh.m_rcWorkArea.IsRectEmpty());
  EXPECT_EQ(MonitorParamsInit::kPrimary, fresh.m_nFlags);
  RECT rcScreen;
  ::GetWindowRect(::GetDesktopWindow(), &rcScreen);
  // Each query starts from a record whose primary bit is clear and which
  // holds another bit: the query sets the primary bit of the one screen
  // and leaves the other bits as they were.
  const BYTE kOtherBit = 0x80;
  const struct {
    const char* what;
    void (*query)(MonitorParamsInit&);
  } queries[] = {
      {"desktop", [](MonitorParamsInit& p) { GetDesktopMonitorParms(p); }},
      {"point off every screen", [](MonitorParamsInit& p) { GetMonitorParmsForPoint(p, POINT{-5000, -5000}); }},
      {"rectangle", [](MonitorParamsInit& p) { GetMonitorParmsForRect(p, RECT{10, 10, 20, 20}); }},
      {"null window", [](MonitorParamsInit& p) { GetMonitorParmsForHwnd(p, NULL); }},
      {"no window", [](MonitorParamsInit& p) {
         GetMonitorParmsForHwnd(p, reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7777)));
       }},
      {"null CWnd", [](MonitorParamsInit& p) { GetMonitorParmsForWindow(p, nullptr); }},
  };
  for (const auto& q : queries) {
    MonitorParamsInit parms;
    parms.m_nFlags = kOtherBit;
    q.query(parms);
    EXPECT_TRUE(::EqualRect(&parms.m_rcMonitor, &rcScreen)) << q.what;
    EXPECT_FALSE(::IsRectEmpty(&parms.m_rcWorkArea)) << q.what;
    EXPECT_EQ(int(parms.m_nFlags), int(kOtherBit | MonitorParamsInit::kPrimary)) << q.what;
  }
  EXPECT_GT(ScreenBitsPerPixel(), 8);
}

TEST_F(PaintManagerTest, TransparentChildren) {
  HWND hParent = ::CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
  struct {
    const char* cls;
    DWORD style;
    bool bThemed, bUnthemed;
  } const cases[] = {
      {"Static", 0, true, true},
      {"msctls_trackbar32", 0, true, true},
      {"Button", BS_GROUPBOX, true, true},
      {"Button", BS_OWNERDRAW, true, false},
      {"Button", BS_PUSHBOX, true, false},
      {"Edit", 0, false, false},
  };
  const bool bSaved = g_PaintManager.m_bIsAppThemed;
  for (const auto& c : cases) {
    HWND h = ::CreateWindowA(c.cls, "", WS_CHILD | c.style, 0, 0, 5, 5, hParent, NULL, NULL, NULL);
    ASSERT_NE(h, nullptr) << c.cls;
    g_PaintManager.m_bIsAppThemed = true;
    EXPECT_EQ(IsTransparentChildControl(h), c.bThemed) << c.cls << " " << c.style;
    g_PaintManager.m_bIsAppThemed = false;
    EXPECT_EQ(IsTransparentChildControl(h), c.bUnthemed) << c.cls << " " << c.style;
    ::DestroyWindow(h);
  }
  g_PaintManager.m_bIsAppThemed = bSaved;
  ::DestroyWindow(hParent);
}

// A toolbar as the toolbar metrics see it.
class FakeToolbar : public CObject, public ExtPmControlBarFacts, public ExtPmToolbarFacts {
 public:
  bool bMenuBar = false, bPanelBar = false, bFloating = false, bDockSite = true, bDockBar = true;
  DWORD dwOptions = 0;
  bool IsBarGripperLike() const override { return true; }
  bool IsBarDocked() const override { return !bFloating; }
  DWORD BarToolbarOptions() const override { return dwOptions; }
  bool IsToolbarFloating() const override { return bFloating; }
  bool ToolbarHasDockBar() const override { return bDockBar; }
  bool IsToolbarMenuBar() const override { return bMenuBar; }
  bool IsToolbarPanelBar() const override { return bPanelBar; }
  bool ToolbarHasLiveDockSite() const override { return bDockSite; }
  bool ToolbarKeepsSquareLeadingEnd() const override { return true; }
  bool IsToolbarDockedVertically() const override { return false; }
  RECT ToolbarClientRect() const override { return RECT{0, 0, 100, 26}; }
};

// The gap between toolbar rows, the bar gradient, the button offset and the
// chevron margin of each look: on screens of more than 256 colours the
// Office looks (2003 and the 2007 ones built on it) draw a floating
// toolbar's rows as bands of the bar gradient behind its buttons, without
// gaps (a plain-faced toolbar keeps the gap of the other looks, and only a
// toolbar in a dock bar with a live dock site, or one that asks for its own
// gradient, gets the bands); a docked toolbar is a rounded gradient of its
// own, with the gap of the other looks; the menu bar never has gaps.
TEST_F(PaintManagerTest, ToolbarMetricsOfEachLook) {
  constexpr DWORD kPlain = ExtPmControlBarFacts::kToolbarPlainFace, kOwn = ExtPmControlBarFacts::kToolbarOwnGradient;
  struct Case {
    const char* what;
    int nBits;
    bool bMenuBar, bPanelBar, bFloating, bDockSite, bDockBar;
    DWORD dwOptions;
    int nGapPlain, nGapOffice;
    bool bGradientOffice;
  } const cases[] = {
      {"docked toolbar", 32, false, false, false, true, true, 0, 6, 6, false},
      {"docked toolbar, 256 colours", 8, false, false, false, true, true, 0, 6, 6, false},
      {"floating toolbar", 32, false, false, true, true, true, 0, 6, 0, true},
      {"floating toolbar, 256 colours", 8, false, false, true, true, true, 0, 6, 6, false},
      {"plain-faced floating toolbar", 32, false, false, true, true, true, kPlain, 6, 6, false},
      {"floating toolbar, dock site hidden", 32, false, false, true, false, true, 0, 6, 0, false},
      {"floating toolbar, dock site hidden, own gradient", 32, false, false, true, false, true, kOwn, 6, 0, true},
      {"floating toolbar in no dock bar", 32, false, false, true, true, false, 0, 6, 0, false},
      {"menu bar", 32, true, false, false, true, true, 0, 0, 0, false},
      {"floating menu bar", 32, true, false, true, true, true, 0, 0, 0, false},
      {"panel bar", 32, false, true, false, true, true, 0, 6, 6, false},
      {"floating panel bar", 32, false, true, true, true, true, 0, 6, 0, false},
      {"plain-faced toolbar", 32, false, false, false, true, true, kPlain, 6, 6, false},
      {"toolbar without dock site", 32, false, false, false, false, false, 0, 6, 6, false},
      {"toolbar without dock site, own gradient", 32, false, false, false, false, false, kOwn, 6, 6, false},
  };
  for (const pmtest::Look& look : pmtest::kLooks) {
    CExtPaintManager* pPM = pmtest::InstallLook(look);
    const bool bOffice = pPM->IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2003));
    for (const Case& c : cases) {
      g_PaintManager.SetScreenBitsOverride(c.nBits);
      FakeToolbar bar;
      bar.bMenuBar = c.bMenuBar;
      bar.bPanelBar = c.bPanelBar;
      bar.bFloating = c.bFloating;
      bar.bDockSite = c.bDockSite;
      bar.bDockBar = c.bDockBar;
      bar.dwOptions = c.dwOptions;
      const std::string what = std::string(look.name) + ", " + c.what;
      EXPECT_EQ(bOffice ? c.nGapOffice : c.nGapPlain, pPM->GetBarNcBorder(&bar)) << what;
      EXPECT_EQ(bOffice && c.bGradientOffice, pPM->UsesBarGradient(&bar)) << what;
    }
    const SIZE offset = pPM->GetBarButtonOffset(), margin = pPM->GetChevronMargin(nullptr);
    EXPECT_EQ(bOffice ? -1 : 0, offset.cy) << look.name;
    EXPECT_EQ(0, offset.cx) << look.name;
    EXPECT_EQ(bOffice ? 4 : 0, margin.cx) << look.name;
    EXPECT_EQ(bOffice ? 4 : 0, margin.cy) << look.name;
  }
}

// Any control bar that floats, not only a toolbar, gets no non-client
// border from the Office looks above 8 bits per pixel: it floats when it
// has a dock site, sits in none of its frame's dock bars and has a parent
// frame.
class PlainControlBar : public CControlBar {
 public:
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
};

TEST_F(PaintManagerTest, AFloatingControlBarHasNoBorderInTheOfficeLooks) {
  CFrameWnd* pFrame = new CFrameWnd;  // deletes itself with its window
  ASSERT_TRUE(pFrame->Create(NULL, "frame", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}));
  PlainControlBar bar;
  ASSERT_TRUE(bar.CreateEx(0, AfxRegisterWndClass(0), "bar", WS_CHILD, RECT{0, 0, 100, 100}, pFrame, 0xE900));
  struct Case {
    int nLook;
    int nBits;
    int nFloating, nNoDockSite;
  } const cases[] = {{0, 32, 6, 6}, {1, 32, 6, 6}, {2, 32, 0, 6}, {2, 8, 6, 6}, {3, 32, 0, 6}, {4, 32, 0, 6},
                     {4, 8, 6, 6}};
  for (const Case& c : cases) {
    CExtPaintManager* pPM = pmtest::InstallLook(pmtest::kLooks[c.nLook]);
    g_PaintManager.SetScreenBitsOverride(c.nBits);
    const std::string what = std::string(pmtest::kLooks[c.nLook].name) + " at " + std::to_string(c.nBits);
    bar.m_pDockSite = pFrame;
    EXPECT_EQ(pPM->GetBarNcBorder(&bar), c.nFloating) << what << ": floating";
    bar.m_pDockSite = nullptr;
    EXPECT_EQ(pPM->GetBarNcBorder(&bar), c.nNoDockSite) << what << ": without a dock site";
  }
  g_PaintManager.SetScreenBitsOverride(0);
  bar.DestroyWindow();
  pFrame->DestroyWindow();
}

}  // namespace
