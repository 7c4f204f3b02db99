/*
 * Interprets raw resource bytes directly: string blocks, accelerator tables and dialog templates,
 * along with small language and font decisions. The string and accelerator readers check the
 * remaining size before each read, so truncated data ends in false or a shorter list. Nothing is
 * kept between calls.
 */
#include "ExtResourceData.h"

#include <algorithm>

#include "dlgtemplate.h"

namespace ExtResourceData {

const std::uint16_t kRightToLeftLanguages[24] = {
    1025, 1037, 1056, 1065, 1094, 1113, 1120, 2049,  2080,  2144,  3073,  4097,
    5121, 6145, 7169, 8193, 9217, 10241, 11265, 12289, 13313, 14337, 15361, 16385,
};

// Compares whole language IDs, so each regional variant needs its own entry in the table.
bool IsRightToLeftLanguage(std::uint16_t nLangId) {
  return std::find(std::begin(kRightToLeftLanguages), std::end(kRightToLeftLanguages), nLangId) !=
         std::end(kRightToLeftLanguages);
}

namespace {

// Joins two bytes, low one first, so the data needs no alignment.
std::uint16_t Word(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

// The strings carry a length and no terminator, so reaching index 2 means stepping over strings 0
// and 1. A length of 0 is a valid empty string and returns true.
bool ReadBlockString(const std::uint8_t* pData, std::size_t nSize, unsigned nIndex,
                     std::u16string* pText) {
  pText->clear();
  if (pData == nullptr || nIndex >= kStringsPerBlock)
    return false;
  std::size_t pos = 0;
  for (unsigned i = 0;; ++i) {
    // pos never passes nSize, so this unsigned subtraction cannot wrap.
    if (nSize - pos < 2)
      return false;
    const std::size_t nChars = Word(pData + pos);
    pos += 2;
    // Halving the remainder instead of doubling the count keeps an odd last byte from being read
    // as half a character.
    if (nChars > (nSize - pos) / 2)
      return false;
    if (i == nIndex) {
      for (std::size_t c = 0; c < nChars; ++c)
        pText->push_back(static_cast<char16_t>(Word(pData + pos + 2 * c)));
      return true;
    }
    pos += 2 * nChars;
  }
}

std::vector<AccelEntry> ReadAccelerators(const std::uint8_t* pData, std::size_t nSize) {
  std::vector<AccelEntry> entries;
  if (pData == nullptr)
    return entries;
  // The table ends where the size ends, not at a flag in an entry; an incomplete last entry is
  // ignored.
  for (std::size_t pos = 0; nSize - pos >= kAccelEntrySize; pos += kAccelEntrySize) {
    AccelEntry e;
    e.fVirt = static_cast<std::uint8_t>(Word(pData + pos) & 0xFF);
    e.key = Word(pData + pos + 2);
    e.cmd = Word(pData + pos + 4);
    entries.push_back(e);
  }
  return entries;
}

// Returns a changed copy of just the template, without bytes that follow it, or an empty vector if
// it cannot be read.
std::vector<std::uint8_t> AddLayoutRtl(const std::uint8_t* pData, std::size_t nSize) {
  orvo_afx::DialogTemplateInfo info;
  if (pData == nullptr || !orvo_afx::ReadDialogTemplate(pData, nSize, info))
    return {};
  std::vector<std::uint8_t> copy(pData, pData + info.size);
  // Extended: dlgVer, signature, helpID, exStyle. Classic: style, exStyle.
  const std::size_t at = info.extended ? 8 : 4;
  // Adds the one bit and keeps the other extended styles. The value is stored low byte first in
  // the place of the old one.
  const std::uint32_t exStyle = info.ex_style | kExLayoutRtl;
  for (int i = 0; i < 4; ++i)
    copy[at + i] = static_cast<std::uint8_t>(exStyle >> (8 * i));
  return copy;
}

// Replaces only the two standard dialog faces, and only at an equal point size. When it returns
// false, *pFace is left untouched.
bool SheetFaceFor(const std::u16string& templateFace, std::uint16_t nTemplatePoints,
                  const std::u16string& sheetFace, std::uint16_t nSheetPoints,
                  std::u16string* pFace) {
  if (templateFace == sheetFace && nTemplatePoints == nSheetPoints)
    return false;
  if (templateFace != u"MS Sans Serif" && templateFace != u"MS Shell Dlg")
    return false;
  if (nTemplatePoints != nSheetPoints)
    return false;
  *pFace = sheetFace;
  return true;
}

std::string CutFaceName(const std::string& face) {
  return face.size() <= kMaxFaceChars ? face : face.substr(0, kMaxFaceChars);
}

}  // namespace ExtResourceData
