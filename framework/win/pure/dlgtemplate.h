// Dialog templates and dialog-init data as bytes, without any Windows call,
// so that the window layer's dialog code and its tests share one reader.
//
// Functions in this file: ReadDialogTemplate, DialogTemplateSize,
// SetDialogTemplateFont, ParseDlgInit, DlgInitWindowsMessage.
//
// A template is either the classic form (DLGTEMPLATE followed by DWORD-aligned
// DLGITEMTEMPLATE records) or the extended form (first WORD 1, second 0xFFFF).
// Strings are UTF-16 and every variable-length field is read with its bounds
// checked: a template or DLGINIT block that is cut short is rejected, never
// read past its end.
#ifndef ORVO_FRAMEWORK_WIN_DLGTEMPLATE_H
#define ORVO_FRAMEWORK_WIN_DLGTEMPLATE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvo_afx {

constexpr std::uint32_t kDsSetFont = 0x40;
constexpr std::uint32_t kDsFixedSys = 0x08;

// What the dialog's own header says (the items are only counted and skipped).
struct DialogTemplateInfo {
  bool extended = false;
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  std::uint16_t item_count = 0;
  bool has_font = false;        // DS_SETFONT (or DS_SHELLFONT) with a font record
  std::uint16_t point_size = 0;
  std::u16string face;
  std::size_t font_offset = 0;  // where the font record starts (or would start)
  std::size_t font_end = 0;     // byte after the face name
  std::size_t items_offset = 0; // first item (DWORD aligned)
  std::size_t size = 0;         // whole template, items included
};

// Reads the header and walks the items; false when the bytes end early.
bool ReadDialogTemplate(const std::uint8_t* data, std::size_t size, DialogTemplateInfo& info);

// Size of a template in memory whose length is not known (at most max_size
// bytes are looked at); 0 when it is malformed.
std::size_t DialogTemplateSize(const std::uint8_t* data, std::size_t max_size);

// A copy of the template with DS_SETFONT set and the font record replaced by
// (point_size, face); the items keep their DWORD alignment. Empty when the
// template is malformed.
std::vector<std::uint8_t> SetDialogTemplateFont(const std::uint8_t* data, std::size_t size,
                                                std::uint16_t point_size, const std::u16string& face);

// One record of a DLGINIT resource: {WORD control id, WORD message, DWORD
// length, length bytes}; the list ends with a control id of 0.
struct DlgInitRecord {
  std::uint16_t control_id = 0;
  std::uint16_t message = 0;  // as stored (see DlgInitWindowsMessage)
  std::string data;           // the bytes, NUL-terminated by the string itself
};

// Parses records until the terminating id 0 or the end of the block; false
// when a record runs past the end (the records read so far are kept).
bool ParseDlgInit(const std::uint8_t* data, std::size_t size, std::vector<DlgInitRecord>& records);

// The message to send for a stored one: the 16-bit list and combo "add
// string" codes become the 32-bit ones, the 32-bit codes stay, 0x1234 (an
// extended combo item) is kept for the caller to build the item; anything
// else is 0 (skipped).
constexpr std::uint16_t kDlgInitComboExItem = 0x1234;
constexpr std::uint16_t kLbAddString = 0x0180;
constexpr std::uint16_t kCbAddString = 0x0143;
std::uint16_t DlgInitWindowsMessage(std::uint16_t stored);

}  // namespace orvo_afx



namespace orvo_afx {

// Binary profile values in an INI file: each byte as two letters, low
// nibble first ('A' + nibble), the form MFC programs read and write.
std::string EncodeProfileBinary(const std::uint8_t* data, std::size_t size);
// False when the text has an odd length or a letter outside 'A'..'P'.
bool DecodeProfileBinary(const std::string& text, std::vector<std::uint8_t>& out);

}  // namespace orvo_afx
#endif  // ORVO_FRAMEWORK_WIN_DLGTEMPLATE_H
