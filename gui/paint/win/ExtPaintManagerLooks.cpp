// The XP, Office 2003 and Office 2007 looks: identity, colours and skins.
// Their colour computations are in ExtPmLookColors; the painting of
// backgrounds is in ExtPmBackground.cpp.
#include "ExtPaintManager.h"

#include "ExtPmButtonLogic.h"
#include "ExtPmHolder.h"

IMPLEMENT_DYNCREATE(CExtPaintManagerXP, CExtPaintManager)
IMPLEMENT_DYNCREATE(CExtPaintManagerOffice2003, CExtPaintManagerXP)
IMPLEMENT_DYNCREATE(CExtPaintManagerOffice2007_Impl, CExtPaintManagerOffice2003)
IMPLEMENT_DYNCREATE(CExtPaintManagerOffice2007_R1, CExtPaintManagerOffice2007_Impl)

// XP ---------------------------------------------------------------------------

CExtPaintManagerXP::CExtPaintManagerXP() : CExtPaintManagerXP(std::make_unique<ExtPmLookColorsXP>(System())) {}
CExtPaintManagerXP::CExtPaintManagerXP(std::unique_ptr<ExtPmLookColors> pLook) : CExtPaintManager(std::move(pLook)) {}

int CExtPaintManagerXP::GetThemeId() const { return kExtThemeXp; }
int CExtPaintManagerXP::GetMenuRowExtraSpace() const { return 1; }
bool CExtPaintManagerXP::IsThemedScheme() const { return m_pLook->IsThemedScheme(); }
COLORREF CExtPaintManagerXP::GetBaseFaceColor(CObject* pHelperSrc, LPARAM lParam) {
  return GetColor(kExtXpClrLightFace, pHelperSrc, lParam);
}

// Office 2003 ------------------------------------------------------------------

CExtPaintManagerOffice2003::CExtPaintManagerOffice2003()
    : CExtPaintManagerOffice2003(std::make_unique<ExtPmLookColorsOffice2003>(System())) {}
CExtPaintManagerOffice2003::CExtPaintManagerOffice2003(std::unique_ptr<ExtPmLookColors> pLook)
    : CExtPaintManagerXP(std::move(pLook)) {
  m_nLookOptions = kOffice2003Option;
}

int CExtPaintManagerOffice2003::GetThemeId() const { return kExtThemeOffice2003; }
bool CExtPaintManagerOffice2003::IsThemedScheme() const { return m_pLook->IsThemedScheme(); }
bool CExtPaintManagerOffice2003::GetThemedToolbarColors(COLORREF* pclrBase, COLORREF* pclrShadow) {
  return m_pLook->GetThemedToolbarColors(pclrBase, pclrShadow);
}

// Office 2007 ------------------------------------------------------------------

CExtPaintManagerOffice2007_Impl::CExtPaintManagerOffice2007_Impl()
    : CExtPaintManagerOffice2007_Impl(std::make_unique<ExtPmLookColorsOffice2007>(System())) {}
CExtPaintManagerOffice2007_Impl::CExtPaintManagerOffice2007_Impl(std::unique_ptr<ExtPmLookColors> pLook)
    : CExtPaintManagerOffice2003(std::move(pLook)) {}

bool CExtPaintManagerOffice2007_Impl::IsThemedScheme() const { return true; }
bool CExtPaintManagerOffice2007_Impl::GetThemedToolbarColors(COLORREF* pclrBase, COLORREF* pclrShadow) {
  return m_pLook->GetThemedToolbarColors(pclrBase, pclrShadow);
}

ExtPmLookColorsOffice2007& CExtPaintManagerOffice2007_Impl::Colors2007() {
  return static_cast<ExtPmLookColorsOffice2007&>(*m_pLook);
}
const ExtPmLookColorsOffice2007& CExtPaintManagerOffice2007_Impl::Colors2007() const {
  return static_cast<const ExtPmLookColorsOffice2007&>(*m_pLook);
}

void CExtPaintManagerOffice2007_Impl::SetThemedToolbarColors(COLORREF clrBase, COLORREF clrShadow) {
  if (Colors2007().SetThemedToolbarColors(clrBase, clrShadow)) CreateBrushes();
}

const CExtBitmap* CExtPaintManagerOffice2007_Impl::Skin(UINT nResourceId) const {
  for (const auto& pSlot : m_skins)
    if (pSlot->nResourceId == nResourceId) return &pSlot->bmp;
  return nullptr;
}

// Office 2007 R1 ---------------------------------------------------------------

