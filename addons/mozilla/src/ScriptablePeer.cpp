#include "ScriptablePeer.h"

#include "ProgramLauncher.h"

namespace orvo::addons {

nsresult nsScriptablePeer::QueryInterface(const nsIID& iid, void** result) {
  if (!result) return NS_ERROR_NULL_POINTER;
  *result = nullptr;
  if (SameID(iid, kOrvo5ScriptableIID) || SameID(iid, kSupportsIID))
    *result = static_cast<nsIOrvo5Scriptable*>(this);
  else if (SameID(iid, kClassInfoIID))
    *result = static_cast<nsIClassInfo*>(this);
  else
    return NS_NOINTERFACE;
  AddRef();
  return NS_OK;
}

std::uint32_t nsScriptablePeer::AddRef() { return ++references_; }

std::uint32_t nsScriptablePeer::Release() {
  std::uint32_t left = --references_;
  if (left == 0) delete this;
  return left;
}

nsresult nsScriptablePeer::Download(const char* peer, const char* path) {
  // The browser's scripting bridge hands a string argument over one byte a
  // character (Latin-1): the bytes go on as they are, and the program reads
  // them in the system code page. The page sees success either way.
  if (owner_) ProgramLauncher().Launch(peer, path);
  return NS_OK;
}

nsresult nsScriptablePeer::GetInterfaces(std::uint32_t*, nsIID***) {
  return NS_ERROR_NOT_IMPLEMENTED;
}
nsresult nsScriptablePeer::GetHelperForLanguage(std::uint32_t, nsISupports**) {
  return NS_ERROR_NOT_IMPLEMENTED;
}
nsresult nsScriptablePeer::GetContractID(char**) { return NS_ERROR_NOT_IMPLEMENTED; }
nsresult nsScriptablePeer::GetClassDescription(char**) { return NS_ERROR_NOT_IMPLEMENTED; }
nsresult nsScriptablePeer::GetClassID(nsCID**) { return NS_ERROR_NOT_IMPLEMENTED; }
nsresult nsScriptablePeer::GetClassIDNoAlloc(nsCID*) { return NS_ERROR_NOT_IMPLEMENTED; }

nsresult nsScriptablePeer::GetImplementationLanguage(std::uint32_t* language) {
  if (!language) return NS_ERROR_NULL_POINTER;
  *language = kClassInfoLanguageCpp;
  return NS_OK;
}

nsresult nsScriptablePeer::GetFlags(std::uint32_t* flags) {
  if (!flags) return NS_ERROR_NULL_POINTER;
  *flags = kClassInfoPluginObject | kClassInfoDomObject;
  return NS_OK;
}

}  // namespace orvo::addons
