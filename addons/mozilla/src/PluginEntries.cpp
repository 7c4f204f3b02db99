// The DLL's exports and the entries the browser calls through the table
// NP_GetEntryPoints fills. Each entry checks the instance record first; no
// C++ exception leaves here (allocation does not throw).
#include <windows.h>

#include <new>

#include "PluginApi.h"
#include "PluginInstance.h"
#include "PluginTables.h"

namespace orvo::addons {
namespace {

// The browser's table, copied by NP_Initialize.
NPNetscapeFuncs g_browser = {};

// The caller must have checked npp for null. The result is null when no instance is attached, as
// after DestroyInstance or a failed first SetWindow, so callers test it too.
nsPluginInstance* InstanceOf(NPP npp) { return static_cast<nsPluginInstance*>(npp->pdata); }

// The browser's record owns the instance through pdata from here on; DestroyInstance, or SetWindow
// when init fails, deletes it. The MIME type, mode, arguments and saved data are ignored.
NPError NewInstance(NPMIMEType, NPP npp, std::uint16_t, std::int16_t, char*[], char*[],
                    NPSavedData*) {
  if (!npp) return NPERR_INVALID_INSTANCE_ERROR;
  auto* instance = new (std::nothrow) nsPluginInstance(npp);
  if (!instance) return NPERR_OUT_OF_MEMORY_ERROR;
  npp->pdata = instance;
  return NPERR_NO_ERROR;
}

NPError DestroyInstance(NPP npp, NPSavedData**) {
  if (!npp) return NPERR_INVALID_INSTANCE_ERROR;
  if (nsPluginInstance* instance = InstanceOf(npp)) {
    // shut() has to run while the object still exists. Clearing pdata afterwards makes a late call
    // find no instance instead of a deleted one, and a second destroy succeeds without doing
    // anything.
    instance->shut();
    delete instance;
    npp->pdata = nullptr;
  }
  return NPERR_NO_ERROR;
}

// Initialisation waits for the first call that brings a real window handle. A call with a null
// handle before that skips init and still reaches the instance, and later calls go straight to it
// once it is initialised.
NPError SetWindow(NPP npp, NPWindow* window) {
  if (!npp) return NPERR_INVALID_INSTANCE_ERROR;
  nsPluginInstance* instance = InstanceOf(npp);
  if (!window || !instance) return NPERR_GENERIC_ERROR;
  if (!instance->isInitialized() && window->window && !instance->init(window)) {
    // The instance is gone after a failed init, so pdata is cleared: the browser's later destroy
    // call then finds nothing to delete and still answers success.
    delete instance;
    npp->pdata = nullptr;
    return NPERR_MODULE_LOAD_FAILED_ERROR;
  }
  return instance->SetWindow(window);
}

NPError NewStream(NPP npp, NPMIMEType type, NPStream* stream, NPBool seekable,
                  std::uint16_t* stype) {
  if (!npp) return NPERR_INVALID_INSTANCE_ERROR;
  nsPluginInstance* instance = InstanceOf(npp);
  if (!instance) return NPERR_GENERIC_ERROR;
  return instance->NewStream(type, stream, seekable, stype);
}

NPError DestroyStream(NPP npp, NPStream* stream, NPReason reason) {
  if (!npp) return NPERR_INVALID_INSTANCE_ERROR;
  nsPluginInstance* instance = InstanceOf(npp);
  if (!instance) return NPERR_GENERIC_ERROR;
  return instance->DestroyStream(stream, reason);
}

void StreamAsFile(NPP npp, NPStream* stream, const char* fname) {
  if (npp && InstanceOf(npp)) InstanceOf(npp)->StreamAsFile(stream, fname);
}

std::int32_t WriteReady(NPP npp, NPStream* stream) {
  if (npp && InstanceOf(npp)) return InstanceOf(npp)->WriteReady(stream);
  // Without an instance, a large count tells the browser that it may go on delivering; zero would
  // hold the stream back.
  return 0x0FFFFFFF;
}

std::int32_t Write(NPP npp, NPStream* stream, std::int32_t offset, std::int32_t len, void* buffer) {
  if (npp && InstanceOf(npp)) return InstanceOf(npp)->Write(stream, offset, len, buffer);
  // Claims all the bytes as consumed although nothing is stored, so that a stream without an
  // instance drains; a smaller count would make the browser offer the rest again, and a negative
  // one would signal an error.
  return len;
}

void Print(NPP npp, NPPrint* print) {
  if (npp && InstanceOf(npp)) InstanceOf(npp)->Print(print);
}

std::int16_t HandleEvent(NPP npp, void* event) {
  if (npp && InstanceOf(npp)) return static_cast<std::int16_t>(InstanceOf(npp)->HandleEvent(event));
  // Zero tells the browser that the event was not handled.
  return 0;
}

void URLNotify(NPP npp, const char* url, NPReason reason, void* data) {
  if (npp && InstanceOf(npp)) InstanceOf(npp)->URLNotify(url, reason, data);
}

NPError GetValue(NPP npp, NPPVariable variable, void* value) {
  if (!npp) return NPERR_INVALID_INSTANCE_ERROR;
  nsPluginInstance* instance = InstanceOf(npp);
  if (!instance) return NPERR_GENERIC_ERROR;
  return instance->GetValue(variable, value);
}

NPError SetValue(NPP npp, NPNVariable variable, void* value) {
  if (!npp) return NPERR_INVALID_INSTANCE_ERROR;
  nsPluginInstance* instance = InstanceOf(npp);
  if (!instance) return NPERR_GENERIC_ERROR;
  return instance->SetValue(variable, value);
}

// The initialisers are positional and must follow the field order of NPPluginFuncs; the nullptr
// fills javaClass. The version is 0 here because FillPluginTable sets it in the browser's table.
const NPPluginFuncs kEntries = {
    sizeof(NPPluginFuncs), 0,
    NewInstance, DestroyInstance, SetWindow, NewStream, DestroyStream, StreamAsFile,
    WriteReady, Write, Print, HandleEvent, URLNotify, nullptr, GetValue, SetValue,
};

}  // namespace
}  // namespace orvo::addons

using namespace orvo::addons;

extern "C" {

__declspec(dllexport) NPError ORVO_NP_CALL NP_GetEntryPoints(NPPluginFuncs* table) {
  return FillPluginTable(table, kEntries);
}

__declspec(dllexport) NPError ORVO_NP_CALL NP_Initialize(NPNetscapeFuncs* browser) {
  NPError result = TakeBrowserTable(browser, g_browser);
  // The allocator is handed on only from an accepted table, and from the plug-in's own copy, so it
  // does not depend on the browser keeping its table alive.
  if (result == NPERR_NO_ERROR) nsPluginInstance::SetBrowserAllocator(g_browser.memalloc);
  return result;
}

// Nothing is torn down here: g_browser keeps its contents until another NP_Initialize replaces
// them, and instances end through DestroyInstance.
__declspec(dllexport) NPError ORVO_NP_CALL NP_Shutdown() { return NPERR_NO_ERROR; }

}  // extern "C"
