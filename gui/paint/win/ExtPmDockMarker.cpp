// Dock markers: the marker objects, the windows they make, the hover
// outlines, the look's tint of the plain markers and the drop highlight.
#include "ExtPmDockMarker.h"

#include "ExtPmDraw.h"
#include "ExtPmHolder.h"
#include "ExtPmSystem.h"

// PaintDragHighlight passes its DWORD pixels to BlendHighlight through a cast to std::uint32_t,
// which only works while the two types have the same size.
static_assert(sizeof(DWORD) == sizeof(std::uint32_t), "highlight pixels are 32-bit");

namespace {

using ExtPmDockMarker::kKeyColor;

// Loads one marker image and clears the alpha of its key pixels. Resource id 0 fails without a
// load being tried, and after any failure bmp is empty, so callers need only test the result.
bool LoadMarkerImage(CExtBitmap& bmp, UINT nResourceId, LPCTSTR lpszType, HINSTANCE hInst, COLORREF clrKey) {
  if (nResourceId == 0 || !bmp.LoadBmpResource(MAKEINTRESOURCE(nResourceId), lpszType, hInst, true)) {
    bmp.Empty();
    return false;
  }
  // Key pixels are see-through where an image is drawn over another.
  bmp.SetAlphaForColorRange(clrKey, RGB(0, 0, 0), 0);
  return true;
}

// Relies on the arrow types being numbered without a gap from kTop to kRight, the same range
// CreateOuterSet loops over.
bool IsArrowType(int nType) { return nType >= ExtPmDockMarker::kTop && nType <= ExtPmDockMarker::kRight; }

}  // namespace

// The marker -------------------------------------------------------------------------------

CExtPaintManager::DockMarkerBase::DockMarkerBase(CExtPaintManager& pm, int nStyle) : m_pm(pm), m_nStyle(nStyle) {}

CExtPaintManager::DockMarkerBase::~DockMarkerBase() { Empty(); }

void CExtPaintManager::DockMarkerBase::EmptyChildren() { m_children.clear(); }

// Drops the two images and the region but keeps type, place and children. CreateWindows depends on
// this: it empties a marker whose images have been handed over and then still walks the children.
void CExtPaintManager::DockMarkerBase::EmptyImages() {
  m_bmpNormal.Empty();
  m_bmpHover.Empty();
  m_rgn.DeleteObject();
}

void CExtPaintManager::DockMarkerBase::Empty() {
  EmptyImages();
  m_nType = ExtPmDockMarker::kEmpty;
  m_size = SIZE{0, 0};
  m_rc = RECT{0, 0, 0, 0};
  EmptyChildren();
}

// Makes the new region before deleting the old one, so a failure leaves the marker with the region
// it had. The old handle has to go before Attach, which would otherwise overwrite it and leak it.
bool CExtPaintManager::DockMarkerBase::TakeRegionOf(const CExtBitmap& bmp, COLORREF clrKey) {
  HRGN hRgn = bmp.CreateColorKeyRegion(clrKey);
  if (hRgn == NULL) return false;
  m_rgn.DeleteObject();
  m_rgn.Attach(hRgn);
  return true;
}

// With a hover id of 0 the normal id serves for both images, but it is loaded a second time, with
// the hover resource type and module. The marker thus gets two separate bitmaps, of which the
// hover one can be tinted on its own.
bool CExtPaintManager::DockMarkerBase::CreateFromResource(const RECT& rcBox, int nType, COLORREF clrKey,
                                                          UINT nResourceId, UINT nHoverResourceId,
                                                          LPCTSTR lpszResourceType, HINSTANCE hInstResource,
                                                          LPCTSTR lpszHoverResourceType,
                                                          HINSTANCE hInstHoverResource) {
  CExtBitmap bmp, bmpHover;
  if (!LoadMarkerImage(bmp, nResourceId, lpszResourceType, hInstResource, clrKey)) return false;
  if (!LoadMarkerImage(bmpHover, nHoverResourceId != 0 ? nHoverResourceId : nResourceId, lpszHoverResourceType,
                       hInstHoverResource, clrKey))
    return false;
  return CreateFromBitmaps(rcBox, nType, bmp, clrKey, bmpHover, clrKey);
}

