/*
 * Counts live GDI objects, icons, accelerator tables and window DCs by putting counting functions
 * into the program's import slots. Install() looks up the real entry points and then swaps the
 * slots; from then on a successful creation adds its handle to one shared map, and a successful
 * release takes it out. Take() sums that map by kind and adds the calling thread's windows, and
 * Describe() compares such a snapshot with the present. Objects made before Install() are not in
 * the map. One mutex guards the shared records; it is not recursive, so no counting function may
 * be called while it is held.
 */
#include "gdi_object_count.h"

#include "import_redirect.h"

#include <cstring>
#include <iterator>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace orvo::test {

namespace {

// Every handle made through a redirected call and not yet freed, with its
// kind; guarded by g_liveLock (painting may happen on other threads).
std::mutex g_liveLock;
// Callers hold g_liveLock. The kinds are string literals, so the bare pointers stay valid.
std::unordered_map<void*, const char*>& Live() {
  // Never deleted, so that objects freed by static destructors at program end still find the map.
  static auto* live = new std::unordered_map<void*, const char*>();
  return *live;
}

// Records a new handle and passes it on, so that a counting function can return it directly. A
// failed creation (null) leaves no record. A handle value already in the map keeps one entry and
// takes the new kind.
template <typename H>
H Made(H h, const char* kind) {
  if (h != nullptr) {
    std::lock_guard<std::mutex> guard(g_liveLock);
    Live()[reinterpret_cast<void*>(h)] = kind;
  }
  return h;
}

// Erasing a handle that was never recorded does nothing, so objects made before the redirection
// may be freed through here too.
template <typename H>
void Freed(H h) {
  std::lock_guard<std::mutex> guard(g_liveLock);
  Live().erase(reinterpret_cast<void*>(h));
}

// One redirected import: the real entry point is looked up by name in its
// DLL, so that the counting functions reach it without going through the
// (redirected) import table themselves.
#define ORVO_REAL(name) decltype(&::name) g_real_##name = nullptr

// Defines the pointer to the real function and the counting function around it. For CreatePen
// these are g_real_CreatePen and Counted_CreatePen, which records a non-null result as "pen".
// params and args are lists with their own parentheses, because they are pasted directly behind
// the function names.
#define ORVO_MAKER(kind, ret, name, params, args)      \
  ORVO_REAL(name);                                      \
  ret WINAPI Counted_##name params { return Made(g_real_##name args, kind); }

// The kind becomes the row name in snapshots. "dc" and "window-dc" are also compared as text in
// IsSelectedSomewhere, so they must be changed there as well. A new entry here also needs its row
// in kRedirects, or it is never installed.
ORVO_MAKER("dc", HDC, CreateCompatibleDC, (HDC a), (a))
ORVO_MAKER("dc", HDC, CreateDCA, (LPCSTR a, LPCSTR b, LPCSTR c, const DEVMODEA* d), (a, b, c, d))
ORVO_MAKER("dc", HDC, CreateDCW, (LPCWSTR a, LPCWSTR b, LPCWSTR c, const DEVMODEW* d), (a, b, c, d))
ORVO_MAKER("dc", HDC, CreateICA, (LPCSTR a, LPCSTR b, LPCSTR c, const DEVMODEA* d), (a, b, c, d))
ORVO_MAKER("bitmap", HBITMAP, CreateCompatibleBitmap, (HDC a, int b, int c), (a, b, c))
ORVO_MAKER("bitmap", HBITMAP, CreateBitmap, (int a, int b, UINT c, UINT d, const void* e), (a, b, c, d, e))
ORVO_MAKER("bitmap", HBITMAP, CreateBitmapIndirect, (const BITMAP* a), (a))
ORVO_MAKER("bitmap", HBITMAP, CreateDIBSection,
           (HDC a, const BITMAPINFO* b, UINT c, void** d, HANDLE e, DWORD f), (a, b, c, d, e, f))
ORVO_MAKER("bitmap", HBITMAP, CreateDIBitmap,
           (HDC a, const BITMAPINFOHEADER* b, DWORD c, const void* d, const BITMAPINFO* e, UINT f),
           (a, b, c, d, e, f))
ORVO_MAKER("bitmap", HBITMAP, LoadBitmapA, (HINSTANCE a, LPCSTR b), (a, b))
ORVO_MAKER("brush", HBRUSH, CreateSolidBrush, (COLORREF a), (a))
ORVO_MAKER("brush", HBRUSH, CreateHatchBrush, (int a, COLORREF b), (a, b))
ORVO_MAKER("brush", HBRUSH, CreatePatternBrush, (HBITMAP a), (a))
ORVO_MAKER("brush", HBRUSH, CreateBrushIndirect, (const LOGBRUSH* a), (a))
ORVO_MAKER("brush", HBRUSH, CreateDIBPatternBrushPt, (const void* a, UINT b), (a, b))
ORVO_MAKER("pen", HPEN, CreatePen, (int a, int b, COLORREF c), (a, b, c))
ORVO_MAKER("pen", HPEN, CreatePenIndirect, (const LOGPEN* a), (a))
ORVO_MAKER("pen", HPEN, ExtCreatePen, (DWORD a, DWORD b, const LOGBRUSH* c, DWORD d, const DWORD* e),
           (a, b, c, d, e))
ORVO_MAKER("font", HFONT, CreateFontIndirectA, (const LOGFONTA* a), (a))
ORVO_MAKER("font", HFONT, CreateFontIndirectW, (const LOGFONTW* a), (a))
ORVO_MAKER("font", HFONT, CreateFontA,
           (int a, int b, int c, int d, int e, DWORD f, DWORD g, DWORD h, DWORD i, DWORD j, DWORD k,
            DWORD l, DWORD m, LPCSTR n),
           (a, b, c, d, e, f, g, h, i, j, k, l, m, n))
ORVO_MAKER("region", HRGN, CreateRectRgn, (int a, int b, int c, int d), (a, b, c, d))
ORVO_MAKER("region", HRGN, CreateRectRgnIndirect, (const RECT* a), (a))
ORVO_MAKER("region", HRGN, CreateEllipticRgn, (int a, int b, int c, int d), (a, b, c, d))
ORVO_MAKER("region", HRGN, CreateEllipticRgnIndirect, (const RECT* a), (a))
ORVO_MAKER("region", HRGN, CreateRoundRectRgn, (int a, int b, int c, int d, int e, int f),
           (a, b, c, d, e, f))
ORVO_MAKER("region", HRGN, CreatePolygonRgn, (const POINT* a, int b, int c), (a, b, c))
ORVO_MAKER("region", HRGN, ExtCreateRegion, (const XFORM* a, DWORD b, const RGNDATA* c), (a, b, c))
ORVO_MAKER("palette", HPALETTE, CreatePalette, (const LOGPALETTE* a), (a))
ORVO_MAKER("palette", HPALETTE, CreateHalftonePalette, (HDC a), (a))
ORVO_MAKER("icon", HICON, CreateIconIndirect, (PICONINFO a), (a))
ORVO_MAKER("icon", HICON, CopyIcon, (HICON a), (a))
ORVO_MAKER("icon", HICON, CreateIconFromResourceEx,
           (PBYTE a, DWORD b, BOOL c, DWORD d, int e, int f, UINT g), (a, b, c, d, e, f, g))
ORVO_MAKER("window-dc", HDC, GetDC, (HWND a), (a))
ORVO_MAKER("window-dc", HDC, GetWindowDC, (HWND a), (a))
ORVO_MAKER("accel", HACCEL, CreateAcceleratorTableA, (LPACCEL a, int b), (a, b))
ORVO_MAKER("accel", HACCEL, CreateAcceleratorTableW, (LPACCEL a, int b), (a, b))

#define ORVO_FREER(ret, name, params, handle, args) \
  ORVO_REAL(name);                                   \
  ret WINAPI Counted_##name params {                 \
    const ret result = g_real_##name args;           \
    if (result)                                      \
      Freed(handle);                                 \
    return result;                                   \
  }

