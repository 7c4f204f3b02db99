/*
 * Walks dialog templates and dialog-init blocks through one bounds-checked reader, and converts
 * binary profile values to and from letters. ReadDialogTemplate records offsets as it goes;
 * DialogTemplateSize returns the end it finds, and SetDialogTemplateFont uses the offsets to
 * splice a new font record between the copied header and items. The reader's failure is sticky, so
 * a run of fields can be read first and checked once through ok(). The profile functions work
 * apart from the reader and are inverses of each other.
 */
#include "dlgtemplate.h"

#include <cstring>

namespace orvo_afx {
namespace {

// A bounds-checked little-endian reader over the template bytes.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool ok() const { return ok_; }
  std::size_t pos() const { return pos_; }
  void Seek(std::size_t pos) {
    if (pos > size_) ok_ = false; else pos_ = pos;
  }
  // Alignment counts from the start of the buffer, not from the memory address. Padding that would
  // pass the end is a failure.
  void AlignTo(std::size_t n) { Seek((pos_ + n - 1) / n * n); }
  // Gives 0 once the reader has failed, so a stored 0 can be told from a failure only through
  // ok().
  std::uint16_t Word() {
    if (!Need(2)) return 0;
    std::uint16_t v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  std::uint32_t Dword() {
    std::uint32_t lo = Word();
    std::uint32_t hi = Word();
    return lo | (hi << 16);
  }
  void Skip(std::size_t n) {
    if (Need(n)) pos_ += n;
  }
  // A NUL-terminated UTF-16 string.
  std::u16string String() {
    std::u16string s;
    for (;;) {
      std::uint16_t c = Word();
      if (!ok_ || c == 0) break;
      s.push_back(static_cast<char16_t>(c));
    }
    return s;
  }
  // sz_Or_Ord: 0 = none, 0xFFFF + ordinal, else a string.
  void SkipStringOrOrdinal() {
    std::uint16_t first = Word();
    if (!ok_ || first == 0) return;
    if (first == 0xFFFF) {
      Word();
      return;
    }
    while (ok_ && Word() != 0) {
    }
  }

 private:
  bool Need(std::size_t n) {
    // pos_ stays at or below size_, so the subtraction cannot wrap; pos_ + n could overflow for a
    // huge n.
    if (!ok_ || n > size_ - pos_) {
      ok_ = false;
      return false;
    }
    return true;
  }
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

void PutWord(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Overwrites in place; the four bytes at this offset must already exist.
void PutDwordAt(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

bool ReadDialogTemplate(const std::uint8_t* data, std::size_t size, DialogTemplateInfo& info) {
  info = DialogTemplateInfo();
  if (data == nullptr) return false;
  Reader r(data, size);
  std::uint16_t w0 = r.Word();
  std::uint16_t w1 = r.Word();
  info.extended = r.ok() && w0 == 1 && w1 == 0xFFFF;
  std::size_t style_at;
  if (info.extended) {
    r.Dword();  // help id
    info.ex_style = r.Dword();
    style_at = r.pos();
    info.style = r.Dword();
  } else {
    // In the classic form the two words just read are the style itself, so reading starts again
    // from the first byte.
    r.Seek(0);
    style_at = 0;
    info.style = r.Dword();
    info.ex_style = r.Dword();
  }
  (void)style_at;
  info.item_count = r.Word();
  r.Skip(8);  // x, y, cx, cy
  r.SkipStringOrOrdinal();  // menu
  r.SkipStringOrOrdinal();  // class
  r.String();               // title
  // Noted even without a font, since this is where SetDialogTemplateFont inserts one.
  info.font_offset = r.pos();
  if (info.style & kDsSetFont) {
    info.has_font = true;
    info.point_size = r.Word();
    if (info.extended) r.Skip(4);  // weight, italic, charset
    info.face = r.String();
  }
  info.font_end = r.pos();
  r.AlignTo(4);
  info.items_offset = r.pos();
  for (std::uint16_t i = 0; i < info.item_count && r.ok(); ++i) {
    // Padding comes before an item, not after it, so the size ends with the last item's own bytes.
    r.AlignTo(4);
    r.Skip(info.extended ? 24 : 18);
    r.SkipStringOrOrdinal();  // class
    r.SkipStringOrOrdinal();  // title
    std::uint16_t extra = r.Word();
    r.Skip(extra);
  }
  info.size = r.pos();
  return r.ok();
}

std::size_t DialogTemplateSize(const std::uint8_t* data, std::size_t max_size) {
  DialogTemplateInfo info;
  return ReadDialogTemplate(data, max_size, info) ? info.size : 0;
}

std::vector<std::uint8_t> SetDialogTemplateFont(const std::uint8_t* data, std::size_t size,
                                                std::uint16_t point_size, const std::u16string& face) {
  DialogTemplateInfo info;
  if (!ReadDialogTemplate(data, size, info)) return {};
  std::vector<std::uint8_t> out(data, data + info.font_offset);
  // In the extended form the style follows two words, the help id and the extended style: 2 + 2 +
  // 4 + 4 = 12.
  std::size_t style_at = info.extended ? 12 : 0;
  // The bit must match the record added below; without it a reader would take the font bytes for
  // items.
  PutDwordAt(out, style_at, info.style | kDsSetFont);
  PutWord(out, point_size);
  if (info.extended) {
    if (info.has_font) {
      // keep the weight, italic and charset the template asked for
      out.insert(out.end(), data + info.font_offset + 2, data + info.font_offset + 6);
    } else {
      PutWord(out, 400);  // FW_NORMAL
      out.push_back(0);   // not italic
      out.push_back(1);   // DEFAULT_CHARSET
    }
  }
  for (char16_t c : face) PutWord(out, static_cast<std::uint16_t>(c));
  PutWord(out, 0);
  while (out.size() % 4 != 0) out.push_back(0);
  // Source and copy both resume on a multiple of 4, so the padding between items stays right. A
  // classic header of 24 bytes plus a size word and "Arial" with its NUL makes 38, padded to 40.
  out.insert(out.end(), data + info.items_offset, data + info.size);
  return out;
}

bool ParseDlgInit(const std::uint8_t* data, std::size_t size, std::vector<DlgInitRecord>& records) {
  if (data == nullptr) return size == 0;
  Reader r(data, size);
  for (;;) {
    // A single leftover byte also counts as the end, not as an error.
    if (size - r.pos() < 2) return true;  // end of block without a terminator
    DlgInitRecord rec;
    rec.control_id = r.Word();
    if (rec.control_id == 0) return true;
    rec.message = r.Word();
    std::uint32_t length = r.Dword();
    // Checked before the copy, because the length comes from the data. Records are appended, so
    // those parsed before a failure stay in the caller's vector.
    if (!r.ok() || length > size - r.pos()) return false;
    rec.data.assign(reinterpret_cast<const char*>(data) + r.pos(), length);
    // Advances by the stored length, not by the text cut at its NUL below; otherwise the next
    // record would be read from the wrong place.
    r.Skip(length);
    // The stored text carries its NUL; a string without one ends at the length.
    std::size_t nul = rec.data.find('\0');
    if (nul != std::string::npos) rec.data.resize(nul);
    records.push_back(std::move(rec));
  }
}

std::uint16_t DlgInitWindowsMessage(std::uint16_t stored) {
  switch (stored) {
    case 0x0401:  // the 16-bit LB_ADDSTRING the resource compiler writes
      return kLbAddString;
    case 0x0403:  // the 16-bit CB_ADDSTRING
      return kCbAddString;
    case kLbAddString:
    case kCbAddString:
    case kDlgInitComboExItem:
      return stored;
    default:
      return 0;
  }
}

}  // namespace orvo_afx

namespace orvo_afx {

std::string EncodeProfileBinary(const std::uint8_t* data, std::size_t size) {
  std::string text;
  text.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    // The low nibble goes first: 0x4F becomes "PE", 'P' for 15 and 'E' for 4.
    text.push_back(static_cast<char>('A' + (data[i] & 0x0F)));
    text.push_back(static_cast<char>('A' + ((data[i] >> 4) & 0x0F)));
  }
  return text;
}

bool DecodeProfileBinary(const std::string& text, std::vector<std::uint8_t>& out) {
  out.clear();
  if (text.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int lo = text[i] - 'A', hi = text[i + 1] - 'A';
    // Lower-case letters fail too. On failure, out keeps the bytes decoded before the bad pair, so
    // callers must check the result.
    if (lo < 0 || lo > 15 || hi < 0 || hi > 15) return false;
    out.push_back(static_cast<std::uint8_t>(lo | (hi << 4)));
  }
  return true;
}

}  // namespace orvo_afx
