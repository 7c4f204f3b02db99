/*
 * Holds a command icon as a normal image plus three state images, and makes a disabled look when
 * none was supplied. The bits of m_dwFlags mark the state images that are the icon's own: those
 * are copied and stored with it, while unmarked ones can be dropped and rebuilt. GetStateImage
 * builds the disabled image on demand, and the system change handlers clear and rebuild it. Both
 * go through BuildDisabledImage, which gets its colours from LookOf and its pixels from
 * ExtMakeDisabledImage. LookOf relies on one callback shared by all icons, set through
 * SetLookSource.
 */
#include "ExtCmdIcon.h"

#include <atomic>

#include "ExtBitmapFilter.h"
#include "ExtColor.h"

// Changes the image in place, so callers pass a copy. The theme, scheme and tint are looked at
// only when bManager is set. False means the image was empty or could not be made 32-bit.
bool ExtMakeDisabledImage(CExtBitmap& image, const ExtDisabledIconLook& look) {
  if (image.IsEmpty() || !image.ConvertTo32Bit(false))
    return false;
  if (!look.bManager) {
    image.MakeMonochrome(look.clrFace);
    image.AdjustAlpha(-0.5);
  } else if (look.nThemeId == kExtThemeXp) {
    double h = 0, s = 0, l = 0;
    RgbToHls(look.clrXpDisabledBase, h, s, l);
    // Must run before the recolouring below, which would change the colours that this range is
    // compared with.
    image.SetAlphaForColorRange(RGB(255, 255, 255), RGB(0x20, 0x20, 0x20), 0);
    image.AdjustHls(COLORREF(-1), 0, 0.0, -1.0, -1.0);
    image.MakeMonochrome(HlsToRgb(h, l, s));
    image.AdjustHls(COLORREF(-1), 0, 0.0, 0.5, 0.0);
    image.AdjustAlpha(-0.5);
  } else if (look.nThemeId == kExtThemeClassic) {
    image.MakeMonochrome();
    image.AdjustAlpha(-0.75);
  } else if (look.nXpColorScheme == kExtSchemeNone || look.clrTint == COLORREF(-1)) {
    image.MakeMonochrome(look.clrFace);
    image.AdjustAlpha(-0.7);
  } else {
    double h = 0, s = 0, l = 0;
    RgbToHls(look.clrTint, h, s, l);
    // Only h and l come from the tint; 0.3 takes the place of its s.
    image.MakeMonochrome(HlsToRgb(h, l, 0.3));
    image.AdjustAlpha(look.fAlphaChange);
  }
  return true;
}

CExtCmdIcon::CExtCmdIcon() : m_dwFlags(0) {}

CExtCmdIcon::CExtCmdIcon(const CExtCmdIcon& other) : m_dwFlags(0) { *this = other; }

CExtCmdIcon& CExtCmdIcon::operator=(const CExtCmdIcon& other) {
  AssignFromOther(other);
  return *this;
}

CExtCmdIcon::~CExtCmdIcon() { Empty(); }

// State n uses bit n - 1, so flags of 5 mark states 1 and 3. State 0 is never owned, and the range
// test comes first to keep the shift count valid.
bool CExtCmdIcon::IsOwned(DWORD dwFlags, int nState) {
  return nState >= 1 && nState <= 3 && (dwFlags & (1u << (nState - 1))) != 0;
}

// Any number outside 1 to 3 selects the normal image, which lets Scale loop from 0.
CExtBitmap& CExtCmdIcon::StateImage(int nState) {
  switch (nState) {
    case 1: return m_bmpDisabled;
    case 2: return m_bmpState2;
    case 3: return m_bmpState3;
    default: return m_bmpNormal;
  }
}

void CExtCmdIcon::AssignFromOther(const CExtCmdIcon& other) {
  if (&other == this)
    return;  // emptying first would wipe the source
  Empty();
  // Has to follow Empty, which clears the flags, and precede the loop, which reads them. Generated
  // images are not copied.
  m_dwFlags = other.m_dwFlags;
  m_bmpNormal.AssignFromOther(other.m_bmpNormal);
  for (int nState = 1; nState <= 3; ++nState)
    if (IsOwned(m_dwFlags, nState))
      StateImage(nState).AssignFromOther(const_cast<CExtCmdIcon&>(other).StateImage(nState));
  OnContentChanged();
}

// The normal image alone decides: an icon with nothing but state images counts as empty.
bool CExtCmdIcon::IsEmpty() const { return m_bmpNormal.IsEmpty(); }

void CExtCmdIcon::Empty() {
  m_dwFlags = 0;
  m_bmpNormal.Empty();
  m_bmpDisabled.Empty();
  m_bmpState2.Empty();
  m_bmpState3.Empty();
  OnContentChanged();
}