// The DCs objects were selected into (a paint DC is seen only there), and
// the deletes refused because the object was still selected into one;
// guarded by g_liveLock.
std::unordered_set<void*>& SelectingDcs() {
  // Kept until the process ends for the same reason as the map in Live().
  static auto* dcs = new std::unordered_set<void*>();
  return *dcs;
}
// It only grows, also when the object is deselected and deleted later. Describe() therefore shows
// the refusals since its earlier snapshot.
long g_nSelectedDeletes = 0;

// Called once a DC has been deleted or released: its handle value may come back for another DC,
// and an ended one need not be asked about its objects.
void ForgetDc(HDC hDC) {
  std::lock_guard<std::mutex> guard(g_liveLock);
  SelectingDcs().erase(reinterpret_cast<void*>(hDC));
}

ORVO_REAL(SelectObject);
// Notes the DC before the real call, whether or not the selection then succeeds. This is how a DC
// from BeginPaint becomes known, since no creating function here returns it.
HGDIOBJ WINAPI Counted_SelectObject(HDC hDC, HGDIOBJ hObject) {
  if (hDC != nullptr) {
    std::lock_guard<std::mutex> guard(g_liveLock);
    // Above 4096 entries, those whose handle GetObjectType no longer recognises are erased, which
    // keeps the set from filling up with ended paint DCs.
    auto& dcs = SelectingDcs();
    // Handles of ended DCs are dropped now and then.
    if (dcs.size() > 4096)
      for (auto it = dcs.begin(); it != dcs.end();)
        it = ::GetObjectType(reinterpret_cast<HGDIOBJ>(*it)) == 0 ? dcs.erase(it) : std::next(it);
    dcs.insert(reinterpret_cast<void*>(hDC));
  }
  // The guard's block has ended here, so the lock is not held during the real call.
  return g_real_SelectObject(hDC, hObject);
}