// Both images must be present and of equal size, because one m_size and one region, cut from the
// normal image, serve for both. If a later step fails, the images already taken are dropped again,
// so the marker never keeps half a set.
bool CExtPaintManager::DockMarkerBase::CreateFromBitmaps(const RECT& rcBox, int nType, const CExtBitmap& bmp,
                                                         COLORREF clrKey, const CExtBitmap& bmpHover,
                                                         COLORREF clrKeyHover) {
  if (bmp.IsEmpty() || bmpHover.IsEmpty() || bmp.GetSize() != bmpHover.GetSize()) return false;
  if (!m_bmpNormal.AssignFromOther(bmp) || !m_bmpHover.AssignFromOther(bmpHover) || !TakeRegionOf(bmp, clrKey)) {
    EmptyImages();
    return false;
  }
  const CSize size = bmp.GetSize();
  m_size = SIZE{size.cx, size.cy};
  m_nType = nType;
  // Placement reads m_size, so size and type are set first. In a framed marker this call may also
  // load the outer frame and replace region, size and rectangle.
  SetPosition(nType, rcBox, nullptr);
  m_pm.DockMarker_AdjustBitmaps(nType, m_bmpNormal, clrKey, m_bmpHover, clrKeyHover);
  return true;
}

// The plain marker ignores the centre and just places its own size in the box. The framed marker
// calls this first and then corrects the result.
void CExtPaintManager::DockMarkerBase::SetPosition(int nType, const RECT& rcBox, const DockMarkerBase*) {
  m_rc = ExtPmDockMarker::PlaceInBox(nType, rcBox, m_size);
}

// Starts by emptying the marker. kEmpty is a valid request that succeeds and leaves nothing to
// show, while types outside kEmpty to kCross fail. The two composite types build child markers,
// and the rest load a single image.
bool CExtPaintManager::DockMarkerBase::Create(bool bInner, int nType, const RECT& rc) {
  Empty();
  if (nType == ExtPmDockMarker::kEmpty) return true;
  if (nType < ExtPmDockMarker::kEmpty || nType > ExtPmDockMarker::kCross) return false;
  if (nType == ExtPmDockMarker::kOuterSet) return CreateOuterSet(bInner, rc);
  if (nType == ExtPmDockMarker::kCross) return CreateCross(rc);
  // An id of 0 means there is no image for this style and type. Creation then fails and leaves the
  // marker empty, as it does when loading fails.
  const ExtPmDockMarker::ImageSpec image = ExtPmDockMarker::ArrowImage(m_nStyle, nType);
  if (image.nId != 0 && CreateFromResource(rc, nType, kKeyColor, image.nId, 0)) return true;
  Empty();
  return false;
}

// Collects the arrows in a local vector and moves them into m_children only when each one has
// succeeded. On an early return the vector frees the arrows made so far. They come from the
// manager's CreateDockMarker, so their class follows the current style.
bool CExtPaintManager::DockMarkerBase::CreateOuterSet(bool bInner, const RECT& rc) {
  std::vector<std::unique_ptr<DockMarkerBase>> arrows;
  for (int nArrow = ExtPmDockMarker::kTop; nArrow <= ExtPmDockMarker::kRight; ++nArrow) {
    std::unique_ptr<DockMarkerBase> pArrow = m_pm.CreateDockMarker();
    if (pArrow == nullptr) return false;
    // Must be set before Create, which reaches SetPosition, where a framed marker reads the flag
    // to decide whether it needs an outer frame.
    pArrow->m_bOuterArrow = !bInner;
    if (!pArrow->Create(bInner, nArrow, rc)) return false;
    arrows.push_back(std::move(pArrow));
  }
  m_children = std::move(arrows);
  m_nType = ExtPmDockMarker::kOuterSet;
  m_rc = rc;
  return true;
}

bool CExtPaintManager::DockMarkerBase::CreateCross(const RECT& rc) {
  // The four arrows first (without outer frames), then the centre they
  // are placed round, listed before them.
  std::unique_ptr<DockMarkerBase> pCentre = m_pm.CreateDockMarker();
  // This marker first makes itself an outer set, which empties it and fills m_children. The centre
  // is created next, because its size is needed for the box the arrows are placed in.
  if (pCentre == nullptr || !Create(true, ExtPmDockMarker::kOuterSet, rc) ||
      !pCentre->Create(true, ExtPmDockMarker::kCentre, rc)) {
    Empty();
    return false;
  }
  // The arrows were placed in the whole of rc when they were created. They are now placed again in
  // the box round the centre, and passing the centre tells a framed arrow to add its nudge.
  const RECT rcBox = ExtPmDockMarker::CrossBox(rc, pCentre->m_size);
  for (const std::unique_ptr<DockMarkerBase>& pArrow : m_children) {
    pArrow->m_bOuterArrow = false;
    pArrow->SetPosition(pArrow->m_nType, rcBox, pCentre.get());
  }
  // The centre is put in after the loop, so the loop moves arrows only. Being first in the list,
  // it also gets its window before the arrows do.
  m_children.insert(m_children.begin(), std::move(pCentre));
  m_nType = ExtPmDockMarker::kCross;
  m_rc = rc;
  return true;
}

