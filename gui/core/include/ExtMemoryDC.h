// The library's flicker-free painting context: a DC that stands in for a
// target DC over one rectangle, collects the drawing in an off-screen bitmap
// and copies it to the target in one BitBlt when flushed or destroyed.
//
// Classes in this file: CExtMemoryDC.
//
// Painters open one on the stack around their drawing:
//   CExtMemoryDC dc(&paintDC, &rcClient, CExtMemoryDC::kBuffer);
//   ... draw into dc in the target's logical coordinates ...
//   (the destructor presents the result)
//
// When the buffer cannot be had (an empty rectangle, one too large, a
// failing memory DC or bitmap) the object draws straight into the target
// instead and its flush copies nothing, so painting degrades to flicker,
// never to garbage.
#ifndef ORVO_GUI_EXTMEMORYDC_H
#define ORVO_GUI_EXTMEMORYDC_H

#ifndef _WIN32
#error "ExtMemoryDC.h is for the Windows builds"
#endif

#include "afxwin.h"
#include "ExtMemoryDcGeometry.h"

class CExtMemoryDC : public CDC {
 public:
  // Preparation flags (see ExtMemoryDcGeometry.h for each).
  enum : DWORD {
    kBuffer = ExtMemoryDcGeometry::kBuffer,
    kFillBackground = ExtMemoryDcGeometry::kFillBackground,
    kMonochrome = ExtMemoryDcGeometry::kMonochrome,
    kDibSection = ExtMemoryDcGeometry::kDibSection,
    kNoTargetState = ExtMemoryDcGeometry::kNoTargetState,
    kCopyTarget = ExtMemoryDcGeometry::kCopyTarget,
    kDefault = kBuffer | kFillBackground,
  };

  CExtMemoryDC(CDC* pTarget = NULL, const RECT* pRect = NULL, DWORD dwFlags = kDefault);
  ~CExtMemoryDC() override;
  CExtMemoryDC(const CExtMemoryDC&) = delete;
  CExtMemoryDC& operator=(const CExtMemoryDC&) = delete;

  // Flushes what was prepared before (copying it back), then prepares for
  // the new target. False when the object draws straight into the target
  // (asked for, a printing target, or no buffer could be had).
  bool PrepareBuffer(CDC* pTarget, const RECT* pRect = NULL, DWORD dwFlags = kDefault);
  // Copies the buffer to the target when bCopyBack, then frees the buffer
  // and forgets the target. Nothing without a target.
  void Flush(bool bCopyBack = true);

  bool IsBuffering() const { return m_bBuffering; }
  CDC* GetTarget() const { return m_pTarget; }
  const CRect& GetRect() const { return m_rect; }
  // Pixels of the 32-bit DIB section (kDibSection), else null.
  RGBQUAD* GetDibBits() const { return m_pDibBits; }
  // The off-screen bitmap, or null.
  HBITMAP GetBufferBitmap() const { return m_hBitmap; }

 private:
  bool CreateBuffer(DWORD dwFlags);
  HBITMAP CreateBufferBitmap(DWORD dwFlags, SIZE size);
  void AdoptTargetState(DWORD dwFlags, DWORD dwLayout);
  void BorrowTarget();
  void FreeBuffer();
  void FillInitial(DWORD dwFlags);

  HBITMAP m_hBitmap = NULL;     // owned while buffering
  HGDIOBJ m_hOldBitmap = NULL;  // selected in the memory DC before ours
  CDC* m_pTarget = NULL;        // not owned; null when idle
  CRect m_rect;                 // target's logical coordinates
  bool m_bBuffering = false;
  RGBQUAD* m_pDibBits = NULL;
  // Where the rectangle's pixels are in the target, in device units (what
  // the copies in and out use, so that a mirrored layout cannot shift them).
  CRect m_rcDevice;
  bool m_bEdgesFromTarget = false;
};

#endif  // ORVO_GUI_EXTMEMORYDC_H