// Whether an object this program made is selected into a DC it knows (one
// it made, or one it selected something into).
bool IsSelectedSomewhere(HGDIOBJ hObject) {
  // A null or dead handle gives 0 here and fails the kind test below, so it goes on to the real
  // DeleteObject.
  UINT nKind = ::GetObjectType(hObject);
  // GetCurrentObject knows pens only as OBJ_PEN, also those made by ExtCreatePen.
  if (nKind == OBJ_EXTPEN) nKind = OBJ_PEN;
  // Regions are left out on purpose: selecting one makes the DC use a copy, so the original can be
  // deleted at any time.
  if (nKind != OBJ_PEN && nKind != OBJ_BRUSH && nKind != OBJ_BITMAP && nKind != OBJ_FONT && nKind != OBJ_PAL)
    return false;
  std::lock_guard<std::mutex> guard(g_liveLock);
  // Stock objects and others that were not recorded end here, and their delete is passed on.
  if (Live().count(reinterpret_cast<void*>(hObject)) == 0) return false;
  // The DCs come from two sources: those something was selected into, and those recorded as made.
  // A DC found in both is merely asked twice.
  std::vector<void*> dcs(SelectingDcs().begin(), SelectingDcs().end());
  for (const auto& kv : Live())
    if (std::strcmp(kv.second, "dc") == 0 || std::strcmp(kv.second, "window-dc") == 0) dcs.push_back(kv.first);
  for (void* hDC : dcs)
    if (::GetCurrentObject(static_cast<HDC>(hDC), nKind) == hObject) return true;
  return false;
}

// Windows refuses to delete an object that is still selected into a DC
// (DeleteObject answers 0 and the object stays: a leak); Wine deletes it
// once it is deselected. The count does as Windows does, and counts the
// refusal.
ORVO_REAL(DeleteObject);
// A refused delete never reaches the real function and its object stays in Live(). A new brush
// deleted while selected thus shows twice in Describe(): "brush: 0 -> 1" and
// "deleted-while-selected: 0 -> 1". IsSelectedSomewhere takes and releases the lock itself, so it
// has to run before the guard here.
BOOL WINAPI Counted_DeleteObject(HGDIOBJ hObject) {
  if (hObject != nullptr && IsSelectedSomewhere(hObject)) {
    std::lock_guard<std::mutex> guard(g_liveLock);
    ++g_nSelectedDeletes;
    return FALSE;
  }
  const BOOL result = g_real_DeleteObject(hObject);
  if (result) Freed(hObject);
  return result;
}

