/* Included before widl's proxy code: the IUnknown proxy entries of rpcrt4,
   which MinGW's headers declare for C++ only. */
#pragma once
#include <rpcproxy.h>
#include <unknwn.h>

HRESULT STDMETHODCALLTYPE IUnknown_QueryInterface_Proxy(IUnknown* This, REFIID riid, void** ppv);
ULONG STDMETHODCALLTYPE IUnknown_AddRef_Proxy(IUnknown* This);
ULONG STDMETHODCALLTYPE IUnknown_Release_Proxy(IUnknown* This);
