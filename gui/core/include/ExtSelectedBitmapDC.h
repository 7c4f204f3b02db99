// A memory DC compatible with another, with one bitmap selected into it for
// the life of a scope; the previous object goes back and the DC is freed in
// that order at its end. Without a bitmap, or when the DC cannot be made, the
// scope is not valid and draws nothing.
#ifndef ORVO_GUI_EXTSELECTEDBITMAPDC_H
#define ORVO_GUI_EXTSELECTEDBITMAPDC_H

#ifndef _WIN32
#error "ExtSelectedBitmapDC.h is for the Windows builds"
#endif

#include <windows.h>

class CExtSelectedBitmapDC {
 public:
  CExtSelectedBitmapDC(HDC hDCRef, HBITMAP hBitmap) : m_hDC(::CreateCompatibleDC(hDCRef)) {
    if (m_hDC != NULL && hBitmap != NULL)
      m_hOld = ::SelectObject(m_hDC, hBitmap);
  }
  ~CExtSelectedBitmapDC() {
    if (m_hDC == NULL)
      return;
    if (m_hOld != NULL)
      ::SelectObject(m_hDC, m_hOld);
    ::DeleteDC(m_hDC);
  }
  CExtSelectedBitmapDC(const CExtSelectedBitmapDC&) = delete;
  CExtSelectedBitmapDC& operator=(const CExtSelectedBitmapDC&) = delete;
  HDC Get() const { return m_hDC; }
  bool IsValid() const { return m_hDC != NULL && m_hOld != NULL; }

 private:
  HDC m_hDC;
  HGDIOBJ m_hOld = NULL;
};

#endif  // ORVO_GUI_EXTSELECTEDBITMAPDC_H