// Makes this marker's own window, then those of its children. A composite marker has no image of
// its own, so only its children give windows. One failure makes the result false but does not stop
// the rest. The images are emptied on the way, so a second call makes no window for a marker
// already served.
bool CExtPaintManager::DockMarkerBase::CreateWindows(CWnd* pOwner, ExtPmDockMarkerWindows& windows) {
  bool bAll = true;
  if (!m_bmpNormal.IsEmpty()) {
    ExtPmDockMarkerWindowSpec spec;
    spec.nType = m_nType;
    // The spec holds pointers to the marker's own bitmaps, which are emptied right after
    // AppendMarkerWindow. That call must take over what it needs before it returns.
    spec.pNormal = &m_bmpNormal;
    spec.pHover = &m_bmpHover;
    spec.pOuter = &m_bmpOuter;
    // The window takes the region: the marker lets go of the handle
    // rather than deleting what the window now owns.
    spec.hRgn = static_cast<HRGN>(m_rgn.Detach());
    spec.rcScreen = m_rc;
    spec.ptArrowOffset = m_ptArrowOffset;
    spec.bOuterArrow = m_bOuterArrow;
    if (!windows.AppendMarkerWindow(pOwner, spec)) bAll = false;
    EmptyImages();
  }
  for (const std::unique_ptr<DockMarkerBase>& pChild : m_children)
    if (!pChild->CreateWindows(pOwner, windows)) bAll = false;
  return bAll;
}

// The framed markers -----------------------------------------------------------------------

CExtPaintManager::DockMarkerBeta2::~DockMarkerBeta2() = default;

// SetPosition has no result, so a frame that failed to load shows up here as an empty m_bmpOuter.
// An outer arrow without its frame counts as a failed creation.
bool CExtPaintManager::DockMarkerBeta2::Create(bool bInner, int nType, const RECT& rc) {
  if (!DockMarkerBase::Create(bInner, nType, rc)) return false;
  if (m_bOuterArrow && IsArrowType(nType) && m_bmpOuter.IsEmpty()) {
    Empty();
    return false;
  }
  return true;
}

// Places the arrow as the base does, then wraps an outer arrow in its frame. The frame is loaded
// only while m_bmpOuter is empty, since after the first time m_size is the size of the frame and
// no longer that of the arrow.
void CExtPaintManager::DockMarkerBeta2::SetPosition(int nType, const RECT& rcBox, const DockMarkerBase* pCentre) {
  DockMarkerBase::SetPosition(nType, rcBox, pCentre);
  if (m_bOuterArrow && IsArrowType(nType) && m_bmpOuter.IsEmpty()) {
    CExtBitmap bmpFrame;
    const ExtPmDockMarker::ImageSpec frame = ExtPmDockMarker::OuterFrameImage(nType);
    // TakeRegionOf replaces the arrow's region with the frame's, so the window is shaped like the
    // frame.
    if (LoadMarkerImage(bmpFrame, frame.nId, RT_BITMAP, NULL, kKeyColor) && TakeRegionOf(bmpFrame, kKeyColor) &&
        m_bmpOuter.AssignFromOther(bmpFrame)) {
      RECT rcMetrics{0, 0, 0, 0};
      Manager().GetDockMarkerMetrics(rcMetrics);
      const CSize sizeFrame = bmpFrame.GetSize();
      const ExtPmDockMarker::FramePlacement place =
          ExtPmDockMarker::PlaceOuterFrame(nType, rcBox, SIZE{sizeFrame.cx, sizeFrame.cy}, m_size, rcMetrics.left);
      // PlaceOuterFrame above needed the arrow's size, so m_size changes only now. From here
      // m_size and m_rc describe the frame, and m_ptArrowOffset goes on to the window through its
      // spec.
      m_size = SIZE{sizeFrame.cx, sizeFrame.cy};
      m_rc = place.rc;
      m_ptArrowOffset = place.ptArrowOffset;
    }
  }
  // Only CreateCross passes a centre. The base call has just computed m_rc afresh, so repeated
  // calls do not add up their nudges.
  if (pCentre != nullptr) {
    const POINT pt = ExtPmDockMarker::CentreNudge(nType);
    ::OffsetRect(&m_rc, pt.x, pt.y);
  }
}

