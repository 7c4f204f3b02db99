// The image list that reads an icon's pixels for CExtBitmap::AssignFromHICON:
// a 32-bit image list for the call's duration.
//
// Classes in this file: CExtImageList.
#ifndef ORVO_GUI_EXTIMAGELIST_H
#define ORVO_GUI_EXTIMAGELIST_H

#ifndef _WIN32
#error "ExtImageList.h is for the Windows builds"
#endif

#include "afxcmn.h"

// A thin CImageList: the list goes with the object on every way out.
class CExtImageList : public CImageList {
 public:
  CExtImageList() = default;
  ~CExtImageList() override;
  CExtImageList(const CExtImageList&) = delete;
  CExtImageList& operator=(const CExtImageList&) = delete;
};

#endif  // ORVO_GUI_EXTIMAGELIST_H
