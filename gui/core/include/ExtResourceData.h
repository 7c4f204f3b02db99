// The bytes of resources the resource manager reads itself, apart from any
// Windows call so that they run under the sanitizers and the fuzzer: string
// blocks, accelerator tables, the right-to-left patch of a dialog template
// and the property-sheet face step; plus the languages laid out right to
// left. Every reader takes the resource's size and never reads past it.
//
// Functions in this file: IsRightToLeftLanguage, ReadBlockString,
// ReadAccelerators, AddLayoutRtl, SheetFaceFor, CutFaceName.
#ifndef ORVO_GUI_EXTRESOURCEDATA_H
#define ORVO_GUI_EXTRESOURCEDATA_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ExtResourceData {

// Language ids (primary and sub-language together) whose user interface is
// laid out right to left: the Arabic family, Hebrew, Urdu, Farsi, Syriac,
// Divehi, Uighur, Kashmiri and Sindhi (Arabic script) forms.
extern const std::uint16_t kRightToLeftLanguages[24];
bool IsRightToLeftLanguage(std::uint16_t nLangId);

// RT_STRING blocks hold 16 counted strings: a 16-bit length, then that many
// UTF-16 units. The string of a resource id is in block (id >> 4) + 1 at
// index id & 15.
constexpr unsigned kStringsPerBlock = 16;
// False when the block ends before the string (a length running past the
// end included); an empty string is found and empty.
bool ReadBlockString(const std::uint8_t* pData, std::size_t nSize, unsigned nIndex,
                     std::u16string* pText);

// RT_ACCELERATOR entries: 8 bytes each {16-bit flags (low byte used), 16-bit
// key, 16-bit command, 16 bits padding}; a trailing part entry is dropped.
struct AccelEntry {
  std::uint8_t fVirt;
  std::uint16_t key;
  std::uint16_t cmd;
};
constexpr std::size_t kAccelEntrySize = 8;
std::vector<AccelEntry> ReadAccelerators(const std::uint8_t* pData, std::size_t nSize);

// A copy of a dialog template (classic or extended) whose extended style
// includes WS_EX_LAYOUTRTL; empty when the template is malformed. The
// resource itself is never written.
constexpr std::uint32_t kExLayoutRtl = 0x00400000;
std::vector<std::uint8_t> AddLayoutRtl(const std::uint8_t* pData, std::size_t nSize);

// The property-sheet face step of a dialog template: true (with *pFace set)
// when the template's font is one of the old dialog faces ("MS Sans Serif",
// "MS Shell Dlg") at the sheet font's point size and not already the sheet
// font itself.
bool SheetFaceFor(const std::u16string& templateFace, std::uint16_t nTemplatePoints,
                  const std::u16string& sheetFace, std::uint16_t nSheetPoints,
                  std::u16string* pFace);

// A face name as a LOGFONT holds it: at most 31 characters.
constexpr std::size_t kMaxFaceChars = 31;
std::string CutFaceName(const std::string& face);

}  // namespace ExtResourceData

#endif  // ORVO_GUI_EXTRESOURCEDATA_H
