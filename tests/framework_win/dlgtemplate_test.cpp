// The dialog-template and DLGINIT readers on byte images written out field
// by field, as the resource compiler lays them out.
#include "dlgtemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using orvo_afx::DialogTemplateInfo;
using Bytes = std::vector<std::uint8_t>;

// Little-endian writer for template images.
struct Writer {
  Bytes b;
  void Word(std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void Dword(std::uint32_t v) {
    Word(static_cast<std::uint16_t>(v));
    Word(static_cast<std::uint16_t>(v >> 16));
  }
  void Str(const std::u16string& s) {
    for (char16_t c : s) Word(static_cast<std::uint16_t>(c));
    Word(0);
  }
  // Padding is counted from the start of the template: the classic header without a font ends at
  // offset 34, so its first item starts at 36.
  void Align() {
    while (b.size() % 4) b.push_back(0);
  }
};

// Classic template: two items (a button by ordinal class, an edit by name
// with 2 bytes of creation data), optionally with a font.
Bytes ClassicTemplate(bool font) {
  Writer w;
  w.Dword(0x80C80084u | (font ? orvo_afx::kDsSetFont : 0));  // style
  w.Dword(0);                                                // ex style
  w.Word(2);                                                 // items
  w.Word(0); w.Word(0); w.Word(200); w.Word(100);
  w.Word(0);          // no menu
  w.Word(0);          // default class
  w.Str(u"Title");
  // The size and face belong in the header only when the style carries the set-font bit, so one
  // flag drives both places. The header then grows from 34 to 50 bytes, padded to 52.
  if (font) {
    w.Word(9);
    w.Str(u"Tahoma");
  }
  w.Align();
  // item 1
  w.Dword(0x50010000u); w.Dword(0);
  w.Word(5); w.Word(5); w.Word(50); w.Word(14); w.Word(1);
  w.Word(0xFFFF); w.Word(0x0080);  // "Button"
  w.Str(u"OK");
  w.Word(0);
  w.Align();
  // item 2
  w.Dword(0x50810080u); w.Dword(0);
  w.Word(5); w.Word(25); w.Word(100); w.Word(12); w.Word(1001);
  w.Str(u"EDIT");
  w.Word(0);  // no title
  // The count 2 covers only the word after it, not itself. No Align follows, so the last byte
  // belongs to the item; the exact size checks and the cut-short test depend on that. The whole is
  // 102 bytes, or 118 with the font.
  w.Word(2); w.Word(0xABCD);
  return w.b;
}

// One item, 90 bytes in all or 122 with the font. The words 1 and 0xFFFF at the front tell this
// form from the classic one, which starts with its style.
Bytes ExtendedTemplate(bool font) {
  Writer w;
  w.Word(1); w.Word(0xFFFF);
  w.Dword(77);  // help id
  w.Dword(0x100);  // ex style
  w.Dword(0x80C80000u | (font ? orvo_afx::kDsSetFont | orvo_afx::kDsFixedSys : 0));
  w.Word(1);
  w.Word(0); w.Word(0); w.Word(150); w.Word(80);
  w.Word(0xFFFF); w.Word(101);  // menu by ordinal
  w.Str(u"MyClass");
  w.Str(u"");
  if (font) {
    // After the point size come the weight as a word, then italic and charset as single bytes,
    // fields the classic font block lacks.
    w.Word(8); w.Word(700); w.b.push_back(1); w.b.push_back(0);
    w.Str(u"MS Shell Dlg");
  }
  w.Align();
  w.Dword(0); w.Dword(0); w.Dword(0x50000000u);
  w.Word(1); w.Word(1); w.Word(40); w.Word(10); w.Dword(1002);
  w.Word(0xFFFF); w.Word(0x0082);  // "Static"
  w.Str(u"Label");
  w.Word(0);
  return w.b;
}

// Without a font the reader must report point size 0 and an empty face. A fresh info for each row
// keeps one result from hiding in the next.
TEST(DialogTemplate, ReadsBothForms) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool extended, has_font;
    std::uint16_t items, points;
    std::u16string face;
  };
  const Case cases[] = {
      {"classic", ClassicTemplate(false), false, false, 2, 0, u""},
      {"classic+font", ClassicTemplate(true), false, true, 2, 9, u"Tahoma"},
      {"extended", ExtendedTemplate(false), true, false, 1, 0, u""},
      {"extended+font", ExtendedTemplate(true), true, true, 1, 8, u"MS Shell Dlg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogTemplateInfo info;
    ASSERT_TRUE(orvo_afx::ReadDialogTemplate(c.bytes.data(), c.bytes.size(), info));
    EXPECT_EQ(info.extended, c.extended);
    EXPECT_EQ(info.has_font, c.has_font);
    EXPECT_EQ(info.item_count, c.items);
    EXPECT_EQ(info.point_size, c.points);
    EXPECT_EQ(info.face, c.face);
    EXPECT_EQ(info.size, c.bytes.size());
    EXPECT_EQ(info.items_offset % 4, 0u);
    // A template in memory is measured without knowing its length.
    EXPECT_EQ(orvo_afx::DialogTemplateSize(c.bytes.data(), c.bytes.size() + 100), c.bytes.size());
  }
}

