// Fuzzes the BMP stream reader: a stream (with or without file header, as
// the first byte says) is loaded; whatever loads is converted, scaled,
// written out and read back, so that every block the reader accepts is one
// the rest of the image code can work on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "ExtBitmap.h"
#include "afxfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size > (1u << 20)) return 0;
  // Blocks of up to 4 MiB: large enough for every seed, small enough that
  // a header asking for more is refused rather than zero-filled each run.
  ExtImageBlock::SetMaxPixelBytes(4u << 20);
  const bool bNoFileHeader = (data[0] & 1) != 0 && data[1] != 'B';
  CExtBitmap img;
  if (!img.LoadBmpFromBuffer(data, static_cast<UINT>(size), false, false, bNoFileHeader)) return 0;
  const CSize size0 = img.GetSize();
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    img.SaveBmpToArchive(ar, false, true);
    ar.Close();
  }
  const UINT n = static_cast<UINT>(file.GetLength());
  BYTE* stored = file.Detach();
  CExtBitmap back;
  if (!back.LoadBmpFromBuffer(stored, n)) __builtin_trap();
  std::free(stored);
  if (img.ConvertTo32Bit()) img.Scale(size0.cx / 2 + 1, size0.cy / 3 + 1, CExtBitmap::Filter(CExtBitmap::Filter::lanczos));
  img.AdjustHls(RGB(0, 0, 0), RGB(8, 8, 8), 0.1, -0.2, 0.3);
  img.ScanColorKeyRuns(RGB(255, 0, 255), RGB(0, 0, 0), [](const RECT&) {});
  return 0;
}
