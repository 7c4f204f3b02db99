// CExtPaintManager: the classic look, its fonts, brushes, palette, glyphs
// and hooks.
#include "ExtPaintManager.h"

#include <cstring>
#include <vector>

#include "ExtPmBlend.h"
#include "ExtPmDraw.h"
#include "ExtPmHolder.h"
#include "ExtRegisteredMessages.h"
#include "ExtResourceManager.h"
#include "ExtPmMonitor.h"

// Creation through the MFC runtime class uses the default constructor, so that constructor has to
// stay.
IMPLEMENT_DYNCREATE(CExtPaintManager, CObject)

namespace {

// Escapements are in tenths of a degree. The order, 270 before 90, must match the order of the
// turned slots in EFont.
const int kTurnedEscapements[] = {2700, 900};

// A font the caller owns, made from a stock font's description, so that
// stock objects are never deleted along with the manager's own fonts.
HFONT CopyStockFont(int nStock) {
  LOGFONT lf;
  std::memset(&lf, 0, sizeof(lf));
  HGDIOBJ hStock = ::GetStockObject(nStock);
  if (hStock == NULL || ::GetObject(hStock, sizeof(lf), &lf) == 0) return NULL;
  return ::CreateFontIndirect(&lf);
}

int CALLBACK FindFamilyProc(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM lParam) {
  *reinterpret_cast<bool*>(lParam) = true;
  // Zero ends the enumeration, since one match is enough.
  return 0;
}

bool FontFamilyExists(LPCSTR lpszFace) {
  HDC hDC = ::GetDC(NULL);
  if (hDC == NULL) return false;
  LOGFONTA lf;
  std::memset(&lf, 0, sizeof(lf));
  // DEFAULT_CHARSET together with a face name matches the family in whatever character sets it
  // has.
  lf.lfCharSet = DEFAULT_CHARSET;
  ::lstrcpynA(lf.lfFaceName, lpszFace, LF_FACESIZE);
  bool bFound = false;
  ::EnumFontFamiliesExA(hDC, &lf, FindFamilyProc, reinterpret_cast<LPARAM>(&bFound), 0);
  ::ReleaseDC(NULL, hDC);
  return bFound;
}

// The face the user interface asks of the resource manager when that
// family is installed, else null.
LPCSTR ResourceManagerFace() {
  CExtResourceManager* pRM = ResourceManagerFromHolder();
  LPCSTR lpszFace = pRM != nullptr ? pRM->GetFontFaceName() : nullptr;
  // The empty name has to be rejected before FontFamilyExists: an enumeration with an empty face
  // name lists all families and would report it as found.
  return lpszFace != nullptr && lpszFace[0] != 0 && FontFamilyExists(lpszFace) ? lpszFace : nullptr;
}

// The menu font or the small-caption font of the non-client metrics. The
// menu font takes the resource manager's face when that family exists,
// else "Tahoma" when asked and installed; null when the metrics cannot be
// read.
HFONT CreateNonClientFont(bool bUseTahoma, bool bBarCaption) {
  NONCLIENTMETRICSA ncm;
  std::memset(&ncm, 0, sizeof(ncm));
  // The call uses cbSize to tell which layout of the structure it is given, so it must be set
  // first.
  ncm.cbSize = sizeof(ncm);
  if (!::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0)) return NULL;
  const BYTE nCharset = static_cast<BYTE>(::GetTextCharset(NULL));
  ncm.lfMenuFont.lfCharSet = nCharset;
  ncm.lfSmCaptionFont.lfCharSet = nCharset;
  // Only lfMenuFont gets a new face; the small-caption font keeps the one the system reports.
  if (LPCSTR lpszFace = ResourceManagerFace())
    ::lstrcpynA(ncm.lfMenuFont.lfFaceName, lpszFace, LF_FACESIZE);
  else if (bUseTahoma && FontFamilyExists("Tahoma"))
    ::lstrcpynA(ncm.lfMenuFont.lfFaceName, "Tahoma", LF_FACESIZE);
  return ::CreateFontIndirectA(bBarCaption ? &ncm.lfSmCaptionFont : &ncm.lfMenuFont);
}