ORVO_REAL(DeleteDC);
// A DC can stand in both records, so both are cleared, but only after the real call succeeds; a DC
// that could not be deleted still counts.
BOOL WINAPI Counted_DeleteDC(HDC hDC) {
  const BOOL result = g_real_DeleteDC(hDC);
  if (result) {
    Freed(hDC);
    ForgetDc(hDC);
  }
  return result;
}

ORVO_REAL(ReleaseDC);
// Ends the "window-dc" entries of GetDC, GetWindowDC and GetDCEx. When the system answers 0, the
// DC was not released and stays recorded.
int WINAPI Counted_ReleaseDC(HWND hWnd, HDC hDC) {
  const int result = g_real_ReleaseDC(hWnd, hDC);
  if (result) {
    Freed(hDC);
    ForgetDc(hDC);
  }
  return result;
}

// The fourth argument names the parameter whose handle leaves the map once the real call returns
// non-zero.
ORVO_FREER(BOOL, DestroyIcon, (HICON a), a, (a))
ORVO_FREER(BOOL, DestroyCursor, (HCURSOR a), a, (a))
ORVO_FREER(BOOL, DestroyAcceleratorTable, (HACCEL a), a, (a))
// The window owns the region once SetWindowRgn succeeds.
ORVO_FREER(int, SetWindowRgn, (HWND a, HRGN b, BOOL c), b, (a, b, c))

const char* ImageKind(UINT type) { return type == IMAGE_BITMAP ? "bitmap" : "icon"; }

ORVO_REAL(CopyImage);
// The result may be the original handle itself (LR_COPYRETURNORG); then nothing was created and
// its record stays as it is. With LR_COPYDELETEORG and a different result, the system has deleted
// the original, so its record goes before the copy is added.
HANDLE WINAPI Counted_CopyImage(HANDLE a, UINT type, int cx, int cy, UINT flags) {
  HANDLE h = g_real_CopyImage(a, type, cx, cy, flags);
  if (h != nullptr && (flags & LR_COPYDELETEORG) != 0 && h != a)
    Freed(a);
  if (h != a)
    Made(h, ImageKind(type));
  return h;
}

ORVO_REAL(LoadImageA);
// An image loaded with LR_SHARED belongs to the system and the program does not destroy it, so
// recording it would look like a leak.
HANDLE WINAPI Counted_LoadImageA(HINSTANCE a, LPCSTR b, UINT type, int cx, int cy, UINT flags) {
  HANDLE h = g_real_LoadImageA(a, b, type, cx, cy, flags);
  return (flags & LR_SHARED) != 0 ? h : Made(h, ImageKind(type));
}

ORVO_REAL(LoadImageW);
HANDLE WINAPI Counted_LoadImageW(HINSTANCE a, LPCWSTR b, UINT type, int cx, int cy, UINT flags) {
  HANDLE h = g_real_LoadImageW(a, b, type, cx, cy, flags);
  return (flags & LR_SHARED) != 0 ? h : Made(h, ImageKind(type));
}

ORVO_REAL(GetDCEx);
// The region leaves the map only when the call succeeded and a flag made the DC use it; otherwise
// the caller still owns it.
HDC WINAPI Counted_GetDCEx(HWND a, HRGN rgn, DWORD flags) {
  HDC h = g_real_GetDCEx(a, rgn, flags);
  // The system takes the clipping region it was given.
  if (h != nullptr && rgn != nullptr && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN)) != 0)
    Freed(rgn);
  return Made(h, "window-dc");
}

// Ties one import to its counting function and to the pointer through which that function reaches
// the real one.
struct Redirect {
  const char* dll;
  const char* name;
  void* counted;
  // Address of the g_real_ pointer, which RedirectImports fills in.
  void** real;
};

