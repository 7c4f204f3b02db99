// Reading a Windows BMP stream into a CExtBitmap image block.
//
// The stream is outside input (bitmap resources, files, serialised command
// profiles): every size, offset, palette count, mask and RLE code is checked
// against the stream and the block before it is used. A stream that ends
// early, or whose header cannot describe a picture, ends in an archive
// exception, which the caller's throw flag lets through or turns into null.
#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "ExtBitmap.h"
#include "ExtBmpStream.h"
#include "afxexcept.h"
#include "afxfile.h"

using namespace ExtImageBlock;

namespace {

DWORD GetU32(const BYTE* p) {
  return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
         (static_cast<DWORD>(p[3]) << 24);
}

WORD GetU16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

[[noreturn]] void ThrowMalformed() { AfxThrowArchiveException(CArchiveException::genericException); }

struct BlockDeleter {
  void operator()(BITMAPINFOHEADER* p) const { Free(p); }
};
using BlockPtr = std::unique_ptr<BITMAPINFOHEADER, BlockDeleter>;

// The archive with a count of the bytes taken from it, so that the pixel
// offset of the file header can be honoured without a seek.
class StreamIn {
 public:
  explicit StreamIn(CArchive& ar) : m_ar(ar) {}

  void Read(void* p, DWORD n) {
    if (n == 0) return;
    if (m_ar.Read(p, n) != n) AfxThrowArchiveException(CArchiveException::endOfFile);
    m_nConsumed += n;
  }
  // Fewer bytes than asked only at the end of the data.
  DWORD ReadUpTo(void* p, DWORD n) {
    const DWORD got = m_ar.Read(p, n);
    m_nConsumed += got;
    return got;
  }
  BYTE Byte() {
    BYTE b = 0;
    Read(&b, 1);
    return b;
  }
  void Skip(unsigned long long n) {
    BYTE scratch[512];
    while (n > 0) {
      const DWORD chunk = static_cast<DWORD>(std::min<unsigned long long>(n, sizeof scratch));
      Read(scratch, chunk);
      n -= chunk;
    }
  }
  unsigned long long Consumed() const { return m_nConsumed; }

