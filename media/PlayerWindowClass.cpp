/*
 * Registers a window class under the program's own module unless that name is already there.
 */
#include "PlayerWindowClass.h"

namespace orvo::media {

bool RegisterPlayerWindowClass(const char* name, WNDPROC procedure) {
  WNDCLASSA wc = {};
  HINSTANCE instance = GetModuleHandleA(nullptr);
  // An existing class counts as success and keeps its own procedure.
  if (GetClassInfoA(instance, name, &wc)) return true;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = name;
  return RegisterClassA(&wc) != 0;
}

}  // namespace orvo::media