// Lengths run from 0 to one byte short of full (117 and 121), so the cuts fall in the header, the
// strings, the font block and the items alike.
TEST(DialogTemplate, EveryCutShortTemplateIsRejected) {
  for (const Bytes& full : {ClassicTemplate(true), ExtendedTemplate(true)}) {
    for (std::size_t n = 0; n < full.size(); ++n) {
      Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
      DialogTemplateInfo info;
      EXPECT_FALSE(orvo_afx::ReadDialogTemplate(cut.data(), cut.size(), info)) << "length " << n;
    }
  }
}

TEST(DialogTemplate, SettingTheFontKeepsItemsReadable) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {{"classic", ClassicTemplate(false)},
                        {"classic with font", ClassicTemplate(true)},
                        {"extended", ExtendedTemplate(false)},
                        {"extended with font", ExtendedTemplate(true)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DialogTemplateInfo before;
    ASSERT_TRUE(orvo_afx::ReadDialogTemplate(c.bytes.data(), c.bytes.size(), before));
    // An odd-length face moves the items by two bytes before realignment.
    Bytes out = orvo_afx::SetDialogTemplateFont(c.bytes.data(), c.bytes.size(), 11, u"Verdana");
    DialogTemplateInfo after;
    ASSERT_TRUE(orvo_afx::ReadDialogTemplate(out.data(), out.size(), after));
    EXPECT_TRUE(after.has_font);
    EXPECT_EQ(after.point_size, 11);
    EXPECT_EQ(after.face, u"Verdana");
    EXPECT_EQ(after.item_count, before.item_count);
    EXPECT_EQ(after.size, out.size());
    EXPECT_EQ(after.style, before.style | orvo_afx::kDsSetFont);
    // The items are the same bytes, only moved.
    Bytes items_before(c.bytes.begin() + static_cast<std::ptrdiff_t>(before.items_offset), c.bytes.end());
    // The offsets differ, so the tails are compared: in the classic template without a font the
    // items move from 36 to 52 and stay 66 bytes long.
    Bytes items_after(out.begin() + static_cast<std::ptrdiff_t>(after.items_offset), out.end());
    EXPECT_EQ(items_before, items_after);
  }
}

TEST(DialogTemplate, ExtendedFontKeepsWeightAndItalic) {
  Bytes in = ExtendedTemplate(true);
  Bytes out = orvo_afx::SetDialogTemplateFont(in.data(), in.size(), 8, u"Tahoma");
  DialogTemplateInfo info;
  ASSERT_TRUE(orvo_afx::ReadDialogTemplate(out.data(), out.size(), info));
  ASSERT_GE(out.size(), info.font_offset + 6);
  // font_offset points at the point size, so the weight is at +2, low byte first (0xBC, 0x02 for
  // 700), and italic at +4. A new face must not reset either.
  EXPECT_EQ(out[info.font_offset + 2] | (out[info.font_offset + 3] << 8), 700);
  EXPECT_EQ(out[info.font_offset + 4], 1);
}

TEST(DialogTemplate, MalformedTemplateGivesNoCopy) {
  Bytes in = ClassicTemplate(false);
  // Takes one byte off the last item's creation data, 102 down to 101, so the count there asks for
  // more than is left.
  in.resize(in.size() - 1);
  EXPECT_TRUE(orvo_afx::SetDialogTemplateFont(in.data(), in.size(), 8, u"Tahoma").empty());
  EXPECT_EQ(orvo_afx::DialogTemplateSize(nullptr, 100), 0u);
}