// Passes a valid font straight through, otherwise tries two stock fonts in turn. The results are
// copies, so the caller deletes the font the same way in each case; it can still be NULL if both
// copies fail.
HFONT StockFallback(HFONT hFont) {
  if (hFont != NULL) return hFont;
  hFont = CopyStockFont(DEFAULT_GUI_FONT);
  return hFont != NULL ? hFont : CopyStockFont(SYSTEM_FONT);
}

}  // namespace

// Bound as a reference to the table entry, so reading it gives the id the table holds at that
// moment.
const UINT& CExtPaintManager::g_nMsgPaintInheritedBackground = g_nExtMsgIds[kExtMsgPaintInheritedBackground];

InheritedBackgroundRequest::InheritedBackgroundRequest(bool bClientArea, CDC* pDC, CWnd* pSource, DWORD dwReserved,
                                                       LPARAM lParam)
    : m_nFlags(bClientArea ? kClientArea : 0),
      m_hWndPainter(NULL),
      m_pDC(pDC),
      m_pSource(pSource),
      m_dwReserved(dwReserved),
      m_lParam(lParam) {}

ExtPmSystem& CExtPaintManager::System() { return g_PaintManager.System(); }

COLORREF CExtPaintManager::GetSystemColor(int nIndex) const { return System().SysColor(nIndex); }

// System() reads only the global g_PaintManager, which lets it run here before any member exists.
// That global must therefore be constructed before the first manager.
CExtPaintManager::CExtPaintManager() : CExtPaintManager(std::make_unique<ExtPmLookColors>(System())) {}

// Takes ownership of the look and makes only the palette. Fonts, colours and blend brushes come
// later, from Resync.
CExtPaintManager::CExtPaintManager(std::unique_ptr<ExtPmLookColors> pLook) : m_pLook(std::move(pLook)) {
  if (g_PaintManager.m_bIsWin2000orLater) m_dwOptions |= kOptionUseTahoma;
  // LOGPALETTE ends in a variable-length array, so it is laid over a byte buffer. The structure
  // already includes one entry, which leaves room for one more than is used.
  std::vector<BYTE> buffer(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * ExtPmBlend::kPaletteSize);
  LOGPALETTE* pPalette = reinterpret_cast<LOGPALETTE*>(buffer.data());
  pPalette->palVersion = 0x300;
  pPalette->palNumEntries = ExtPmBlend::kPaletteSize;
  for (int i = 0; i < ExtPmBlend::kPaletteSize; ++i) {
    PALETTEENTRY& e = pPalette->palPalEntry[i];
    ExtPmBlend::PaletteEntry(i, e.peRed, e.peGreen, e.peBlue);
    e.peFlags = 0;
  }
  m_PaletteWide.CreatePalette(pPalette);
}

// m_brushes is not released here: it holds system colour brushes, which belong to Windows.
CExtPaintManager::~CExtPaintManager() {
  for (CFont& font : m_fonts) font.DeleteObject();
  for (CBrush& brush : m_brushBlend) brush.DeleteObject();
  m_PaletteWide.DeleteObject();
}

// Identity ---------------------------------------------------------------------

int CExtPaintManager::GetThemeId() const { return kExtThemeClassic; }
int CExtPaintManager::GetMenuRowExtraSpace() const { return 6; }
bool CExtPaintManager::IsThemedScheme() const { return m_pLook->IsThemedScheme(); }
int CExtPaintManager::GetXpColorScheme() const { return m_pLook->GetXpColorScheme(); }
void CExtPaintManager::OnBeforeSync(CObject*, LPARAM) {}

// Non-client frame -----------------------------------------------------------

bool CExtPaintManager::NcFrame_IsSupported(const CWnd*, LPARAM) const { return false; }
HRGN CExtPaintManager::NcFrame_GenerateSkinFrameRgn(const RECT&, const CWnd*, LPARAM) const { return NULL; }
void CExtPaintManager::NcFrame_GetBorderRects(RECT& rcBorders, RECT& rcBordersWithCaption, const CWnd*,
                                              LPARAM) const {
  ::SetRectEmpty(&rcBorders);
  ::SetRectEmpty(&rcBordersWithCaption);
}
void CExtPaintManager::NcFrame_Paint(CDC&, const CExtCmdIcon*, LPCTSTR, UINT, int, const RECT&, const RECT&,
                                     const RECT&, const RECT&, const RECT&, const RECT&, const RECT&, bool, bool,
                                     bool, bool, int, int, int, const CWnd*, LPARAM) const {}
