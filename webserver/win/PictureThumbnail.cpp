/*
 * Turns a picture file into a small JPEG in a temporary file. ThumbnailFile::Make drives the
 * steps: the file is loaded as an OLE picture, its bitmap is scaled into a new bitmap, that is
 * copied into a packed DIB, and the DIB is handed to the JPEG writer. Each step returns null or
 * false when it cannot go on, and Make then stops and frees what it holds. Bitmaps and memory
 * blocks returned by the helpers belong to the caller, while the loaded picture's own bitmap stays
 * with its PictureHolder.
 */
#include "PictureThumbnail.h"

#include <ocidl.h>

#include <cstring>
#include <vector>

#include "JpegWriter.h"
#include "PictureScaling.h"
#include "ScopedHandle.h"

namespace {

void Trace(const char* text) { OutputDebugStringA(text); }

// A unique "_temp_<n>.jpg" in the system's temporary folder, created empty
// (CREATE_NEW), so two requests for the same picture never share a file.
bool CreateTemporaryJpeg(CString& path) {
  // Shared by all threads of the process, hence the interlocked increment; the process id in the
  // name separates processes.
  static volatile LONG counter = 0;
  char folder[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathA(MAX_PATH, folder);
  // GetTempPathA returns 0 on failure and the size it needs when the buffer is too small, so both
  // cases are refused.
  if (length == 0 || length > MAX_PATH) return false;
  // A name that already exists makes CREATE_NEW fail; the next attempt takes a new counter value
  // and so a new name.
  for (int attempt = 0; attempt < 16; ++attempt) {
    CString candidate;
    candidate.Format("%s_temp_%lu_%ld_%lu.jpg", folder, GetCurrentProcessId(), InterlockedIncrement(&counter),
                     GetTickCount());
    // Opened without sharing, but the handle closes at the end of this pass, so the file can be
    // opened again by its path for writing.
    const ScopedHandle created(
        CreateFileA(candidate, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY, nullptr));
    if (created) {
      path = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

// Takes over the caller's reference without an AddRef; a picture held before is released first.
void PictureHolder::Attach(IPicture* picture) {
  Release();
  m_pPicture = picture;
}

void PictureHolder::Release() {
  if (m_pPicture != nullptr) {
    m_pPicture->Release();
    m_pPicture = nullptr;
  }
}

HBITMAP PictureHolder::GetBitmapHandle() const {
  if (m_pPicture == nullptr) return nullptr;
  SHORT type = PICTYPE_NONE;
  // For other picture types get_Handle yields an icon or metafile handle, which must not be used
  // as an HBITMAP.
  if (FAILED(m_pPicture->get_Type(&type)) || type != PICTYPE_BITMAP) return nullptr;
  OLE_HANDLE handle = 0;
  if (FAILED(m_pPicture->get_Handle(&handle))) return nullptr;
  // OLE_HANDLE is 32 bits; GDI handles are sign-extended into 64-bit ones.
  return reinterpret_cast<HBITMAP>(static_cast<LONG_PTR>(static_cast<LONG>(handle)));
}

bool LoadPictureFile(const CString& file, PictureHolder& picture) {
  const ScopedHandle handle(CreateFileA(file, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!handle) {
    Trace("LoadPictureFile: cannot open the picture\r\n");
    return false;
  }
  LARGE_INTEGER size{};
  // The whole file goes into memory: pictures beyond a sane size are sent
  // as they are instead.
  constexpr LONGLONG kMaxPictureBytes = 64LL * 1024 * 1024;
  // The upper bound also makes the cast to DWORD below lossless, and an empty file is refused
  // before any allocation.
  if (!GetFileSizeEx(handle.get(), &size) || size.QuadPart <= 0 || size.QuadPart > kMaxPictureBytes) {
    Trace("LoadPictureFile: picture size out of range\r\n");
    return false;
  }
  const DWORD bytes = static_cast<DWORD>(size.QuadPart);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  bool loaded = false;
  if (memory != nullptr) {
    void* data = GlobalLock(memory);
    DWORD read = 0;
    const bool complete = data != nullptr && ReadFile(handle.get(), data, bytes, &read, nullptr) && read == bytes;
    if (data != nullptr) GlobalUnlock(memory);
    IStream* stream = nullptr;
    // FALSE keeps the memory block out of the stream's ownership, so it is freed below, after the
    // stream has been released.
    if (complete && SUCCEEDED(CreateStreamOnHGlobal(memory, FALSE, &stream))) {
      IPicture* loadedPicture = nullptr;
      if (SUCCEEDED(OleLoadPicture(stream, 0, FALSE, IID_IPicture, reinterpret_cast<void**>(&loadedPicture))) &&
          loadedPicture != nullptr) {
        // The reference from OleLoadPicture passes to the holder, so it is not released here.
        picture.Attach(loadedPicture);
        loaded = true;
      }
      stream->Release();
    }
    GlobalFree(memory);
  }
  if (!loaded) Trace("LoadPictureFile: the picture did not load\r\n");
  return loaded;
}

namespace {

// The picture resampled in memory: its pixels read as a 24-bit DIB, averaged
// or interpolated, and put into a new screen-compatible bitmap.
HBITMAP ResampledBitmap(HDC screen, HBITMAP bitmap, int width, int height, int newWidth, int newHeight,
                        orvo::web::Resampler resampler) {
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bmi.bmiHeader.biWidth = width;
  bmi.bmiHeader.biHeight = -height;  // rows top-down
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 24;
  bmi.bmiHeader.biCompression = BI_RGB;
  // GetDIBits pads each row to a multiple of four bytes, so a row 10 pixels wide takes 32 bytes,
  // not 30; the buffer is therefore counted in strides.
  std::vector<std::uint8_t> source(orvo::web::Rgb24Stride(width) * static_cast<std::size_t>(height));
  // Fewer rows than asked for count as failure, so a partly filled buffer is never resampled.
  if (GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), source.data(), &bmi, DIB_RGB_COLORS) != height)
    return nullptr;
  const orvo::web::Rgb24Picture scaled =
      resampler == orvo::web::Resampler::kAreaAverage
          ? orvo::web::ResampleAreaAverage(source.data(), width, height, newWidth, newHeight)
          : orvo::web::ResampleInterpolate(source.data(), width, height, newWidth, newHeight);
  HBITMAP result = CreateCompatibleBitmap(screen, newWidth, newHeight);
  if (result == nullptr) return nullptr;
  BITMAPINFO out = bmi;
  out.bmiHeader.biWidth = newWidth;
  out.bmiHeader.biHeight = -newHeight;
  if (SetDIBits(screen, result, 0, static_cast<UINT>(newHeight), scaled.pixels.data(), &out, DIB_RGB_COLORS) !=
      newHeight) {
    DeleteObject(result);
    return nullptr;
  }
  return result;
}

// The picture stretched by the system (source copy) into a new
// screen-compatible bitmap: for a change that grows one side and shrinks
// the other, which neither resampler takes.
HBITMAP StretchedBitmap(HDC screen, HBITMAP bitmap, int width, int height, int newWidth, int newHeight) {
  HDC from = CreateCompatibleDC(screen);
  HDC to = CreateCompatibleDC(screen);
  HBITMAP result = from != nullptr && to != nullptr ? CreateCompatibleBitmap(screen, newWidth, newHeight) : nullptr;
  bool drawn = false;
  if (result != nullptr) {
    HGDIOBJ oldFrom = SelectObject(from, bitmap);
    HGDIOBJ oldTo = SelectObject(to, result);
    if (oldFrom != nullptr && oldTo != nullptr) {
      // Colour pictures: rows and columns are dropped, never ANDed into black.
      SetStretchBltMode(to, COLORONCOLOR);
      drawn = StretchBlt(to, 0, 0, newWidth, newHeight, from, 0, 0, width, height, SRCCOPY) != FALSE;
    }
    // The old objects go back in before the DCs are deleted: a bitmap still selected into a DC
    // cannot be deleted, and the source bitmap belongs to the caller.
    if (oldFrom != nullptr) SelectObject(from, oldFrom);
    if (oldTo != nullptr) SelectObject(to, oldTo);
  }
  if (to != nullptr) DeleteDC(to);
  if (from != nullptr) DeleteDC(from);
  if (!drawn && result != nullptr) {
    DeleteObject(result);
    result = nullptr;
  }
  return result;
}

}  // namespace

// Checks sizes first, then picks the method from the old and new sizes. The source bitmap is left
// alone, and the caller deletes the result.
HBITMAP ScaleBitmapToFit(HBITMAP bitmap, int box, ScaleMode mode) {
  if (bitmap == nullptr) return nullptr;
  BITMAP info{};
  if (GetObjectA(bitmap, sizeof info, &info) == 0) return nullptr;
  const int width = info.bmWidth;
  const int height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  // Checked before any width x height arithmetic (32 bits on i686), on
  // both sizes: a mode may grow the picture.
  if (!orvo::web::IsScalableSize(width, height)) return nullptr;
  int newWidth = 0, newHeight = 0;
  if (!orvo::web::ScaledSize(mode, width, height, box, newWidth, newHeight)) return nullptr;
  if (!orvo::web::IsScalableSize(newWidth, newHeight)) return nullptr;

  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return nullptr;
  const orvo::web::Resampler resampler = orvo::web::ChooseResampler(width, height, newWidth, newHeight);
  HBITMAP result = resampler == orvo::web::Resampler::kStretch
                       ? StretchedBitmap(screen, bitmap, width, height, newWidth, newHeight)
                       : ResampledBitmap(screen, bitmap, width, height, newWidth, newHeight, resampler);
  ReleaseDC(nullptr, screen);
  return result;
}

// The block is laid out as header, colour table, then pixels, with nothing between them. The
// height is positive, so rows are stored bottom-up. The caller frees the block with GlobalFree.
HGLOBAL BitmapToDib(HBITMAP bitmap, DWORD compression, HPALETTE palette) {
  // Bit-field DIBs carry colour masks after the header, and the layout built here reserves no room
  // for them.
  if (bitmap == nullptr || compression == BI_BITFIELDS) return nullptr;
  if (palette == nullptr) palette = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  BITMAP info{};
  if (GetObjectA(bitmap, sizeof info, &info) == 0) return nullptr;
  WORD bits = static_cast<WORD>(info.bmPlanes * info.bmBitsPixel);
  // A DIB has no depth between 8 and 16 bits, so a 15-bit bitmap is stored as 16.
  if (bits > 8 && bits < 16) bits = 16;
  const int height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
  if (!orvo::web::IsScalableSize(info.bmWidth, height)) return nullptr;

  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = info.bmWidth;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = bits;
  header.biCompression = compression;
  // An 8-bit bitmap needs 256 entries, or 1024 bytes; deeper ones have no table.
  const DWORD colours = bits <= 8 ? (1u << bits) : 0;
  const SIZE_T tableBytes = colours * sizeof(RGBQUAD);

  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return nullptr;
  HPALETTE oldPalette = SelectPalette(screen, palette, FALSE);
  RealizePalette(screen);
  // Ask the system for the size of the pixel data first.
  std::vector<std::uint8_t> probe(sizeof header + tableBytes);
  std::memcpy(probe.data(), &header, sizeof header);
  // With a null pixel pointer GetDIBits fills in the header, biSizeImage included, and copies no
  // pixels. The probe has room for the colour table as well, since the call takes a whole
  // BITMAPINFO.
  GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), nullptr, reinterpret_cast<BITMAPINFO*>(probe.data()),
            DIB_RGB_COLORS);
  std::memcpy(&header, probe.data(), sizeof header);
  SIZE_T imageBytes = header.biSizeImage;
  if (imageBytes == 0) {
    // Fallback when no size was reported: rows are rounded up to 32 bits. At 45 pixels of 24 bits,
    // 1080 bits become 34 units of 4 bytes, 136 bytes a row, and 48 rows take 6528. Compressed
    // data gets half as much again, as it can outgrow the plain form.
    imageBytes = ((static_cast<SIZE_T>(header.biWidth) * bits + 31) / 32 * 4) * static_cast<SIZE_T>(height);
    if (compression != BI_RGB) imageBytes = imageBytes * 3 / 2;
  }
  HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, sizeof header + tableBytes + imageBytes);
  if (dib != nullptr) {
    std::uint8_t* block = static_cast<std::uint8_t*>(GlobalLock(dib));
    bool ok = false;
    if (block != nullptr) {
      header.biSizeImage = static_cast<DWORD>(imageBytes);
      std::memcpy(block, &header, sizeof header);
      // This call writes the colour table into the block behind the header, and the pixels after
      // it.
      ok = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), block + sizeof header + tableBytes,
                     reinterpret_cast<BITMAPINFO*>(block), DIB_RGB_COLORS) != 0;
      GlobalUnlock(dib);
    }
    if (!ok) {
      GlobalFree(dib);
      dib = nullptr;
    }
  }
  // The previous palette is put back before the DC is released, so the DC no longer holds the
  // caller's palette.
  SelectPalette(screen, oldPalette, FALSE);
  ReleaseDC(nullptr, screen);
  return dib;
}