// The manager's operations ---------------------------------------------------------------------

std::unique_ptr<CExtPaintManager::DockMarkerBase> CExtPaintManager::CreateDockMarker() {
  if (m_nDockMarkerStyle == ExtPmDockMarker::kStyleBase)
    return std::make_unique<DockMarkerBase>(*this, m_nDockMarkerStyle);
  if (ExtPmDockMarker::IsBeta2Style(m_nDockMarkerStyle))
    return std::make_unique<DockMarkerBeta2>(*this, m_nDockMarkerStyle);
  return nullptr;  // an unknown style makes no markers
}

// Removes the windows of an earlier marker before anything can fail, so a marker that cannot be
// created leaves none behind. A false result from CreateWindows may still leave some new windows
// in the list. The marker object itself lives only for this call.
bool CExtPaintManager::DockMarker_Create(CWnd* pOwner, int nType, RECT rc, ExtPmDockMarkerWindows& windows) {
  windows.RemoveAllMarkerWindows();
  std::unique_ptr<DockMarkerBase> pMarker = CreateDockMarker();
  if (pMarker == nullptr || !pMarker->Create(false, nType, rc)) return false;
  return pMarker->CreateWindows(pOwner, windows);
}

void CExtPaintManager::GetDockMarkerMetrics(RECT& rc) { rc = ExtPmDockMarker::Metrics(m_nDockMarkerStyle); }

// The type is ignored: only the base style is tinted, and the images of the framed styles stay as
// loaded.
bool CExtPaintManager::DockMarker_IsAdjustable(int) { return m_nDockMarkerStyle == ExtPmDockMarker::kStyleBase; }

void CExtPaintManager::DockMarker_AdjustBitmaps(int nType, CExtBitmap& bmp, COLORREF clrKey, CExtBitmap& bmpHover,
                                                COLORREF clrKeyHover) {
  if (!DockMarker_IsAdjustable(nType) || nType == ExtPmDockMarker::kCentre) return;
  AdjustMarkerBitmapsPlain(bmp, clrKey, bmpHover, clrKeyHover);
}

// Up to 8 bits per pixel both images are adjusted, and they differ only in the 0.3 against the
// -0.15. At greater depths the normal image stays as loaded and only the hover image changes.
void CExtPaintManager::AdjustMarkerBitmapsPlain(CExtBitmap& bmp, COLORREF clrKey, CExtBitmap& bmpHover,
                                                COLORREF clrKeyHover) {
  if (System().ScreenBitsPerPixel() < 9) {
    bmpHover.AdjustHls(clrKeyHover, 0, 0.0, 0.3, -1.0);
    bmp.AdjustHls(clrKey, 0, 0.0, -0.15, -1.0);
  } else {
    bmpHover.AdjustHls(clrKeyHover, 0, 0.0, 0.35, 0.0);
  }
}

void CExtPaintManagerOffice2003::DockMarker_AdjustBitmaps(int nType, CExtBitmap& bmp, COLORREF clrKey,
                                                          CExtBitmap& bmpHover, COLORREF clrKeyHover) {
  if (!DockMarker_IsAdjustable(nType) || nType == ExtPmDockMarker::kCentre) return;
  const int nScheme = GetXpColorScheme();
  if (nScheme == kExtSchemeNone || System().ScreenBitsPerPixel() <= 8) {
    AdjustMarkerBitmapsPlain(bmp, clrKey, bmpHover, clrKeyHover);
    return;
  }
  // The hover step comes first and equals the plain one. Olive and silver then apply one further
  // change to both images alike, so hover still stands out. Other schemes keep just the hover
  // step.
  bmpHover.AdjustHls(clrKeyHover, 0, 0.0, 0.35, 0.0);
  if (nScheme == kExtSchemeOlive) {
    bmp.AdjustHls(clrKey, 0, 0.6, 0.0, -0.45);
    bmpHover.AdjustHls(clrKeyHover, 0, 0.6, 0.0, -0.45);
  } else if (nScheme == kExtSchemeSilver) {
    bmp.AdjustHls(clrKey, 0, 0.0, 0.0, -0.85);
    bmpHover.AdjustHls(clrKeyHover, 0, 0.0, 0.0, -0.85);
  }
}