RECT CExtPaintManager::NcFrame_GetHtRect(RECT& rcOut, UINT, bool, bool, bool, const CExtCmdIcon*, const CWnd*,
                                         LPARAM) const {
  ::SetRectEmpty(&rcOut);
  return rcOut;
}
void CExtPaintManager::NcFrame_CalcCaptionRects(const CExtCmdIcon*, LPCTSTR, int, RECT& rcIcon, RECT& rcText,
                                                RECT& rcHelp, RECT& rcMinimize, RECT& rcMaximizeRestore,
                                                RECT& rcClose, const CWnd*, LPARAM) const {
  for (RECT* p : {&rcIcon, &rcText, &rcHelp, &rcMinimize, &rcMaximizeRestore, &rcClose}) ::SetRectEmpty(p);
}

// Hooks ------------------------------------------------------------------------

void CExtPaintManager::CustomPaintHookA(CDC&, const RECT&, CObject*, LPARAM) {}
// The hook defaults read none of their arguments and change nothing, so a null object does no harm
// here. An override can't count on a base call doing any work.
void CExtPaintManager::CustomPaintHookB(CDC&, const RECT&, CObject*, LPARAM, LPARAM) {}
void CExtPaintManager::CustomPaintHookC(CDC&, CObject*) {}
bool CExtPaintManager::QueryPaintHookA(CDC&, const RECT&, CObject*, LPARAM, LPARAM, LPARAM) { return false; }
bool CExtPaintManager::QueryPaintHookB(CDC&, const RECT&, CObject*, LPARAM, LPARAM, LPARAM) { return false; }
bool CExtPaintManager::StatusBar_QueryA(CDC&, const RECT&, CObject*, LPARAM, LPARAM) { return false; }
RECT CExtPaintManager::ControlBar_GetExtraRect(CObject*, LPARAM) const { return RECT{0, 0, 0, 0}; }
int CExtPaintManager::HitTestHookA(CObject*, LPARAM) const { return -1; }
int CExtPaintManager::HitTestHookB(CObject*, LPARAM) const { return -1; }
int CExtPaintManager::HitTestHookC(CObject*, LPARAM) const { return -1; }
int CExtPaintManager::HitTestHookD(CObject*, LPARAM) const { return -1; }
LRESULT CExtPaintManager::QueryHookA(CObject*, LPARAM, LPARAM) const { return 0; }
LRESULT CExtPaintManager::QueryHookB(CObject*, LPARAM, LPARAM) const { return 0; }
LRESULT CExtPaintManager::QueryHookC(CObject*, LPARAM, LPARAM, LPARAM) const { return 0; }
SIZE CExtPaintManager::BarButton_GetExtraSize(CObject*, LPARAM) const { return SIZE{0, 0}; }
LRESULT CExtPaintManager::ForwardToObject(LPARAM, CObject*) { return 0; }

LPCDLGTEMPLATE CExtPaintManager::AdjustDialogTemplate(LPCDLGTEMPLATE, CWnd*, bool, bool) { return NULL; }
// The font reference is left untouched, so the caller may use it only after a true result.
bool CExtPaintManager::QueryControlFont(HFONT&, CWnd*, LPARAM) { return false; }

// The result is relative to the window's own top-left corner, not the screen. A window 300 wide
// with 4-pixel frames and a small caption button 15 high gives left 4, top 4, right 296, bottom
// 19. On failure rcOut is not written.
bool CExtPaintManager::GetSmallCaptionRect(RECT& rcOut, const CWnd* pWnd, LPARAM, LPARAM) const {
  if (pWnd == nullptr || pWnd->GetSafeHwnd() == NULL) return false;
  RECT rcWnd{0, 0, 0, 0};
  ::GetWindowRect(pWnd->GetSafeHwnd(), &rcWnd);
  ::OffsetRect(&rcWnd, -rcWnd.left, -rcWnd.top);
  rcOut = rcWnd;
  rcOut.left += ::GetSystemMetrics(SM_CXFRAME);
  rcOut.right -= ::GetSystemMetrics(SM_CXFRAME);
  rcOut.top += ::GetSystemMetrics(SM_CYFRAME);
  rcOut.bottom = rcOut.top + ::GetSystemMetrics(SM_CYSMSIZE);
  return true;
}