 private:
  CArchive& m_ar;
  unsigned long long m_nConsumed = 0;
};

// Reads the next RLE code pair. A stream may end right after its last row
// without the end-of-image code (false); anything shorter is a truncated
// picture.
bool NextRleCode(StreamIn& in, LONG r, LONG H, BYTE code[2]) {
  if (in.ReadUpTo(code, 2) == 2) return true;
  if (r >= H) return false;
  AfxThrowArchiveException(CArchiveException::endOfFile);
}

// The escapes RLE8 and RLE4 share (code pair 0, n with n < 3): end of line,
// end of picture (false), and a move clipped to the picture.
bool RleEscape(StreamIn& in, BYTE escape, LONG W, LONG H, LONG& x, LONG& r) {
  switch (escape) {
    case 0:
      x = 0;
      if (r < H) ++r;
      return true;
    case 1:
      return false;
    default: {
      const BYTE dx = in.Byte();
      const BYTE dy = in.Byte();
      x = std::min<LONG>(x + dx, W);
      r = std::min<LONG>(r + dy, H);
      return true;
    }
  }
}

// RLE8: codes until the end-of-image code. Runs and literals are clipped to
// their row; codes after the last row are read (so that the stream stays in
// step for whatever the archive holds next) but store nothing.
void DecodeRle8(StreamIn& in, BITMAPINFOHEADER* pBlock) {
  const LONG W = pBlock->biWidth;
  const LONG H = pBlock->biHeight;
  const std::size_t stride = RowStride(pBlock);
  BYTE* bits = Bits(pBlock);
  LONG x = 0, r = 0;
  BYTE literal[256];
  for (;;) {
    BYTE code[2];
    if (!NextRleCode(in, r, H, code)) return;
    const unsigned n = code[0];
    if (n > 0) {
      if (r < H && x < W) {
        const LONG count = std::min<LONG>(static_cast<LONG>(n), W - x);
        std::memset(bits + stride * static_cast<std::size_t>(r) + x, code[1], static_cast<std::size_t>(count));
        x += count;
      }
      continue;
    }
    if (code[1] < 3) {
      if (!RleEscape(in, code[1], W, H, x, r)) return;
      continue;
    }
    // An absolute run consumes all its bytes and its pad byte, however much
    // of it fits the row.
    const unsigned len = code[1];
    in.Read(literal, len + (len % 2));
    if (r < H && x < W) {
      const LONG count = std::min<LONG>(static_cast<LONG>(len), W - x);
      std::memcpy(bits + stride * static_cast<std::size_t>(r) + x, literal, static_cast<std::size_t>(count));
    }
    x = std::min<LONG>(x + static_cast<LONG>(len), W);
  }
}

// RLE4: as RLE8 with two 4-bit pixels per value byte. The nibble of each
// pixel follows from its position within its run (even: high, odd: low),
// never from its position in the destination byte, so runs that start at an
// odd column decode in order.
void DecodeRle4(StreamIn& in, BITMAPINFOHEADER* pBlock) {
  const LONG W = pBlock->biWidth;
  const LONG H = pBlock->biHeight;
  const std::size_t stride = RowStride(pBlock);
  BYTE* bits = Bits(pBlock);
  LONG x = 0, r = 0;
  auto put = [&](LONG col, unsigned nibble) {
    if (r >= H || col >= W) return;
    BYTE& b = bits[stride * static_cast<std::size_t>(r) + static_cast<std::size_t>(col / 2)];
    b = (col % 2 == 0) ? static_cast<BYTE>((b & 0x0F) | (nibble << 4)) : static_cast<BYTE>((b & 0xF0) | nibble);
  };
  BYTE literal[128];
  for (;;) {
    BYTE code[2];
    if (!NextRleCode(in, r, H, code)) return;
    const unsigned n = code[0];
    if (n > 0) {
      for (unsigned k = 0; k < n && x < W; ++k, ++x) put(x, (k % 2 == 0) ? (code[1] >> 4) : (code[1] & 0x0F));
      continue;
    }
    if (code[1] < 3) {
      if (!RleEscape(in, code[1], W, H, x, r)) return;
      continue;
    }
    const unsigned len = code[1];
    const unsigned bytes = (len + 1) / 2;
    in.Read(literal, bytes + (bytes % 2));
    for (unsigned k = 0; k < len && x < W; ++k, ++x)
      put(x, (k % 2 == 0) ? (literal[k / 2] >> 4) : (literal[k / 2] & 0x0F));
  }
}

BITMAPINFOHEADER* ReadBmp(CArchive& ar, bool bNoFileHeader) {
  StreamIn in(ar);
  DWORD offBits = 0;
  if (!bNoFileHeader) {
    BYTE fileHeader[ExtBmpStream::kFileHeaderSize];
    in.Read(fileHeader, sizeof fileHeader);
    offBits = GetU32(fileHeader + 10);
  }
  BYTE raw[ExtBmpStream::kInfoHeaderSize];
  in.Read(raw, 4);
  const DWORD headerSize = GetU32(raw);
  // Core headers (12 bytes) are not read; a "header" of kilobytes is no
  // header at all.
  if (headerSize < ExtBmpStream::kInfoHeaderSize || headerSize > ExtBmpStream::kMaxInfoHeaderSize)
    ThrowMalformed();
  in.Read(raw + 4, ExtBmpStream::kInfoHeaderSize - 4);
  BYTE extra[16] = {};
  const DWORD extraSize = headerSize - ExtBmpStream::kInfoHeaderSize;
  in.Read(extra, std::min<DWORD>(extraSize, sizeof extra));
  if (extraSize > sizeof extra) in.Skip(extraSize - sizeof extra);

  const LONG width = static_cast<LONG>(GetU32(raw + 4));
  const LONG heightField = static_cast<LONG>(GetU32(raw + 8));
  const WORD depth = GetU16(raw + 14);
  const DWORD compression = GetU32(raw + 16);
  const LONG xRes = static_cast<LONG>(GetU32(raw + 24));
  const LONG yRes = static_cast<LONG>(GetU32(raw + 28));
  const DWORD clrUsed = GetU32(raw + 32);

  switch (depth) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      return nullptr;
  }
  // A negative height is a top-down picture; it is stored bottom-up like any
  // other. RLE pictures are bottom-up by definition.
  if (width <= 0 || heightField == 0 || heightField == static_cast<LONG>(0x80000000u)) ThrowMalformed();
  const bool bTopDown = heightField < 0;
  const LONG height = bTopDown ? -heightField : heightField;
  if (bTopDown && (compression == BI_RLE8 || compression == BI_RLE4)) ThrowMalformed();
  if (PixelBytes(width, height, depth) == 0) ThrowMalformed();

