// Writing CExtBitmap as a Windows BMP stream (file header always written),
// with RLE8 rows for 8-bit images when allowed; and CExtBitmap::Serialize.
#include <cstring>
#include <vector>

#include "ExtBitmap.h"
#include "ExtBmpStream.h"
#include "afxexcept.h"

using namespace ExtImageBlock;

namespace ExtBmpStream {

namespace {

// Pending literal bytes of one row; never more than 254 (an even count, so
// the full list needs no pad byte).
class Rle8Literals {
 public:
  explicit Rle8Literals(std::vector<BYTE>& out) : m_out(out) {}

  // m_n is at most 253 on entry, because a full list is written out at once, so the store stays
  // inside m_bytes.
  void Append(BYTE b) {
    m_bytes[m_n++] = b;
    if (m_n == 254) {
      m_out.push_back(0);
      m_out.push_back(254);
      m_out.insert(m_out.end(), m_bytes, m_bytes + 254);
      m_n = 0;
    }
  }

  // One or two bytes go out as runs of 1: absolute mode needs 3 or more.
  void Flush() {
    if (m_n == 0) return;
    // After a 0 byte, the values 1 and 2 are escapes (end of picture and move), not literal
    // counts. The bytes 7 8 therefore go out as 1 7 1 8.
    if (m_n <= 2) {
      for (int i = 0; i < m_n; ++i) {
        m_out.push_back(1);
        m_out.push_back(m_bytes[i]);
      }
    } else {
      m_out.push_back(0);
      m_out.push_back(static_cast<BYTE>(m_n));
      m_out.insert(m_out.end(), m_bytes, m_bytes + m_n);
      // Absolute runs fill whole 16-bit words: 5 6 7 becomes 0 3 5 6 7 0. DecodeRle8 reads the pad
      // byte too, and without it would take every later code one byte off.
      if (m_n % 2 != 0) m_out.push_back(0);
    }
    m_n = 0;
  }

 private:
  std::vector<BYTE>& m_out;
  BYTE m_bytes[254];
  int m_n = 0;
};

}  // namespace

// Appends one coded row to out, leaving what is already there. The row 9 9 9 9 9 1 2 2 3 gives the
// run 5 9, then the literals 0 4 1 2 2 3, then 0 0. A width of 0 gives the 0 0 alone.
void EncodeRle8Row(const BYTE* pRow, int nWidth, std::vector<BYTE>& out) {
  Rle8Literals literals(out);
  int i = 0;
  while (i < nWidth) {
    if (i < nWidth - 1 && pRow[i] == pRow[i + 1]) {
      int j = i + 1;
      while (j + 1 < nWidth && pRow[j + 1] == pRow[i]) ++j;
      int len = j - i + 1;
      // Runs of 2 or 3 join the literals, since breaking a literal list costs a new two-byte
      // prefix afterwards.
      if (len >= 4) {
        // Pending literals lie to the left of this run, so they must go out first to keep the
        // pixels in order.
        literals.Flush();
        while (len > 0) {
          // The count has to fit one byte: 300 equal pixels become runs of 255 and 45.
          const int n = len > 255 ? 255 : len;
          out.push_back(static_cast<BYTE>(n));
          out.push_back(pRow[i]);
          len -= n;
        }
      } else {
        for (int k = i; k <= j; ++k) literals.Append(pRow[k]);
      }
      i = j + 1;
    } else {
      literals.Append(pRow[i]);
      ++i;
    }
  }
  literals.Flush();
  // End of line, which sends the decoder to column 0 of the next row.
  out.push_back(0);
  out.push_back(0);
}

}  // namespace ExtBmpStream

namespace {

void PutU16(BYTE* p, WORD v) {
  p[0] = static_cast<BYTE>(v);
  p[1] = static_cast<BYTE>(v >> 8);
}

// Low byte first whatever the byte order of the machine: 0x436 is stored as 36 04 00 00 in hex.
void PutU32(BYTE* p, DWORD v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}

// Writes field by field at fixed offsets, so structure padding cannot reach the stream. ReadBmp
// picks the fields up at these same offsets.
void PackInfoHeader(const BITMAPINFOHEADER& h, BYTE* p) {
  PutU32(p + 0, h.biSize);
  PutU32(p + 4, static_cast<DWORD>(h.biWidth));
  PutU32(p + 8, static_cast<DWORD>(h.biHeight));
  PutU16(p + 12, h.biPlanes);
  PutU16(p + 14, h.biBitCount);
  PutU32(p + 16, h.biCompression);
  PutU32(p + 20, h.biSizeImage);
  PutU32(p + 24, static_cast<DWORD>(h.biXPelsPerMeter));
  PutU32(p + 28, static_cast<DWORD>(h.biYPelsPerMeter));
  PutU32(p + 32, h.biClrUsed);
  PutU32(p + 36, h.biClrImportant);
}

}  // namespace