// Fonts, colours, brushes ------------------------------------------------------

HFONT CExtPaintManager::GetNormalFont() {
  // Makes a new font on each call and passes it to the caller to delete; SyncSysColors does so by
  // attaching it to a CFont.
  return StockFallback(CreateNonClientFont((m_dwOptions & kOptionUseTahoma) != 0, false));
}

HFONT CExtPaintManager::GetBarCaptionFont() {
  HFONT hFont = CreateNonClientFont((m_dwOptions & kOptionUseTahoma) != 0, true);
  if (hFont != NULL) {
    LOGFONT lf;
    // The weight can't be changed on an existing font, so its description is read back and a
    // second font made from it. The first is deleted on both paths, and a failure ends in the
    // stock fallback.
    if (::GetObject(hFont, sizeof(lf), &lf) != 0) {
      lf.lfWeight = FW_NORMAL;
      HFONT hNormal = ::CreateFontIndirect(&lf);
      ::DeleteObject(hFont);
      hFont = hNormal;
    } else {
      ::DeleteObject(hFont);
      hFont = NULL;
    }
  }
  return StockFallback(hFont);
}

void CExtPaintManager::ReplaceFont(EFont eFont, const LOGFONT& lf) {
  CFont& font = m_fonts[eFont];
  // The old font has to go first: a CFont can take a new handle only while it holds none.
  font.DeleteObject();
  font.CreateFontIndirect(&lf);
}

// Renews the base fonts first, then the fonts derived from them, and last the stored system
// colours and brushes. Handles taken from m_fonts before this call are no longer valid after it.
void CExtPaintManager::SyncSysColors() {
  System().DetectXpColorScheme();
  for (EFont e : {kFontNormal, kFontBar}) {
    HFONT hFont = (e == kFontNormal) ? GetNormalFont() : GetBarCaptionFont();
    m_fonts[e].DeleteObject();
    // If no font could be made the slot stays empty, and the zeroed LOGFONT below stands in for
    // its description.
    if (hFont != NULL) m_fonts[e].Attach(hFont);
  }
  LOGFONT lfNormal, lfBar;
  std::memset(&lfNormal, 0, sizeof(lfNormal));
  std::memset(&lfBar, 0, sizeof(lfBar));
  if (m_fonts[kFontNormal].GetSafeHandle() != NULL) m_fonts[kFontNormal].GetLogFont(&lfNormal);
  if (m_fonts[kFontBar].GetSafeHandle() != NULL) m_fonts[kFontBar].GetLogFont(&lfBar);
  LOGFONT lfBold = lfNormal, lfBoldBar = lfBar;
  lfBold.lfWeight = 900;
  lfBoldBar.lfWeight = 900;
  ReplaceFont(kFontBold, lfBold);
  ReplaceFont(kFontBoldBar, lfBoldBar);

  LOGFONT lfGlyph = lfNormal;
  // Marlett is a symbol font; with an ordinary character set the font mapper could substitute a
  // text face, and letters would appear in place of the marks.
  lfGlyph.lfCharSet = SYMBOL_CHARSET;
  lfGlyph.lfWeight = 0;
  // A positive height asks for the cell height, so a menu check 15 high gives a font cell of 14.
  lfGlyph.lfHeight = ::GetSystemMetrics(SM_CYMENUCHECK) - 1;
  ::lstrcpynA(lfGlyph.lfFaceName, "Marlett", LF_FACESIZE);
  ReplaceFont(kFontGlyph, lfGlyph);

  // Turned copies: 270 degrees then 90 of each family; systems whose turned
  // text needs a TrueType face get "Arial".
  const bool bArial = g_PaintManager.m_bIsWin9x || g_PaintManager.m_bIsWinNT4;
  struct Family {
    const LOGFONT* plf;
    // The slot for 270 degrees; the 90-degree slot of the same family must be the next enum value,
    // because the loop adds i to this one.
    EFont eFirstTurned;
  } const families[] = {{&lfNormal, kFontNormal270}, {&lfBold, kFontBold270}, {&lfBar, kFontBar270},
                        {&lfBoldBar, kFontBoldBar270}};
  for (const Family& f : families) {
    for (int i = 0; i < 2; ++i) {
      // Works on a copy, so the turn and the face change don't leak into the upright descriptions.
      LOGFONT lf = *f.plf;
      lf.lfEscapement = kTurnedEscapements[i];
      if (bArial) ::lstrcpynA(lf.lfFaceName, "Arial", LF_FACESIZE);
      ReplaceFont(static_cast<EFont>(f.eFirstTurned + i), lf);
    }
  }
  // The six copies of the bar family.
  for (int i = 0; i < 6; ++i) {
    LOGFONT lf;
    std::memset(&lf, 0, sizeof(lf));
    // Reads six consecutive slots from kFontBar on, so this loop has to follow the code that
    // renews them, and the enum must keep both runs of six in the same order.
    if (m_fonts[kFontBar + i].GetSafeHandle() != NULL) m_fonts[kFontBar + i].GetLogFont(&lf);
    ReplaceFont(static_cast<EFont>(kFontCopyBar + i), lf);
  }

  m_pLook->Table().StoreSystemColors();
  m_brushes.resize(ExtPmColorTable::kSystemColorCount);
  // The index is the system colour number. These brushes are owned by Windows and must not be
  // deleted, which is why plain handles are enough.
  for (int i = 0; i < ExtPmColorTable::kSystemColorCount; ++i) m_brushes[static_cast<size_t>(i)] = ::GetSysColorBrush(i);
}

