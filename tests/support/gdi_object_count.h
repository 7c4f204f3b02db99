// A count of the GDI and USER objects this program makes and frees, so that
// "no leak after N cycles" is a check: Wine's GetGuiResources is a stub.
//
// Install() redirects the program's own imports of the calls that make and
// free DCs, bitmaps, brushes, pens, fonts, regions, palettes, icons, cursors,
// menus and accelerator tables (the test program links the library
// statically, so every call of the library and of the framework's wrappers
// goes through them). Each handle made is remembered until it is freed;
// a region handed to SetWindowRgn counts as freed when the window takes it.
// An object still selected into a DC is not deleted, as on Windows (Wine
// would delete it once deselected): DeleteObject answers 0, the object
// stays counted, and the refusals are counted as "deleted-while-selected".
// Handles that the system owns (stock objects, shared icons) are not counted.
// Windows are counted by walking the calling thread's window tree.
//
// Use:
//   orvo::test::GdiObjectCount::Install();
//   const auto before = orvo::test::GdiObjectCount::Take();
//   ... 100 cycles ...
//   EXPECT_EQ(before, orvo::test::GdiObjectCount::Take())
//       << orvo::test::GdiObjectCount::Describe(before);
#pragma once

#include <windows.h>

#include <map>
#include <string>

namespace orvo::test {

class GdiObjectCount {
 public:
  // Live objects by kind ("dc", "bitmap", "brush", "pen", "font", "region",
  // "palette", "icon", "menu", "accel", "window-dc", "window"), and the
  // deletes refused so far ("deleted-while-selected").
  struct Snapshot {
    std::map<std::string, long> live;
    long Total() const;
    bool operator==(const Snapshot& other) const { return live == other.live; }
    bool operator!=(const Snapshot& other) const { return !(*this == other); }
  };

  // Redirects the imports; repeated calls do nothing. False when a needed
  // import could not be redirected (the count would then miss objects).
  static bool Install();
  static Snapshot Take();
  // "kind: before -> now" for every kind that changed since the snapshot.
  static std::string Describe(const Snapshot& before);
  // Windows of the calling thread, children included.
  static long ThreadWindows();
};

}  // namespace orvo::test