namespace {

// Skins of the R1 look that are loaded as they are (32-bit images); the
// frame skins are keyed by the look's frame key colours, the caption-button
// backgrounds at RGB(255, 0, 255).
const UINT kPlainSkins[] = {29051, 29029, 29026, 29032, 29041, 29086, 29043, 29045, 29047, 29052,
                            29074, 29075, 29076, 29077, 29078, 29079, 29080, 29081, 29082, 29083,
                            29084, 29085, 29088, 29089, 29090, 29094, 29095, 29096};
const COLORREF kSkinKey = RGB(255, 0, 255);
const COLORREF kNoKey = COLORREF(-1);
const int kExpandFrameCount = 6;

// Loads a skin made 32-bit; with a key colour every pixel of that colour
// becomes fully transparent.
bool LoadSkin(CExtBitmap& bmp, UINT nResourceId, COLORREF clrKey = kNoKey) {
  if (!bmp.LoadBmpResource(MAKEINTRESOURCE(nResourceId), RT_BITMAP, NULL, true)) return false;
  if (clrKey != kNoKey) bmp.SetAlphaForColorRange(clrKey, RGB(0, 0, 0), 0);
  return true;
}

}  // namespace

CExtPaintManagerOffice2007_R1::CExtPaintManagerOffice2007_R1()
    : CExtPaintManagerOffice2007_Impl(std::make_unique<ExtPmLookColorsOffice2007R1>(System())) {
  const RECT rcBorders{3, 4, 3, 2};
  m_clrNcFrameKeyActive = m_clrNcFrameKeyInactive = kSkinKey;
  m_rcNcFrameBordersActive = rcBorders;
  m_rcNcFrameBordersInactive = rcBorders;
  m_nNcCaptionHeightActive = m_nNcCaptionHeightInactive = 26;
  m_clrNcCaptionTextActive = RGB(0x45, 0x45, 0x45);
  m_clrNcCaptionTextInactive = RGB(0xA3, 0xA3, 0xA3);
  m_sizeNcButtonGlyph = SIZE{21, 21};
  m_nNcGlyphIndexNormalInactive = 0;
  m_clrIconDisabled = RGB(114, 121, 138);
  m_clrMenuLeftAreaEdge[0] = RGB(197, 197, 197);
  m_clrMenuLeftAreaEdge[1] = RGB(245, 245, 245);
  const COLORREF clrComboFrames[4] = {RGB(177, 187, 198), RGB(148, 168, 198), RGB(148, 168, 198),
                                      RGB(177, 187, 198)};
  for (int i = 0; i < 4; ++i) m_clrComboDropDownFrame[i] = clrComboFrames[i];
  // Docking captions and bar borders.
  m_clrDockCaptionInactive[0] = RGB(246, 246, 246);
  m_clrDockCaptionInactive[1] = RGB(214, 214, 214);
  m_clrDockCaptionText[0] = RGB(0, 0, 0);
  m_clrDockCaptionText[1] = RGB(0x45, 0x45, 0x45);
  m_clrDockCaptionText[2] = RGB(255, 255, 255);
  m_clrFloatingCaption = RGB(139, 161, 202);
  m_clrBarBorder = RGB(139, 161, 202);
  // Status-bar pane texts: without them the skinned panes would show no text.
  m_clrStatusPaneText = RGB(0x45, 0x45, 0x45);
  m_clrStatusPaneTextDisabled = RGB(0xA3, 0xA3, 0xA3);
  LoadSkins();
  LoadScrollBarSkins();
  LoadStatusBarSkins();
}

// The status bar's background (its ends kept 2 pixels high) and separator;
// the skin is on once the background is loaded.
void CExtPaintManagerOffice2007_R1::LoadStatusBarSkins() {
  if (LoadSkin(m_bmpStatusBarBk, 29060)) {
    m_rcStatusBarBkPadding = RECT{0, 2, 0, 2};
    m_bmpStatusBarEnableA.AssignFromOther(m_bmpStatusBarBk);
    m_bmpStatusBarEnableB.AssignFromOther(m_bmpStatusBarBk);
  }
  LoadSkin(m_bmpStatusBarSeparator, 29061);
}

int CExtPaintManagerOffice2007_R1::GetThemeId() const { return kExtThemeOffice2007R1; }

// The frame skins of an active and an inactive window, each keyed by its
// own key colour.
void CExtPaintManagerOffice2007_R1::LoadNcFrameSkins() {
  LoadSkin(m_bmpNcFrameActive, 29002, m_clrNcFrameKeyActive);
  LoadSkin(m_bmpNcFrameInactive, 29005, m_clrNcFrameKeyInactive);
}