// An 8-byte header, then the data without padding; the length counts a stored NUL, so "One\0"
// gives a record of 12 bytes.
Bytes DlgInitRecord(std::uint16_t id, std::uint16_t msg, const std::string& data) {
  Writer w;
  w.Word(id);
  w.Word(msg);
  w.Dword(static_cast<std::uint32_t>(data.size()));
  w.b.insert(w.b.end(), data.begin(), data.end());
  return w.b;
}

TEST(DlgInit, ParsesRecordsUntilTheTerminator) {
  Bytes block;
  // The explicit length 4 keeps the NUL in the std::string; built from the literal alone, the
  // string would stop before it.
  for (const Bytes& r : {DlgInitRecord(1001, 0x0403, std::string("One\0", 4)),
                         DlgInitRecord(1002, 0x0401, std::string("Two\0", 4)),
                         DlgInitRecord(1003, 0x1234, std::string("Three", 5))})
    block.insert(block.end(), r.begin(), r.end());
  // A zero id word ends the list. Records are not padded, so here it begins at the odd offset 37,
  // after 12, 12 and 13 bytes.
  block.push_back(0);
  block.push_back(0);
  block.push_back(0xEE);  // after the terminator: never read
  std::vector<orvo_afx::DlgInitRecord> records;
  ASSERT_TRUE(orvo_afx::ParseDlgInit(block.data(), block.size(), records));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].control_id, 1001);
  EXPECT_EQ(records[0].data, "One");
  EXPECT_EQ(records[1].message, 0x0401);
  EXPECT_EQ(records[2].data, "Three");  // no NUL stored: ends at the length
}

TEST(DlgInit, RecordRunningPastTheEndFails) {
  Bytes block = DlgInitRecord(1001, 0x0403, std::string("One\0", 4));
  Bytes second = DlgInitRecord(1002, 0x0403, std::string("Longer\0", 7));
  block.insert(block.end(), second.begin(), second.end());
  // The second record has 15 bytes, and cuts of 1 to 14 always leave part of it. Cutting all 15
  // would leave just the whole first record, so the loop stops before that.
  for (std::size_t cut = 1; cut <= second.size() - 1; ++cut) {
    Bytes shortened(block.begin(), block.end() - static_cast<std::ptrdiff_t>(cut));
    std::vector<orvo_afx::DlgInitRecord> records;
    EXPECT_FALSE(orvo_afx::ParseDlgInit(shortened.data(), shortened.size(), records) && records.size() == 2)
        << "cut " << cut;
    EXPECT_LE(records.size(), 1u);
  }
  std::vector<orvo_afx::DlgInitRecord> none;
  EXPECT_TRUE(orvo_afx::ParseDlgInit(nullptr, 0, none));
  EXPECT_TRUE(none.empty());
}

// A sent value of 0 means the record is skipped. Two stored values are replaced by the list and
// combo box messages; the other nonzero rows pass unchanged.
TEST(DlgInit, MessagesAreTranslatedOrSkipped) {
  const struct {
    std::uint16_t stored, sent;
  } cases[] = {{0x0401, orvo_afx::kLbAddString}, {0x0403, orvo_afx::kCbAddString},
               {0x0180, 0x0180},                 {0x0143, 0x0143},
               {0x1234, 0x1234},                 {0x000C, 0},
               {0x0402, 0}};
  for (const auto& c : cases) EXPECT_EQ(orvo_afx::DlgInitWindowsMessage(c.stored), c.sent) << c.stored;
}

// Each byte gives two letters, 'A' plus the nibble, the low one first: 0x1F becomes P then B, and
// 0xA5 becomes F then K.
TEST(ProfileBinary, LettersLowNibbleFirst) {
  const std::uint8_t data[] = {0x00, 0x1F, 0xA5, 0xFF};
  std::string text = orvo_afx::EncodeProfileBinary(data, sizeof data);
  EXPECT_EQ(text, "AAPBFKPP");
  std::vector<std::uint8_t> back;
  ASSERT_TRUE(orvo_afx::DecodeProfileBinary(text, back));
  EXPECT_EQ(back, std::vector<std::uint8_t>(data, data + sizeof data));
  EXPECT_FALSE(orvo_afx::DecodeProfileBinary("AAP", back));   // odd length
  EXPECT_FALSE(orvo_afx::DecodeProfileBinary("AQ", back));    // 'Q' is no nibble
  // '@' is the character just below 'A', the other edge of the range A to P.
  EXPECT_FALSE(orvo_afx::DecodeProfileBinary("a@", back));
}

}  // namespace