  ExtImageMasks masks = kMasksNone;
  const bool bBitFields = compression == BI_BITFIELDS && (depth == 16 || depth == 32);
  if (bBitFields) {
    if (headerSize >= ExtBmpStream::kInfoHeaderWithMasks) {
      masks.red = GetU32(extra);
      masks.green = GetU32(extra + 4);
      masks.blue = GetU32(extra + 8);
      if (headerSize >= ExtBmpStream::kInfoHeaderWithAlphaMask) masks.alpha = GetU32(extra + 12);
    } else {
      BYTE m[12];
      in.Read(m, sizeof m);
      masks.red = GetU32(m);
      masks.green = GetU32(m + 4);
      masks.blue = GetU32(m + 8);
    }
  } else if (depth == 16) {
    masks = kMasks555;
  } else if (depth == 24) {
    masks = kMasksRgb;
  } else if (depth == 32) {
    masks = kMasks32Alpha;
  }

  BlockPtr block(Alloc(width, height, depth, masks, true));
  if (!block) ThrowMalformed();
  block->biXPelsPerMeter = xRes;
  block->biYPelsPerMeter = yRes;

  if (depth <= 8) {
    const DWORD maxEntries = PaletteEntries(depth);
    const DWORD entries = (clrUsed >= 1 && clrUsed <= maxEntries) ? clrUsed : maxEntries;
    in.Read(Palette(block.get()), 4 * entries);
  }
  // The file header says where the pixels start; honour it when it points
  // past what has been read (extra palette entries, gaps after the masks).
  if (offBits > in.Consumed()) in.Skip(offBits - in.Consumed());

  const std::size_t stride = RowStride(block.get());
  if (depth <= 8 && compression != BI_RGB) {
    if (compression == BI_RLE8 && depth == 8)
      DecodeRle8(in, block.get());
    else if (compression == BI_RLE4 && depth == 4)
      DecodeRle4(in, block.get());
    else if (compression == BI_RLE8 || compression == BI_RLE4)
      ThrowMalformed();  // codes of one width would overrun rows of another
    // any other compression: the palette and an all-0 picture
    return block.release();
  }
  for (LONG r = 0; r < height; ++r) {
    const LONG dest = bTopDown ? height - 1 - r : r;
    in.Read(Bits(block.get()) + stride * static_cast<std::size_t>(dest), static_cast<DWORD>(stride));
  }
  return block.release();
}

}  // namespace

BITMAPINFOHEADER* CExtBitmap::LoadBmpFromArchive(CArchive& ar, bool bEnableThrowException, bool bNoFileHeader) {
  try {
    return ReadBmp(ar, bNoFileHeader);
  } catch (CException* e) {
    if (bEnableThrowException) throw;
    e->Delete();
    return nullptr;
  }
}

bool CExtBitmap::LoadBmpFromArchive(CArchive& ar, bool bMake32, bool bEnableThrowException, bool bNoFileHeader) {
  Empty();
  BITMAPINFOHEADER* pBlock = LoadBmpFromArchive(ar, bEnableThrowException, bNoFileHeader);
  if (pBlock == nullptr) return false;
  _TakeBlock(pBlock);
  OnLoaded();
  if (bMake32) ConvertTo32Bit(bEnableThrowException);
  return true;
}

bool CExtBitmap::LoadBmpFromBuffer(const BYTE* pBuffer, UINT nSize, bool bMake32, bool bEnableThrowException,
                                   bool bNoFileHeader) {
  Empty();
  if (pBuffer == nullptr || nSize == 0) return false;
  CMemFile file(const_cast<BYTE*>(pBuffer), nSize);
  CArchive ar(&file, CArchive::load);
  return LoadBmpFromArchive(ar, bMake32, bEnableThrowException, bNoFileHeader);
}