bool IsThumbnailExtension(const CString& path) {
  const int dot = path.ReverseFind('.');
  // The last dot counts: "a.JPG" gives "jpg", while "a.jpg.txt" gives "txt" and is refused.
  if (dot < 0) return false;
  CString extension = path.Mid(dot + 1);
  extension.MakeLower();
  return extension == "jpg" || extension == "gif";
}

// Drops any earlier thumbnail first, so one object can be used for several pictures in turn.
bool ThumbnailFile::Make(const CString& picturePath) {
  Remove();
  PictureHolder picture;
  if (!LoadPictureFile(picturePath, picture)) return false;
  // A picture without a bitmap gives a null handle, which ScaleBitmapToFit passes on as null. One
  // that already fits the box ends here too, before a temporary file exists.
  HBITMAP scaled = ScaleBitmapToFit(picture.GetBitmapHandle(), orvo::web::kThumbnailBox, kScaleFitShrinkOnly);
  if (scaled == nullptr) return false;
  HGLOBAL dib = BitmapToDib(scaled, BI_RGB, nullptr);
  // The DIB holds its own copy of the pixels, so the scaled bitmap can go at once.
  DeleteObject(scaled);
  if (dib == nullptr) return false;
  bool written = false;
  CString path;
  if (CreateTemporaryJpeg(path)) {
    m_strPath = path;  // removed by Remove() whatever happens next
    const std::uint8_t* block = static_cast<const std::uint8_t*>(GlobalLock(dib));
    if (block != nullptr) {
      CString error;
      written = orvo::web::WriteJpegFile(block, GlobalSize(dib), path, orvo::web::kThumbnailQuality, error);
      if (!written) Trace("WriteJpegFile failed\r\n");
      GlobalUnlock(dib);
    }
  }
  GlobalFree(dib);
  // After a failure the file is deleted and the path emptied, so GetPath is non-empty just when
  // Make succeeded.
  if (!written) Remove();
  return written;
}

void ThumbnailFile::Remove() {
  if (!m_strPath.IsEmpty()) {
    DeleteFileA(m_strPath);
    // Emptying the path makes a repeated call do nothing, which matters as both Make and the
    // destructor call this.
    m_strPath.Empty();
  }
}
