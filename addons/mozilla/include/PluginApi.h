// The browser plug-in interface as nporvo5 uses it: the records and entry
// tables that Mozilla-family browsers exchange with a plug-in DLL through
// NP_GetEntryPoints and NP_Initialize. Declared here for this plug-in only;
// the layouts are the browsers' (field order and types), with no Windows
// header needed, so the table rules also build natively.
//
// Contents: result codes and variables, NPP_t, NPWindow, NPStream,
// NPSavedData, the plug-in's table NPPluginFuncs, the browser's table
// NPNetscapeFuncs and the sizes the tables are checked against.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define ORVO_NP_CALL __stdcall
#else
#define ORVO_NP_CALL
#endif

using NPError = std::int16_t;
using NPReason = std::int16_t;
using NPBool = unsigned char;
using NPMIMEType = char*;

// Results.
inline constexpr NPError NPERR_NO_ERROR = 0;
inline constexpr NPError NPERR_GENERIC_ERROR = 1;
inline constexpr NPError NPERR_INVALID_INSTANCE_ERROR = 2;
inline constexpr NPError NPERR_INVALID_FUNCTABLE_ERROR = 3;
inline constexpr NPError NPERR_MODULE_LOAD_FAILED_ERROR = 4;
inline constexpr NPError NPERR_OUT_OF_MEMORY_ERROR = 5;
inline constexpr NPError NPERR_INCOMPATIBLE_VERSION_ERROR = 8;

// Interface version: the major number in the high byte, the minor in the
// low byte. The plug-in speaks major 0, minor 13.
inline constexpr std::uint16_t kPluginApiMajor = 0;
inline constexpr std::uint16_t kPluginApiMinor = 13;

// Values the browser asks the plug-in for (NPP_GetValue).
enum NPPVariable : int {
  NPPVpluginNameString = 1,
  NPPVpluginDescriptionString = 2,
  NPPVpluginWindowBool = 3,
  NPPVpluginScriptableInstance = 10,
  NPPVpluginScriptableIID = 11,
};
// Values the browser offers the plug-in (NPP_SetValue); none is used.
using NPNVariable = int;

struct NPP_t {
  void* pdata;  // the plug-in's instance
  void* ndata;  // the browser's
};
using NPP = NPP_t*;

struct NPRect {
  std::uint16_t top, left, bottom, right;
};

enum NPWindowType : int { NPWindowTypeWindow = 1, NPWindowTypeDrawable = 2 };

struct NPWindow {
  void* window;  // HWND of the plug-in's child window
  std::int32_t x, y;
  std::uint32_t width, height;
  NPRect clipRect;
  NPWindowType type;
};

struct NPStream {
  void* pdata;
  void* ndata;
  const char* url;
  std::uint32_t end;
  std::uint32_t lastmodified;
  void* notifyData;
  const char* headers;
};

struct NPSavedData {
  std::int32_t len;
  void* buf;
};

struct NPPrint;  // never looked into

// The plug-in's entries, called by the browser.
using NPP_NewProc = NPError (*)(NPMIMEType type, NPP instance, std::uint16_t mode,
                                std::int16_t argc, char* argn[], char* argv[], NPSavedData* saved);
using NPP_DestroyProc = NPError (*)(NPP instance, NPSavedData** save);
using NPP_SetWindowProc = NPError (*)(NPP instance, NPWindow* window);
using NPP_NewStreamProc = NPError (*)(NPP instance, NPMIMEType type, NPStream* stream,
                                      NPBool seekable, std::uint16_t* stype);
using NPP_DestroyStreamProc = NPError (*)(NPP instance, NPStream* stream, NPReason reason);
using NPP_StreamAsFileProc = void (*)(NPP instance, NPStream* stream, const char* fname);
using NPP_WriteReadyProc = std::int32_t (*)(NPP instance, NPStream* stream);
using NPP_WriteProc = std::int32_t (*)(NPP instance, NPStream* stream, std::int32_t offset,
                                       std::int32_t len, void* buffer);
using NPP_PrintProc = void (*)(NPP instance, NPPrint* print);
using NPP_HandleEventProc = std::int16_t (*)(NPP instance, void* event);
using NPP_URLNotifyProc = void (*)(NPP instance, const char* url, NPReason reason,
                                   void* notifyData);
using NPP_GetValueProc = NPError (*)(NPP instance, NPPVariable variable, void* value);
using NPP_SetValueProc = NPError (*)(NPP instance, NPNVariable variable, void* value);

struct NPPluginFuncs {
  std::uint16_t size;
  std::uint16_t version;
  NPP_NewProc newp;
  NPP_DestroyProc destroy;
  NPP_SetWindowProc setwindow;
  NPP_NewStreamProc newstream;
  NPP_DestroyStreamProc destroystream;
  NPP_StreamAsFileProc asfile;
  NPP_WriteReadyProc writeready;
  NPP_WriteProc write;
  NPP_PrintProc print;
  NPP_HandleEventProc event;
  NPP_URLNotifyProc urlnotify;
  void* javaClass;
  NPP_GetValueProc getvalue;
  NPP_SetValueProc setvalue;
  // Later browsers have more entries here; this plug-in fills none of them.
};

// The browser's entries. Only memory allocation is called; the others are
// kept as the browser gave them, typed loosely.
using NPN_MemAllocProc = void* (*)(std::uint32_t size);
using NPN_MemFreeProc = void (*)(void* ptr);
using NPN_UnusedProc = void (*)();

struct NPNetscapeFuncs {
  std::uint16_t size;
  std::uint16_t version;
  NPN_UnusedProc geturl;
  NPN_UnusedProc posturl;
  NPN_UnusedProc requestread;
  NPN_UnusedProc newstream;
  NPN_UnusedProc write;
  NPN_UnusedProc destroystream;
  NPN_UnusedProc status;
  NPN_UnusedProc uagent;
  NPN_MemAllocProc memalloc;
  NPN_MemFreeProc memfree;
  NPN_UnusedProc memflush;
  NPN_UnusedProc reloadplugins;
  NPN_UnusedProc getJavaEnv;   // the browser's applet interface:
  NPN_UnusedProc getJavaPeer;  // never called
  NPN_UnusedProc geturlnotify;
  NPN_UnusedProc posturlnotify;
  NPN_UnusedProc getvalue;
  NPN_UnusedProc setvalue;
  NPN_UnusedProc invalidaterect;
  NPN_UnusedProc invalidateregion;
  NPN_UnusedProc forceredraw;
  // Later browsers have more entries here; they are not copied.
};

// The smallest tables accepted: up to the last entry this plug-in knows
// (88 bytes for the browser's and 64 for the plug-in's in a 32-bit build).
inline constexpr std::size_t kBrowserTableBytes =
    offsetof(NPNetscapeFuncs, forceredraw) + sizeof(NPN_UnusedProc);
inline constexpr std::size_t kPluginTableBytes =
    offsetof(NPPluginFuncs, setvalue) + sizeof(NPP_SetValueProc);
