#include "ExtSharedCursor.h"

namespace {

HCURSOR g_hCursors[kExtCursorCount] = {};

}  // namespace

void ExtSharedCursorsLoad() {
  // IDC_ARROW, IDC_SIZEALL, IDC_SIZENS, IDC_SIZEWE, in the order of ExtCursor.
  static const WORD kCursorIds[kExtCursorCount] = {32512, 32646, 32645, 32644};
  for (int i = 0; i < kExtCursorCount; ++i)
    g_hCursors[i] = ::LoadCursorA(NULL, MAKEINTRESOURCEA(kCursorIds[i]));
}

HCURSOR ExtSharedCursor(ExtCursor nCursor) {
  return (nCursor >= 0 && nCursor < kExtCursorCount) ? g_hCursors[nCursor] : NULL;
}