// Builds a row from the bare function name: CreatePen gives the text "CreatePen",
// Counted_CreatePen and g_real_CreatePen. A name without a counting function does not compile.
#define ORVO_REDIRECT(dll, name) \
  { dll, #name, reinterpret_cast<void*>(&Counted_##name), reinterpret_cast<void**>(&g_real_##name) }

// The DLL named must be the one the program imports the function from, since the import is matched
// by both names.
const Redirect kRedirects[] = {
    ORVO_REDIRECT("gdi32.dll", CreateCompatibleDC),
    ORVO_REDIRECT("gdi32.dll", CreateDCA),
    ORVO_REDIRECT("gdi32.dll", CreateDCW),
    ORVO_REDIRECT("gdi32.dll", CreateICA),
    ORVO_REDIRECT("gdi32.dll", CreateCompatibleBitmap),
    ORVO_REDIRECT("gdi32.dll", CreateBitmap),
    ORVO_REDIRECT("gdi32.dll", CreateBitmapIndirect),
    ORVO_REDIRECT("gdi32.dll", CreateDIBSection),
    ORVO_REDIRECT("gdi32.dll", CreateDIBitmap),
    ORVO_REDIRECT("user32.dll", LoadBitmapA),
    ORVO_REDIRECT("gdi32.dll", CreateSolidBrush),
    ORVO_REDIRECT("gdi32.dll", CreateHatchBrush),
    ORVO_REDIRECT("gdi32.dll", CreatePatternBrush),
    ORVO_REDIRECT("gdi32.dll", CreateBrushIndirect),
    ORVO_REDIRECT("gdi32.dll", CreateDIBPatternBrushPt),
    ORVO_REDIRECT("gdi32.dll", CreatePen),
    ORVO_REDIRECT("gdi32.dll", CreatePenIndirect),
    ORVO_REDIRECT("gdi32.dll", ExtCreatePen),
    ORVO_REDIRECT("gdi32.dll", CreateFontIndirectA),
    ORVO_REDIRECT("gdi32.dll", CreateFontIndirectW),
    ORVO_REDIRECT("gdi32.dll", CreateFontA),
    ORVO_REDIRECT("gdi32.dll", CreateRectRgn),
    ORVO_REDIRECT("gdi32.dll", CreateRectRgnIndirect),
    ORVO_REDIRECT("gdi32.dll", CreateEllipticRgn),
    ORVO_REDIRECT("gdi32.dll", CreateEllipticRgnIndirect),
    ORVO_REDIRECT("gdi32.dll", CreateRoundRectRgn),
    ORVO_REDIRECT("gdi32.dll", CreatePolygonRgn),
    ORVO_REDIRECT("gdi32.dll", ExtCreateRegion),
    ORVO_REDIRECT("gdi32.dll", CreatePalette),
    ORVO_REDIRECT("gdi32.dll", CreateHalftonePalette),
    ORVO_REDIRECT("user32.dll", CreateIconIndirect),
    ORVO_REDIRECT("user32.dll", CopyIcon),
    ORVO_REDIRECT("user32.dll", CreateIconFromResourceEx),
    ORVO_REDIRECT("user32.dll", GetDC),
    ORVO_REDIRECT("user32.dll", GetWindowDC),
    ORVO_REDIRECT("user32.dll", CreateAcceleratorTableA),
    ORVO_REDIRECT("user32.dll", CreateAcceleratorTableW),
    ORVO_REDIRECT("gdi32.dll", SelectObject),
    ORVO_REDIRECT("gdi32.dll", DeleteDC),
    ORVO_REDIRECT("gdi32.dll", DeleteObject),
    ORVO_REDIRECT("user32.dll", DestroyIcon),
    ORVO_REDIRECT("user32.dll", DestroyCursor),
    ORVO_REDIRECT("user32.dll", ReleaseDC),
    ORVO_REDIRECT("user32.dll", DestroyAcceleratorTable),
    ORVO_REDIRECT("user32.dll", SetWindowRgn),
    ORVO_REDIRECT("user32.dll", CopyImage),
    ORVO_REDIRECT("user32.dll", LoadImageA),
    ORVO_REDIRECT("user32.dll", LoadImageW),
    ORVO_REDIRECT("user32.dll", GetDCEx),
};

// DLL names are compared without regard to case, as import tables may spell them "GDI32.dll";
// function names must match exactly. Null means the import is left alone.
const Redirect* FindRedirect(const char* dll, const char* name) {
  for (const Redirect& r : kRedirects)
    if (_stricmp(r.dll, dll) == 0 && std::strcmp(r.name, name) == 0)
      return &r;
  return nullptr;
}

// Points each listed import of the program at its counting function.
bool RedirectImports() {
  // All real pointers are looked up before the first slot changes, because a counting function can
  // be called as soon as its slot is written.
  for (const Redirect& r : kRedirects)
    *r.real = reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA(r.dll), r.name));
  bool any = false;
  ForEachNamedImport([&](const char* dll, const char* name, void** slot) {
    // Set for listed and unlisted imports alike: the result tells whether the walk found named
    // imports, not whether one was redirected.
    any = true;
    const Redirect* r = FindRedirect(dll, name);
    // Without a real entry point the slot keeps its old target, so that no counting function calls
    // through a null pointer.
    if (r != nullptr && *r->real != nullptr)
      WriteImportSlot(slot, r->counted);
  });
  return any;
}