// A position out of range falls back to the face brush, and before the first sync, while m_brushes
// is still empty, to the system's own. The caller doesn't own the result in any of these cases.
HBRUSH CExtPaintManager::GetBrush(int nPosition) {
  const int nSize = static_cast<int>(m_brushes.size());
  if (nPosition >= 0 && nPosition < nSize) return m_brushes[static_cast<size_t>(nPosition)];
  if (ExtPmColorTable::kFacePosition < nSize) return m_brushes[ExtPmColorTable::kFacePosition];
  return ::GetSysColorBrush(COLOR_3DFACE);
}

COLORREF CExtPaintManager::GetColor(int nColorId, CObject*, LPARAM) { return m_pLook->GetColor(nColorId); }

COLORREF CExtPaintManager::GetBaseFaceColor(CObject* pHelperSrc, LPARAM lParam) {
  return GetColor(kExtClr3dFaceOut, pHelperSrc, lParam);
}
COLORREF CExtPaintManager::GetCustomTextColor(CObject*, LPARAM) { return COLORREF(-1); }
int CExtPaintManager::InstallColor(COLORREF clr, int nPosition) { return m_pLook->Table().InstallColor(clr, nPosition); }
void CExtPaintManager::InitTranslatedColors() { m_pLook->InitTranslatedColors(); }

HBITMAP CExtPaintManager::CreatePatternBitmap16(COLORREF clr0, COLORREF clr1, int xMask, int yMask, int xMask2,
                                                int yMask2, COLORREF clrMasked) {
  // COLORREF(-1) stands for a colour not given. The default is the system's colour, not the one
  // the look may have put in its place.
  if (clr0 == COLORREF(-1)) clr0 = System().SysColor(COLOR_3DFACE);
  if (clr1 == COLORREF(-1)) clr1 = System().SysColor(COLOR_3DHIGHLIGHT);
  HDC hScreen = ::GetDC(NULL);
  if (hScreen == NULL) return NULL;
  HDC hMem = ::CreateCompatibleDC(hScreen);
  // Must be made from the screen DC: a new memory DC holds a monochrome bitmap, and one compatible
  // with it would have no colours.
  HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, ExtPmBlend::kPatternSize, ExtPmBlend::kPatternSize);
  ::ReleaseDC(NULL, hScreen);
  // Either call may have failed alone, so whichever handle exists is released here.
  if (hMem == NULL || hBitmap == NULL) {
    if (hMem != NULL) ::DeleteDC(hMem);
    if (hBitmap != NULL) ::DeleteObject(hBitmap);
    return NULL;
  }
  HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
  for (int y = 0; y < ExtPmBlend::kPatternSize; ++y)
    for (int x = 0; x < ExtPmBlend::kPatternSize; ++x)
      ::SetPixelV(hMem, x, y, ExtPmBlend::PatternPixel(x, y, clr0, clr1, xMask, yMask, xMask2, yMask2, clrMasked));
  ::SelectObject(hMem, hOld);
  ::DeleteDC(hMem);
  // The caller owns the bitmap. It was deselected above because a bitmap still selected into a DC
  // can't be deleted or selected into another.
  return hBitmap;
}

