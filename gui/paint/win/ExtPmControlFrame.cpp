// The frame round themed edits: three one-pixel rings outside the client
// rectangle whose colours follow hover, focus and the enabled and
// read-only states; the Office 2003 and 2007 looks then repaint an edit's
// surroundings with its parent's background.
#include "ExtPaintManager.h"
#include "ExtPmDraw.h"
#include "ExtPmFrameLogic.h"

namespace {

void PaintRings(CExtPaintManager& pm, HDC hDC, const ControlFramePaintData& d, ExtPmControlFrameLogic::ELook eLook,
                const COLORREF* pclrFrames2007) {
  for (const ExtPmFrameChoice& ring : ExtPmControlFrameLogic::Rings(d, eLook, pclrFrames2007))
    ExtPmDraw3dFrame(hDC, ring.rc, ExtPmResolve(pm, ring.topLeft, d.Source, d.LParam),
                     ExtPmResolve(pm, ring.bottomRight, d.Source, d.LParam));
}

}  // namespace

void CExtPaintManager::PaintControlFrame(CDC& dc, ControlFramePaintData& d) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return;
  ExtDcKeeper keep(hDC);
  PaintRings(*this, hDC, d, ExtPmControlFrameLogic::kClassic, nullptr);
}

void CExtPaintManagerXP::PaintControlFrame(CDC& dc, ControlFramePaintData& d) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return;
  ExtDcKeeper keep(hDC);
  PaintRings(*this, hDC, d, ExtPmControlFrameLogic::kXp, nullptr);
}

void CExtPaintManagerOffice2003::PaintControlFrame(CDC& dc, ControlFramePaintData& d) {
  PaintControlFrameRings(dc, d, nullptr);
}

void CExtPaintManagerOffice2007_Impl::PaintControlFrame(CDC& dc, ControlFramePaintData& d) {
  PaintControlFrameRings(dc, d, m_clrControlFrame);
}

void CExtPaintManagerOffice2003::PaintControlFrameRings(CDC& dc, ControlFramePaintData& d,
                                                        const COLORREF* pclrFrames2007) {
  HDC hDC = dc.GetSafeHdc();
  if (hDC == NULL) return;
  ExtDcKeeper keep(hDC);
  PaintRings(*this, hDC, d,
             pclrFrames2007 != nullptr ? ExtPmControlFrameLogic::kOffice2007 : ExtPmControlFrameLogic::kXp,
             pclrFrames2007);
  if (d.Source == nullptr || !d.Source->IsKindOf(RUNTIME_CLASS(CEdit)) || ExtPmHwndOf(d.Source) == NULL) return;
  // The edit's background over everything outside the kept rings; the
  // keeper puts the caller's clip region back.
  const RECT rcKept = ExtPmControlFrameLogic::KeptArea(d);
  ::ExcludeClipRect(hDC, rcKept.left, rcKept.top, rcKept.right, rcKept.bottom);
  PaintDockerBackground(true, dc, static_cast<CWnd*>(d.Source), d.LParam);
}