// The order is flags, normal image, then owned states from 1 to 3. Loading needs the flags first,
// since they tell which images follow in the archive.
void CExtCmdIcon::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_dwFlags;
    m_bmpNormal.Serialize(ar);
    for (int nState = 1; nState <= 3; ++nState)
      if (IsOwned(m_dwFlags, nState))
        StateImage(nState).Serialize(ar);
    return;
  }
  Empty();
  DWORD dwFlags = 0;
  ar >> dwFlags;
  m_dwFlags = dwFlags;
  m_bmpNormal.Serialize(ar);
  for (int nState = 1; nState <= 3; ++nState)
    if (IsOwned(m_dwFlags, nState))
      StateImage(nState).Serialize(ar);
  OnContentChanged();
}

CSize CExtCmdIcon::GetSize() const { return m_bmpNormal.GetSize(); }

void CExtCmdIcon::OnSyncSysColors() { ClearGeneratedImages(); }

void CExtCmdIcon::ClearGeneratedImages() {
  for (int nState = 1; nState <= 3; ++nState)
    if (!IsOwned(m_dwFlags, nState))
      StateImage(nState).Empty();
}

void CExtCmdIcon::OnContentChanged() {}

void CExtCmdIcon::BuildDisabledImage(CExtPaintManager* pPM) {
  // A disabled image that the caller assigned or loaded is the icon's own:
  // only a generated one may be made anew.
  if (IsEmpty() || IsOwned(m_dwFlags, 1))
    return;
  m_bmpDisabled.Empty();
  m_bmpDisabled.AssignFromOther(m_bmpNormal);
  // A failed conversion leaves no half-made picture behind, so GetStateImage falls back to the
  // normal image.
  if (!ExtMakeDisabledImage(m_bmpDisabled, LookOf(pPM)))
    m_bmpDisabled.Empty();
  OnContentChanged();
}

// An owned disabled image passes through both steps untouched.
void CExtCmdIcon::OnSysColorChange(CExtPaintManager* pPM) {
  ClearGeneratedImages();
  BuildDisabledImage(pPM);
}

void CExtCmdIcon::OnSettingChange(CExtPaintManager* pPM, UINT, LPCTSTR) {
  ClearGeneratedImages();
  BuildDisabledImage(pPM);
}

void CExtCmdIcon::OnDisplayChange(CExtPaintManager* pPM, INT, INT, INT) {
  ClearGeneratedImages();
  BuildDisabledImage(pPM);
}

void CExtCmdIcon::OnThemeChanged(CExtPaintManager* pPM, WPARAM, LPARAM) {
  ClearGeneratedImages();
  BuildDisabledImage(pPM);
}

// Only the normal image's size is compared, so when it already fits, state images of another size
// stay as they are.
bool CExtCmdIcon::Scale(const SIZE& size) {
  if (IsEmpty() || size.cx < 1 || size.cy < 1)
    return false;
  if (GetSize() == CSize(size))
    return true;
  const CExtBitmap::Filter box(CExtBitmap::Filter::box);
  for (int nState = 0; nState <= 3; ++nState) {
    CExtBitmap& image = StateImage(nState);
    if (!image.IsEmpty() && !image.Scale(size.cx, size.cy, box))
      return false;
  }
  OnContentChanged();
  return true;
}

bool CExtCmdIcon::AssignScaled(const CExtCmdIcon& other, const SIZE& size) {
  if (other.IsEmpty() || size.cx < 1 || size.cy < 1)
    return false;
  // When the source is this icon, Empty would wipe it, so it is only scaled.
  if (&other != this) {
    Empty();
    AssignFromOther(other);
  }
  return Scale(size);
}

// Returns a reference to a member, so its content changes with the icon. A missing state 2 or 3
// yields the normal image, even if the call has just built the disabled one.
const CExtBitmap& CExtCmdIcon::GetStateImage(int nState, CExtPaintManager* pPM) {
  if (nState < 1 || nState > 3)
    return m_bmpNormal;
  // Only what is missing is built: a disabled image already there (the
  // icon's own or generated before) stays as it is.
  if (StateImage(nState).IsEmpty() && m_bmpDisabled.IsEmpty() && !m_bmpNormal.IsEmpty())
    BuildDisabledImage(pPM);
  const CExtBitmap& image = StateImage(nState);
  return image.IsEmpty() ? m_bmpNormal : image;
}

namespace {

std::atomic<CExtCmdIcon::LookSourceFn> g_pfnLookSource{nullptr};

}  // namespace

void CExtCmdIcon::SetLookSource(LookSourceFn pfnSource) { g_pfnLookSource.store(pfnSource); }

ExtDisabledIconLook CExtCmdIcon::LookOf(CExtPaintManager* pPM) {
  // Loaded once, so the null test and the call use the same pointer even if SetLookSource runs in
  // between.
  const LookSourceFn pfnSource = g_pfnLookSource.load();
  if (pPM != NULL && pfnSource != nullptr)
    return pfnSource(pPM);
  ExtDisabledIconLook look;
#ifdef ORVO_EXT_GDI
  // Asked for on each call, so a rebuild after a colour change gets the new face colour.
  look.clrFace = ::GetSysColor(COLOR_BTNFACE);
#endif
  // Without GDI there are no system colours to ask: the defaults of the
  // record stand for them.
  return look;
}