void CExtPaintManagerOffice2007_R1::LoadSkins() {
  LoadNcFrameSkins();
  LoadSkin(m_bmpNcButtonBkHover, 29020, kSkinKey);
  LoadSkin(m_bmpNcButtonBkPressed, 29023, kSkinKey);
  LoadSkin(m_bmpNcGlyphMinimize, 29008);
  LoadSkin(m_bmpNcGlyphMaximize, 29011);
  LoadSkin(m_bmpNcGlyphRestore, 29017);
  LoadSkin(m_bmpNcGlyphClose, 29014);
  for (UINT nId : kPlainSkins) {
    auto pSlot = std::make_unique<SkinSlot>();
    pSlot->nResourceId = nId;
    LoadSkin(pSlot->bmp, nId);
    m_skins.push_back(std::move(pSlot));
  }
  // The dialog background's bitmap; without its gradient colours (the look
  // sets none) dialogs keep the docker background.
  if (const CExtBitmap* pDialog = Skin(29051)) m_bmpDialogBackground.AssignFromOther(*pDialog);
  LoadSkin(m_bmpComboDropDown, 29052);
  LoadSkin(m_bmpMenuSelection, 29029);
  // The icon frames: two frames each, one above the other.
  const UINT kIconFrames[2] = {29045, 29047};
  for (int i = 0; i < 2; ++i) {
    if (!LoadSkin(m_bmpMenuIconFrame[i], kIconFrames[i])) continue;
    const CSize size = m_bmpMenuIconFrame[i].GetSize();
    m_sizeMenuIconFrame[i] = SIZE{size.cx, size.cy / 2};
  }
  MakePushButtonSkins();
  MakeArrowButtonSkin();
  const UINT kRotatedSources[kRotatedStripCount] = {29090, 29088, 29089, 29096, 29094, 29095};
  for (int i = 0; i < kRotatedStripCount; ++i) {
    const CExtBitmap* pSource = Skin(kRotatedSources[i]);
    if (pSource == nullptr || pSource->IsEmpty()) continue;
    const CSize size = pSource->GetSize();
    m_bmpRotatedStrips[i].CreateRotatedStrip(*pSource, 90, kExpandFrameCount, size.cx, size.cy / kExpandFrameCount,
                                             false, false);
  }
}

// The push-button faces: the one frame of skin 29043 turned into a strip
// of the six states; split buttons use the same faces for both parts.
void CExtPaintManagerOffice2007_R1::MakePushButtonSkins() {
  const CExtBitmap* pSource = Skin(29043);
  if (pSource == nullptr || pSource->IsEmpty()) return;
  const CSize size = pSource->GetSize();
  std::vector<RGBQUAD> frame;
  frame.reserve(static_cast<size_t>(size.cx) * size.cy);
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) {
      RGBQUAD q{0, 0, 0, 0};
      pSource->GetPixel(x, y, q);
      frame.push_back(q);
    }
  const std::vector<RGBQUAD> strip = ExtPmPushButtonLogic::StateStrip(frame);
  CExtBitmap& bmp = m_bmpPushButton;
  if (!bmp.AssignFromOther(*pSource) || !bmp.Scale(size.cx, size.cy * kPushButtonFrames)) {
    bmp.Empty();
    return;
  }
  for (int y = 0; y < size.cy * kPushButtonFrames; ++y)
    for (int x = 0; x < size.cx; ++x) bmp.SetPixel(x, y, strip[static_cast<size_t>(y) * size.cx + x]);
  m_bmpPushButtonSplit.AssignFromOther(bmp);
  m_bmpPushButtonDropDown.AssignFromOther(bmp);
}

// The background of the small arrow buttons (a menu's scroll buttons): at
// rest nothing, the arrow stands on the menu; hot or scrolling, the face of
// a hot tool button (skin 29029), the look of a selected menu row.
void CExtPaintManagerOffice2007_R1::MakeArrowButtonSkin() {
  const CExtBitmap* pSource = Skin(29029);
  if (pSource == nullptr || pSource->IsEmpty()) return;
  const CSize size = pSource->GetSize();
  CExtBitmap& bmp = m_bmpArrowButtonBk;
  if (!bmp.AssignFromOther(*pSource) || !bmp.Scale(size.cx, size.cy * 2)) {
    bmp.Empty();
    return;
  }
  const RGBQUAD clear{0, 0, 0, 0};
  for (int y = 0; y < size.cy * 2; ++y)
    for (int x = 0; x < size.cx; ++x) {
      RGBQUAD q = clear;
      if (y >= size.cy) pSource->GetPixel(x, y - size.cy, q);
      bmp.SetPixel(x, y, q);
    }
}