void CExtPaintManager::CreateBrushes() {
  // Emptying the slots first lets the new brushes be attached, and a level that fails below is
  // then left empty instead of keeping an outdated colour.
  for (CBrush& brush : m_brushBlend) brush.DeleteObject();
  // Even pairs use the look's colours and odd pairs the system's. Pairs 0 and 1 go from face to
  // highlight, pairs 2 and 3 from shadow to face.
  const COLORREF clrBase[ExtPmBlend::kPairCount] = {GetColor(COLOR_3DFACE), GetSystemColor(COLOR_3DFACE), GetColor(COLOR_3DSHADOW),
                                                    GetSystemColor(COLOR_3DSHADOW)};
  const COLORREF clrTarget[ExtPmBlend::kPairCount] = {GetColor(COLOR_3DHIGHLIGHT), GetSystemColor(COLOR_3DHIGHLIGHT), GetColor(COLOR_3DFACE),
                                                      GetSystemColor(COLOR_3DFACE)};
  const COLORREF clrDark[ExtPmBlend::kPairCount] = {GetColor(COLOR_3DDKSHADOW), GetSystemColor(COLOR_3DDKSHADOW), GetColor(COLOR_3DDKSHADOW),
                                                    GetSystemColor(COLOR_3DDKSHADOW)};
  // With 256 colours or fewer a blended shade may not be available, so it is imitated by a pattern
  // of colours instead of a solid brush.
  const bool bDeep = System().ScreenBitsPerPixel() > 8;
  for (int nLevel = 1; nLevel <= ExtPmBlend::kLevelCount; ++nLevel) {
    for (int nPair = 0; nPair < ExtPmBlend::kPairCount; ++nPair) {
      CBrush& brush = m_brushBlend[ExtPmBlend::BrushIndex(nLevel, nPair)];
      const bool bLight = ExtPmBlend::IsLightPair(nPair);
      if (bDeep) {
        brush.CreateSolidBrush(ExtPmBlend::BlendLevel(clrBase[nPair], clrTarget[nPair], nLevel, bLight));
        continue;
      }
      const ExtPmBlend::PatternSpec s =
          ExtPmBlend::PatternForBrush(clrBase[nPair], clrTarget[nPair], clrDark[nPair], nLevel, bLight);
      HBITMAP hPattern = CreatePatternBitmap16(s.clr0, s.clr1, s.xMask, s.yMask, s.xMask2, s.yMask2, s.clrMasked);
      // Skips just this brush; the others are still made.
      if (hPattern == NULL) continue;
      // The brush keeps its own copy of the pattern.
      HBRUSH hBrush = ::CreatePatternBrush(hPattern);
      ::DeleteObject(hPattern);
      // From here on the CBrush owns the handle and deletes it on the next rebuild or in the
      // destructor.
      if (hBrush != NULL) brush.Attach(hBrush);
    }
  }
}

// The order matters: SyncSysColors detects the scheme and stores the system colours,
// InitTranslatedColors lets the look set up its own, and CreateBrushes reads both. OnBeforeSync
// runs while the old fonts and brushes still exist.
void CExtPaintManager::Resync() {
  OnBeforeSync(this, 0);
  SyncSysColors();
  InitTranslatedColors();
  CreateBrushes();
}

// This and the three handlers after it ignore the message details and rebuild everything, so font
// and blend brush handles kept from before the message are stale afterwards.
LRESULT CExtPaintManager::OnSysColorChange() {
  Resync();
  return 0;
}
LRESULT CExtPaintManager::OnSettingChange(UINT, LPCTSTR) {
  Resync();
  return 0;
}
LRESULT CExtPaintManager::OnDisplayChange(int, int, int) {
  Resync();
  return 0;
}
LRESULT CExtPaintManager::OnThemeChanged(WPARAM, LPARAM) {
  Resync();
  return 0;
}

