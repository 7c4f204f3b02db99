// Picture thumbnails: a JPEG or GIF loaded with the system's OLE picture
// loader, shrunk to fit a 48-pixel box, and compressed at quality 80 into a
// private temporary file. Used by the web server and by the answers to
// relayed browser requests.
//
// Classes in this file: PictureHolder, ThumbnailFile.
#ifndef ORVO_WEBSERVER_PICTURETHUMBNAIL_H
#define ORVO_WEBSERVER_PICTURETHUMBNAIL_H

#ifndef _WIN32
#error The picture loader is the Windows shell of the thumbnail pipeline
#endif

#include <windows.h>
#include <olectl.h>

#include <afx.h>

#include "PictureScaling.h"

// One loaded OLE picture.
class PictureHolder {
 public:
  PictureHolder() = default;
  ~PictureHolder() { Release(); }
  PictureHolder(const PictureHolder&) = delete;
  PictureHolder& operator=(const PictureHolder&) = delete;

  void Attach(IPicture* picture);
  void Release();
  // The picture's bitmap, or null when nothing is loaded or it is not a
  // bitmap picture. The holder keeps owning it.
  HBITMAP GetBitmapHandle() const;

 private:
  IPicture* m_pPicture = nullptr;
};

using orvo::web::ScaleMode;
using orvo::web::kScaleFill;
using orvo::web::kScaleFit;
using orvo::web::kScaleFitShrinkOnly;

bool LoadPictureFile(const CString& file, PictureHolder& picture);
// A new screen-compatible bitmap of the size `mode` gives for the box, or
// null when the picture keeps its size (in the thumbnail mode: it fits
// already) or cannot be scaled (too large pictures included). Both sides
// shrinking are averaged by area, both growing interpolated, and a picture
// that grows one way and shrinks the other goes through StretchBlt.
HBITMAP ScaleBitmapToFit(HBITMAP bitmap, int box, ScaleMode mode);
// A packed DIB in movable global memory, or null. Bit-field compression is
// refused.
HGLOBAL BitmapToDib(HBITMAP bitmap, DWORD compression, HPALETTE palette);

// A thumbnail JPEG in a temporary file of its own (unique per request, in
// the system's temporary folder); the file is removed when this object
// goes.
class ThumbnailFile {
 public:
  ThumbnailFile() = default;
  ~ThumbnailFile() { Remove(); }
  ThumbnailFile(const ThumbnailFile&) = delete;
  ThumbnailFile& operator=(const ThumbnailFile&) = delete;

  // False when the picture cannot be made into a thumbnail (not loadable,
  // already small, too large, or a failure on the way): send it whole then.
  bool Make(const CString& picturePath);
  const CString& GetPath() const { return m_strPath; }
  void Remove();

 private:
  CString m_strPath;
};

// "jpg" and "gif" (any case) are made into thumbnails; anything else is
// sent whole.
bool IsThumbnailExtension(const CString& path);

#endif  // ORVO_WEBSERVER_PICTURETHUMBNAIL_H
