/*
 * Supplies two fixed colour tables and the display name of an entry. Each entry joins a string
 * resource id, a colour and an English default name. Callers get a pointer to the first entry and
 * must take the length from the matching size constant, as no end marker follows. On Windows a
 * name is looked up in the resources first, and elsewhere the default name is used directly.
 */
#include "ExtColorTables.h"

#ifdef _WIN32
#include "ExtResourceManager.h"
#endif

namespace {

// Puts red in the lowest byte, as COLORREF expects: (165, 42, 0) becomes 0x00002AA5. Being
// constexpr, it lets the tables be built at compile time. The arguments are not masked, so each
// must lie within 0..255.
constexpr COLORREF Rgb(int r, int g, int b) { return COLORREF(r | (g << 8) | (b << 16)); }

// Grid positions 1-24 (left column), then 25-40 (right column).
const ExtColorTableEntry kTable40[kExtColorTable40Size] = {
    {30302, Rgb(0, 0, 0), "Black"},
    {30303, Rgb(165, 42, 0), "Brown"},
    {30304, Rgb(0, 64, 64), "Dark Olive Green"},
    {30305, Rgb(0, 85, 0), "Dark Green"},
    {30306, Rgb(0, 0, 94), "Dark Teal"},
    {30307, Rgb(0, 0, 139), "Dark blue"},
    {30308, Rgb(75, 0, 130), "Indigo"},
    {30309, Rgb(40, 40, 40), "Dark grey"},
    {30310, Rgb(139, 0, 0), "Dark red"},
    {30311, Rgb(255, 104, 32), "Orange"},
    {30312, Rgb(139, 139, 0), "Dark yellow"},
    {30313, Rgb(0, 147, 0), "Green"},
    {30314, Rgb(56, 142, 142), "Teal"},
    {30315, Rgb(0, 0, 255), "Blue"},
    {30316, Rgb(123, 123, 192), "Blue-grey"},
    {30325, Rgb(102, 102, 102), "Grey - 50"},
    {30318, Rgb(255, 0, 0), "Red"},
    {30319, Rgb(255, 173, 91), "Light orange"},
    {30320, Rgb(50, 205, 50), "Lime"},
    {30321, Rgb(60, 179, 113), "Sea green"},
    {30322, Rgb(127, 255, 212), "Aqua"},
    {30323, Rgb(125, 158, 192), "Light blue"},
    {30324, Rgb(128, 0, 128), "Violet"},
    {30317, Rgb(127, 127, 127), "Grey - 40"},
    {30326, Rgb(255, 192, 203), "Pink"},
    {30327, Rgb(255, 215, 0), "Gold"},
    {30328, Rgb(255, 255, 0), "Yellow"},
    {30329, Rgb(0, 255, 0), "Bright green"},
    {30330, Rgb(64, 224, 208), "Turquoise"},
    {30331, Rgb(192, 255, 255), "Skyblue"},
    {30332, Rgb(72, 0, 72), "Plum"},
    {30333, Rgb(192, 192, 192), "Light grey"},
    {30334, Rgb(255, 228, 225), "Rose"},
    {30335, Rgb(210, 180, 140), "Tan"},
    {30336, Rgb(255, 255, 224), "Light yellow"},
    {30337, Rgb(152, 251, 152), "Pale green "},
    {30338, Rgb(175, 238, 238), "Pale turquoise"},
    {30339, Rgb(104, 131, 139), "Pale blue"},
    {30340, Rgb(230, 230, 250), "Lavender"},
    {30341, Rgb(255, 255, 255), "White"},
};

// Each entry repeats one from the 40-colour table with the same id, colour and name, so a change
// to a shared colour has to be made in both places.
const ExtColorTableEntry kTable16[kExtColorTable16Size] = {
    {30302, Rgb(0, 0, 0), "Black"},          {30325, Rgb(102, 102, 102), "Grey - 50"},
    {30310, Rgb(139, 0, 0), "Dark red"},     {30312, Rgb(139, 139, 0), "Dark yellow"},
    {30313, Rgb(0, 147, 0), "Green"},        {30308, Rgb(75, 0, 130), "Indigo"},
    {30307, Rgb(0, 0, 139), "Dark blue"},    {30306, Rgb(0, 0, 94), "Dark Teal"},
    {30341, Rgb(255, 255, 255), "White"},    {30333, Rgb(192, 192, 192), "Light grey"},
    {30318, Rgb(255, 0, 0), "Red"},          {30328, Rgb(255, 255, 0), "Yellow"},
    {30329, Rgb(0, 255, 0), "Bright green"}, {30331, Rgb(192, 255, 255), "Skyblue"},
    {30315, Rgb(0, 0, 255), "Blue"},         {30334, Rgb(255, 228, 225), "Rose"},
};

}  // namespace

const ExtColorTableEntry* ExtColorTable40() { return kTable40; }
const ExtColorTableEntry* ExtColorTable16() { return kTable16; }

CString ExtColorTableName(const ExtColorTableEntry& entry) {
#ifdef _WIN32
  CString strName;
  CExtResourceManager* pResources = ResourceManagerFromHolder();
  // A missing manager, a failed load and an empty string all fall through to the default name.
  if (pResources != nullptr && pResources->LoadString(strName, entry.nNameId) && !strName.IsEmpty()) return strName;
#endif
  return entry.pszDefaultName;
}