// Draws outlines only, and only in the framed styles, for a window that offers
// ExtPmDockMarkerFacts. A hovered hot marker gets its own outline. Otherwise the centre outlines
// the arm that belongs to the hot arrow.
void CExtPaintManager::PaintDockMarkerPart(CDC& dc, RECT rcWnd, int nType, bool bHover, CWnd* pMarkerWnd, LPARAM) {
  HDC hDC = dc.GetSafeHdc();
  const ExtPmDockMarkerFacts* pMarker = dynamic_cast<const ExtPmDockMarkerFacts*>(pMarkerWnd);
  if (hDC == NULL || !ExtPmDockMarker::IsBeta2Style(m_nDockMarkerStyle) || pMarker == nullptr) return;
  std::vector<RECT> lines;
  if (bHover && pMarker->IsDockMarkerHot()) {
    lines = ExtPmDockMarker::HoverOutline(nType, rcWnd.right - rcWnd.left, rcWnd.bottom - rcWnd.top);
  } else if (nType == ExtPmDockMarker::kCentre && pMarker->DockMarkerHotArrow() != NULL) {
    // FromHandlePermanent finds only windows that already have a C++ object. A temporary CWnd
    // wrapper could not be cast to the facts interface.
    const ExtPmDockMarkerFacts* pArrow =
        dynamic_cast<const ExtPmDockMarkerFacts*>(CWnd::FromHandlePermanent(pMarker->DockMarkerHotArrow()));
    if (pArrow != nullptr) lines = ExtPmDockMarker::CentreArmOutline(pArrow->DockMarkerType());
  }
  const COLORREF clr = ::GetNearestColor(hDC, ExtPmDockMarker::kOutlineColor);
  // The outlines are relative to the marker's corner: with rcWnd.left at 10, a line starting at 3
  // is filled from 13.
  for (const RECT& rc : lines)
    ExtPmFillSolid(hDC, RECT{rcWnd.left + rc.left, rcWnd.top + rc.top, rcWnd.left + rc.right, rcWnd.top + rc.bottom},
                   clr);
}

void CExtPaintManager::PaintDragHighlight(DWORD* pPixels, int nWidth, int nHeight, bool bTabShape, bool bTabBorderTop,
                                          RECT rcMain, RECT rcTab, COLORREF clrFill, COLORREF clrBorder,
                                          int nBorderWidth) {
  ExtPmDockMarker::HighlightSpec spec;
  spec.bTabShape = bTabShape;
  spec.bTabBorderTop = bTabBorderTop;
  spec.rcMain = rcMain;
  spec.rcTab = rcTab;
  spec.nBorderWidth = nBorderWidth;
  // At low depth only clrLowDepth is set, and the caller's fill and border colours are not used.
  if (System().ScreenBitsPerPixel() < 9) {
    spec.bLowDepth = true;
    spec.clrLowDepth = GetColor(COLOR_3DSHADOW);
  } else {
    // COLORREF(-1) asks for the look's own colour. A framed style then overrides the fill, even
    // one the caller chose, and a missing border colour is looked up only when there is a border
    // to draw.
    if (clrFill == COLORREF(-1)) clrFill = DragHighlightFill();
    if (ExtPmDockMarker::IsBeta2Style(m_nDockMarkerStyle)) clrFill = ExtPmDockMarker::kFramedHighlight;
    if (clrBorder == COLORREF(-1) && nBorderWidth >= 1) clrBorder = GetSystemColor(COLOR_ACTIVEBORDER);
    spec.clrFill = clrFill;
    spec.clrBorder = clrBorder;
  }
  ExtPmDockMarker::BlendHighlight(reinterpret_cast<std::uint32_t*>(pPixels), nWidth, nHeight, spec);
}

COLORREF CExtPaintManager::DragHighlightFill() { return GetSystemColor(COLOR_HIGHLIGHT); }

// COLORREF keeps blue in the high byte and red in the low one, so 0x83BBAA is red 170, green 187,
// blue 131, and 0x800000 is a pure blue of 128.
COLORREF CExtPaintManagerOffice2003::DragHighlightFill() {
  switch (GetXpColorScheme()) {
    case 1: return 0x800000;
    case 2: return 0x83BBAA;
    case 3: return 0x906060;
    default: return CExtPaintManagerXP::DragHighlightFill();
  }
}
