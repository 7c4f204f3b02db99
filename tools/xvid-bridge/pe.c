/* Windows side of the test bridge that stands in for XviD's xvidcore.dll
 * under Wine: each export packs its arguments and hands them to the Unix
 * side (unix.c), which calls Debian's libxvidcore. The structures of xvid.h
 * have the same layout on both sides (no `long` members), so pointers pass
 * straight through. Used only by the tests; users install XviD itself. */
#include <windows.h>

typedef LONG NTSTATUS;
extern NTSTATUS (WINAPI *__wine_unix_call_dispatcher)(UINT64, unsigned int, void *);
extern UINT64 __wine_unixlib_handle;
extern NTSTATUS WINAPI __wine_init_unix_call(void);

struct xvid_call {
  void *handle;
  int opt;
  void *param1;
  void *param2;
  int result;
};

enum { CALL_GLOBAL, CALL_ENCORE, CALL_DECORE };

static int forward(unsigned int code, void *handle, int opt, void *p1, void *p2)
{
  struct xvid_call c = { handle, opt, p1, p2, -1 };
  if (!__wine_unixlib_handle) return -1;
  if (__wine_unix_call_dispatcher(__wine_unixlib_handle, code, &c)) return -1;
  return c.result;
}

int __cdecl xvid_global(void *handle, int opt, void *p1, void *p2) { return forward(CALL_GLOBAL, handle, opt, p1, p2); }
int __cdecl xvid_encore(void *handle, int opt, void *p1, void *p2) { return forward(CALL_ENCORE, handle, opt, p1, p2); }
int __cdecl xvid_decore(void *handle, int opt, void *p1, void *p2) { return forward(CALL_DECORE, handle, opt, p1, p2); }

BOOL WINAPI DllMain(HINSTANCE inst, DWORD reason, LPVOID reserved)
{
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) {
    DisableThreadLibraryCalls(inst);
    if (__wine_init_unix_call()) return FALSE;
  }
  return TRUE;
}
