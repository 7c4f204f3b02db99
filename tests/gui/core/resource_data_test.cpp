// The resource bytes the resource manager reads itself: string blocks,
// accelerator tables, the right-to-left template patch and the dialog face
// steps, with cut and malformed inputs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ExtResourceData.h"

namespace rd = ExtResourceData;

namespace {

typedef std::vector<std::uint8_t> Bytes;

// Written byte by byte, low byte first, so the layout does not depend on the host: 0x1234 becomes
// 34 12.
void PutWord(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutDword(Bytes& b, std::uint32_t v) {
  PutWord(b, static_cast<std::uint16_t>(v));
  PutWord(b, static_cast<std::uint16_t>(v >> 16));
}
// Zero-terminated text, as templates store it. String blocks carry a length instead, so Block does
// not use this.
void PutString(Bytes& b, const std::u16string& s) {
  for (char16_t c : s)
    PutWord(b, c);
  PutWord(b, 0);
}
// The caller must keep at + 3 inside the vector. The top byte is widened to unsigned before the
// shift, since 0x80 or more shifted by 24 would not fit a signed int.
std::uint32_t DwordAt(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// A string block: strings in order, the rest of the 16 empty.
Bytes Block(const std::vector<std::u16string>& strings) {
  Bytes b;
  // An unused slot still takes a zero length word, because a reader finds entry n only by stepping
  // over the n before it.
  for (unsigned i = 0; i < rd::kStringsPerBlock; ++i) {
    const std::u16string s = i < strings.size() ? strings[i] : u"";
    PutWord(b, static_cast<std::uint16_t>(s.size()));
    for (char16_t c : s)
      PutWord(b, c);
  }
  return b;
}

TEST(ResourceData, StringBlocks) {
  // String id 17 is block (17 >> 4) + 1 = 2, index 17 & 15 = 1.
  EXPECT_EQ(2u, (17u >> 4) + 1);
  const Bytes block = Block({u"first", u"second", u"", u"fourth"});
  // Index 15 is a valid but empty string and is found; index 16 lies past the block's end. The
  // second string has its length at bytes 12 and 13 and its units at 14 to 25, so 25 bytes lose
  // half of the last unit and 13 bytes half of the length.
  struct Case {
    unsigned index;
    std::size_t size;  // bytes of the block given
    bool found;
    std::u16string text;
  } cases[] = {
      {0, block.size(), true, u"first"},
      {1, block.size(), true, u"second"},
      {2, block.size(), true, u""},
      {3, block.size(), true, u"fourth"},
      {15, block.size(), true, u""},
      {16, block.size(), false, u""},
      {1, 2 + 10 + 2 + 11, false, u""},   // second string's units cut short
      {1, 2 + 10 + 1, false, u""},        // its length cut in half
      {0, 1, false, u""},
      {0, 0, false, u""},
  };
  for (const Case& c : cases) {
    // Filled beforehand so that the refused cases also prove that the output is emptied, not left
    // as it was.
    std::u16string text = u"junk";
    EXPECT_EQ(c.found, rd::ReadBlockString(block.data(), c.size, c.index, &text))
        << "index " << c.index << " size " << c.size;
    EXPECT_TRUE(c.text == text) << "index " << c.index;
  }
  // A length far beyond the block.
  Bytes liar;
  // The length claims 65535 units, or 131070 bytes, while only 2 bytes follow.
  PutWord(liar, 0xFFFF);
  PutWord(liar, 'x');
  std::u16string text;
  EXPECT_FALSE(rd::ReadBlockString(liar.data(), liar.size(), 0, &text));
}

TEST(ResourceData, AcceleratorsAreEightByteEntries) {
  Bytes b;
  // Each row is flags, key and command. The 0x80 flag on the second row does not stop the reader
  // here: the third entry is still expected.
  const std::uint16_t entries[3][3] = {{0x0B, 'N', 100}, {0x1 | 0x80, 0x70, 101}, {0x0109, 'Q', 102}};
  for (const auto& e : entries) {
    PutWord(b, e[0]);
    PutWord(b, e[1]);
    PutWord(b, e[2]);
    // The fourth word pads the entry to 8 bytes.
    PutWord(b, 0);
  }
  ASSERT_EQ(24u, b.size());
  auto table = rd::ReadAccelerators(b.data(), b.size());
  ASSERT_EQ(3u, table.size());
  EXPECT_EQ(0x0B, table[0].fVirt);
  EXPECT_EQ('N', table[0].key);
  EXPECT_EQ(100, table[0].cmd);
  EXPECT_EQ(0x09, table[2].fVirt);  // only the low byte of the flags
  // Only whole entries count: 23 / 8 gives 2, and 7 / 8 gives 0.
  EXPECT_EQ(2u, rd::ReadAccelerators(b.data(), 23).size());
  EXPECT_EQ(0u, rd::ReadAccelerators(b.data(), 7).size());
}

// The extended style sits at offset 4, after the style. The text ends at byte 62 and is padded to
// 64.
Bytes ClassicTemplate(std::uint32_t exStyle) {
  Bytes b;
  PutDword(b, 0x80000000u | 0x40 /* DS_SETFONT */);
  PutDword(b, exStyle);
  PutWord(b, 0);  // items
  for (int i = 0; i < 4; ++i)
    PutWord(b, static_cast<std::uint16_t>(10 * i));
  PutWord(b, 0);  // menu
  PutWord(b, 0);  // class
  PutString(b, u"Title");
  PutWord(b, 8);
  PutString(b, u"MS Shell Dlg");
  while (b.size() % 4 != 0)
    b.push_back(0);  // the items start DWORD-aligned
  return b;
}

// Here the extended style comes before the style, at offset 8, behind the two signature words and
// the help id. The text ends at byte 74 and is padded to 76.
Bytes ExtendedTemplate(std::uint32_t exStyle) {
  Bytes b;
  PutWord(b, 1);
  PutWord(b, 0xFFFF);
  PutDword(b, 1234);  // help id
  PutDword(b, exStyle);
  PutDword(b, 0x80000000u | 0x40);
  PutWord(b, 0);
  for (int i = 0; i < 4; ++i)
    PutWord(b, static_cast<std::uint16_t>(10 * i));
  PutWord(b, 0);
  PutWord(b, 0);
  PutString(b, u"Title");
  PutWord(b, 8);
  PutWord(b, 400);
  b.push_back(0);
  b.push_back(1);
  PutString(b, u"MS Shell Dlg");
  while (b.size() % 4 != 0)
    b.push_back(0);  // the items start DWORD-aligned
  return b;
}

TEST(ResourceData, RightToLeftPatchIsACopy) {
  for (const bool bExtended : {false, true}) {
    // Both start with bit 0x8 set, so the patch must add its bit to the extended style and not
    // overwrite it. Both also end in two bytes of padding, so cutting 3 bytes reaches into the
    // face name's terminator.
    const Bytes original = bExtended ? ExtendedTemplate(0x8) : ClassicTemplate(0x8);
    const Bytes copy = rd::AddLayoutRtl(original.data(), original.size());
    ASSERT_EQ(original.size(), copy.size()) << bExtended;
    const std::size_t at = bExtended ? 8 : 4;
    EXPECT_EQ(0x8u | rd::kExLayoutRtl, DwordAt(copy, at)) << bExtended;
    EXPECT_EQ(0x8u, DwordAt(original, at)) << bExtended;
    // Everything else the same.
    for (std::size_t i = 0; i < copy.size(); ++i)
      if (i < at || i >= at + 4) {
        ASSERT_EQ(original[i], copy[i]) << "byte " << i;
      }
    // Cut short: nothing.
    EXPECT_TRUE(rd::AddLayoutRtl(original.data(), original.size() - 3).empty()) << bExtended;
  }
}

// Both conditions must hold, a generic face and the sheet's own size of 8; a face that already is
// the sheet's reports no change.
TEST(ResourceData, SheetFaceStep) {
  struct Case {
    std::u16string face;
    std::uint16_t points;
    bool changed;
  } cases[] = {
      {u"MS Shell Dlg", 8, true},
      {u"MS Sans Serif", 8, true},
      {u"MS Shell Dlg", 9, false},
      {u"Tahoma", 8, false},
      {u"Sheet Face", 8, false},  // already the sheet font
  };
  for (const Case& c : cases) {
    std::u16string face;
    EXPECT_EQ(c.changed, rd::SheetFaceFor(c.face, c.points, u"Sheet Face", 8, &face));
    if (c.changed) {
      EXPECT_TRUE(face == u"Sheet Face");
    }
  }
}

TEST(ResourceData, FaceNamesAreCutTo31Characters) {
  EXPECT_EQ("Tahoma", rd::CutFaceName("Tahoma"));
  // A name of exactly 31 characters is the longest that passes whole; with its terminator it fills
  // the 32 characters of a LOGFONT face.
  EXPECT_EQ(std::string(31, 'x'), rd::CutFaceName(std::string(31, 'x')));
  EXPECT_EQ(std::string(31, 'y'), rd::CutFaceName(std::string(40, 'y')));
}

// The low ten bits of a Windows language id are the primary language: 16385 & 0x3FF is 1, the same
// as for 1025, so a different sublanguage must not change the answer.
TEST(ResourceData, RightToLeftLanguages) {
  EXPECT_TRUE(rd::IsRightToLeftLanguage(1037));   // Hebrew
  EXPECT_TRUE(rd::IsRightToLeftLanguage(1025));   // Arabic (Saudi Arabia)
  EXPECT_TRUE(rd::IsRightToLeftLanguage(16385));
  EXPECT_FALSE(rd::IsRightToLeftLanguage(1033));
  EXPECT_FALSE(rd::IsRightToLeftLanguage(1031));
}

}  // namespace
