/* Unix side of the XviD test bridge: calls Debian's libxvidcore for the
 * Windows side (pe.c). Wine 8 ships no unixlib.h, so its two types are
 * declared here. */
#include <stdint.h>
#include <xvid.h>

typedef int32_t NTSTATUS;
typedef NTSTATUS (*unixlib_entry_t)(void *args);

struct xvid_call {
  void *handle;
  int opt;
  void *param1;
  void *param2;
  int result;
};

static NTSTATUS call_global(void *a) { struct xvid_call *c = a; c->result = xvid_global(c->handle, c->opt, c->param1, c->param2); return 0; }
static NTSTATUS call_encore(void *a) { struct xvid_call *c = a; c->result = xvid_encore(c->handle, c->opt, c->param1, c->param2); return 0; }
static NTSTATUS call_decore(void *a) { struct xvid_call *c = a; c->result = xvid_decore(c->handle, c->opt, c->param1, c->param2); return 0; }

const unixlib_entry_t __wine_unix_call_funcs[] = { call_global, call_encore, call_decore };