// The pixels are coded before anything is written, because the headers in front of them carry the
// total and coded sizes. A null block returns false even when exceptions are enabled.
bool CExtBitmap::SaveBmpToArchive(const BITMAPINFOHEADER* pBlock, CArchive& ar, bool bEnableThrowException,
                                  bool bUseRLE) {
  if (pBlock == nullptr) return false;
  try {
    const WORD depth = pBlock->biBitCount;
    const DWORD entries = PaletteEntries(depth);
    const std::size_t stride = RowStride(pBlock);
    const LONG h = pBlock->biHeight;
    const bool bRle = bUseRLE && depth == 8;

    std::vector<BYTE> rle;
    if (bRle) {
      rle.reserve(stride * 2);
      for (LONG r = 0; r < h; ++r)
        ExtBmpStream::EncodeRle8Row(Bits(pBlock) + stride * static_cast<std::size_t>(r), pBlock->biWidth, rle);
      rle.push_back(0);
      rle.push_back(1);
    }
    // With 256 palette entries this is 1024 bytes, so the pixels start at 14 + 40 + 1024 = 1078.
    const DWORD extra = depth == 16 ? 12 : 4 * entries;
    const DWORD offBits = ExtBmpStream::kFileHeaderSize + ExtBmpStream::kInfoHeaderSize + extra;
    const std::size_t pixelBytes = bRle ? rle.size() : stride * static_cast<std::size_t>(h);

    BYTE head[ExtBmpStream::kFileHeaderSize + ExtBmpStream::kInfoHeaderSize] = {};
    head[0] = 'B';
    head[1] = 'M';
    PutU32(head + 2, static_cast<DWORD>(offBits + pixelBytes));
    PutU32(head + 10, offBits);
    // A copy is edited, so the header of the block being saved stays as it was.
    BITMAPINFOHEADER info = *pBlock;
    info.biSize = ExtBmpStream::kInfoHeaderSize;
    info.biCompression = depth == 16 ? BI_BITFIELDS : (bRle ? BI_RLE8 : BI_RGB);
    info.biClrUsed = entries;
    // Readers of compressed DIBs (GDI among them) take the size of the coded
    // pixels from here; an uncompressed image keeps what it holds.
    if (bRle) info.biSizeImage = static_cast<DWORD>(rle.size());
    PackInfoHeader(info, head + ExtBmpStream::kFileHeaderSize);
    ar.Write(head, sizeof head);
    if (depth == 16) {
      // The masks follow the info header because biSize announces one too short to contain them;
      // ReadBmp looks for them here in that case.
      const ExtImageMasks m = GetMasks(pBlock);
      BYTE masks[12];
      PutU32(masks, m.red);
      PutU32(masks + 4, m.green);
      PutU32(masks + 8, m.blue);
      ar.Write(masks, sizeof masks);
    } else if (entries != 0) {
      ar.Write(Palette(pBlock), 4 * entries);
    }
    if (bRle)
      ar.Write(rle.data(), static_cast<UINT>(rle.size()));
    else
      ar.Write(Bits(pBlock), static_cast<UINT>(pixelBytes));
    return true;
  } catch (CException* e) {
    if (bEnableThrowException) throw;
    e->Delete();
    return false;
  }
}

bool CExtBitmap::SaveBmpToArchive(CArchive& ar, bool bEnableThrowException, bool bUseRLE) const {
  return SaveBmpToArchive(m_pImageBuffer, ar, bEnableThrowException, bUseRLE);
}

// Stores a DWORD whose low bit means empty, followed by a BMP stream only when there is an image.
// Loading empties the object first, so a read that throws or yields no block leaves it empty.
void CExtBitmap::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    const DWORD dwEmpty = IsEmpty() ? 1u : 0u;
    ar << dwEmpty;
    if (!IsEmpty()) SaveBmpToArchive(m_pImageBuffer, ar, true, true);
    return;
  }
  Empty();
  DWORD dwEmpty = 0;
  ar >> dwEmpty;
  if ((dwEmpty & 1u) != 0) return;
  BITMAPINFOHEADER* pBlock = LoadBmpFromArchive(ar, true, false);
  if (pBlock == nullptr) return;
  _TakeBlock(pBlock);
  OnContentChanged();
}