// EnumChildWindows visits grandchildren as well, so this adds one and does not enumerate further
// itself.
BOOL CALLBACK CountChild(HWND, LPARAM lParam) {
  ++*reinterpret_cast<long*>(lParam);
  return TRUE;
}

// Counts the window and then its descendants into the same number: a frame with a toolbar that
// holds two buttons adds 1 + 3 = 4.
BOOL CALLBACK CountTopLevel(HWND hWnd, LPARAM lParam) {
  ++*reinterpret_cast<long*>(lParam);
  ::EnumChildWindows(hWnd, CountChild, lParam);
  return TRUE;
}

}  // namespace

// Includes the "window" and "deleted-while-selected" rows, since Take() puts them into the same
// map.
long GdiObjectCount::Snapshot::Total() const {
  long n = 0;
  for (const auto& kv : live)
    n += kv.second;
  return n;
}

bool GdiObjectCount::Install() {
  // The static runs the redirection once, even with several threads calling; later calls return
  // the first answer.
  static const bool installed = RedirectImports();
  return installed;
}

GdiObjectCount::Snapshot GdiObjectCount::Take() {
  Snapshot s;
  {
    std::lock_guard<std::mutex> guard(g_liveLock);
    // Kinds with nothing alive get no row at all.
    for (const auto& kv : Live())
      ++s.live[kv.second];
    if (g_nSelectedDeletes != 0) s.live["deleted-while-selected"] = g_nSelectedDeletes;
  }
  // Handles are counted for all threads, but windows only for the calling one, so snapshots to be
  // compared should come from the same thread.
  const long windows = ThreadWindows();
  if (windows != 0)
    s.live["window"] = windows;
  return s;
}

std::string GdiObjectCount::Describe(const Snapshot& before) {
  const Snapshot now = Take();
  // Each kind gets the pair (before, now), and a kind missing on one side counts as 0 there. With
  // 2 pens before, and 2 pens and a brush now, only "brush: 0 -> 1" is written.
  std::map<std::string, std::pair<long, long>> rows;
  for (const auto& kv : before.live)
    rows[kv.first].first = kv.second;
  for (const auto& kv : now.live)
    rows[kv.first].second = kv.second;
  std::string text;
  for (const auto& row : rows)
    if (row.second.first != row.second.second)
      text += row.first + ": " + std::to_string(row.second.first) + " -> " +
              std::to_string(row.second.second) + "\n";
  return text.empty() ? "no change\n" : text;
}

long GdiObjectCount::ThreadWindows() {
  long n = 0;
  ::EnumThreadWindows(::GetCurrentThreadId(), CountTopLevel, reinterpret_cast<LPARAM>(&n));
  return n;
}

}  // namespace orvo::test