// Glyphs -------------------------------------------------------------------------

void CExtPaintManager::PaintGlyph(CDC& dc, int x, int y, const Glyph& glyph, const COLORREF* pColors) {
  // pColors is read as a table of GetColorCount() entries, so it must be at least that long.
  if (glyph.IsEmpty() || pColors == nullptr) return;
  const RECT rc{x, y, x + glyph.GetWidth(), y + glyph.GetHeight()};
  HDC hDC = dc.GetSafeHdc();
  // Setting pixels one at a time is slow, so a glyph wholly outside the clip region is dropped
  // before the loop.
  if (hDC == NULL || !::RectVisible(hDC, &rc)) return;
  glyph.ForEachPixel(pColors, glyph.GetColorCount(),
                     [&](int dx, int dy, COLORREF clr) { ::SetPixelV(hDC, x + dx, y + dy, clr); });
}

void CExtPaintManager::PaintGlyphCentered(CDC& dc, const RECT& rc, const Glyph& glyph, const COLORREF* pColors) {
  POINT pt;
  // pt is set only when CenterIn succeeds; otherwise nothing is drawn.
  if (glyph.CenterIn(rc, pt)) PaintGlyph(dc, pt.x, pt.y, glyph, pColors);
}

// Free helpers -------------------------------------------------------------------

bool IsTransparentChildControl(HWND hWnd) {
  // Class names are at most 256 characters, so the buffer holds any of them. The name is lowered
  // before comparing because a class may be registered in mixed case, such as SysTabControl32.
  char szClass[261];
  if (hWnd == NULL || ::GetClassNameA(hWnd, szClass, 261) <= 0) return false;
  ::CharLowerA(szClass);
  if (std::strcmp(szClass, "static") == 0 || std::strcmp(szClass, "systabcontrol32") == 0 ||
      std::strcmp(szClass, "msctls_trackbar32") == 0)
    return true;
  if (std::strcmp(szClass, "button") != 0) return false;
  if (g_PaintManager.m_bIsAppThemed) return true;
  // The low four bits hold the button type. Types 0 to 7 and 9 cover push buttons, check boxes,
  // radio buttons and group boxes; an owner-drawn button, type 11, gives false.
  const LONG nKind = ::GetWindowLongA(hWnd, GWL_STYLE) & 15;
  return (nKind >= 0 && nKind <= 7) || nKind == 9;
}

// Fits the test to a callback signature; only the child window counts.
bool TransparentChildFilter(HDC, HWND, HWND hChild, LPARAM) { return IsTransparentChildControl(hChild); }

HICON CreateTextIcon16(COLORREF clr, HFONT hFont, char ch) {
  const int kSize = 16, kColorBarHeight = 4;
  return ExtPmMakeIcon16([&](HDC hColorDC, HDC hMaskDC) {
    RECT rc{0, 0, kSize, kSize};
    // DrawTextA is told to draw one character, so the terminator is not drawn.
    char text[2] = {ch, 0};
    // Mask white (transparent) and colour black outside what is drawn.
    ::FillRect(hMaskDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::FillRect(hColorDC, &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    // The same black text goes to both bitmaps: in the mask it makes the character opaque, and in
    // the colour bitmap, already black, it leaves the character black.
    for (HDC hDC : {hColorDC, hMaskDC}) {
      HGDIOBJ hOldFont = (hFont != NULL) ? ::SelectObject(hDC, hFont) : NULL;
      ::SetTextColor(hDC, RGB(0, 0, 0));
      ::SetBkMode(hDC, TRANSPARENT);
      ::DrawTextA(hDC, text, 1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      // The caller's font is deselected again, so the caller can delete it once the icon is made.
      if (hOldFont != NULL) ::SelectObject(hDC, hOldFont);
    }
    // The colour as a bar under the character.
    const RECT rcBar{0, kSize - kColorBarHeight, kSize, kSize};
    // The bar takes rows 12 to 15. It needs clr in the colour bitmap and black in the mask, or it
    // would not show, and being drawn last it covers any part of the character that reaches down
    // there.
    ExtPmFillSolid(hColorDC, rcBar, clr);
    ::FillRect(hMaskDC, &rcBar, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
  });
}
