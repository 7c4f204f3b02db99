// The object a page's script reaches: Download(peer, path) starts the main
// program through the launcher while the plug-in instance lives; once the
// instance is gone, calls still succeed and start nothing. Its class info
// tells the browser it is a plug-in's DOM object. Browser-thread only, so
// the reference count is a plain counter.
#pragma once

#include "ScriptableApi.h"

namespace orvo::addons {

class nsPluginInstance;

class nsScriptablePeer final : public nsIOrvo5Scriptable, public nsIClassInfo {
 public:
  explicit nsScriptablePeer(nsPluginInstance* owner) : owner_(owner) {}

  // The instance goes: later script calls do nothing.
  void Detach() { owner_ = nullptr; }

  // nsISupports (one implementation for both interfaces)
  nsresult ORVO_NS_CALL QueryInterface(const nsIID& iid, void** result) override;
  std::uint32_t ORVO_NS_CALL AddRef() override;
  std::uint32_t ORVO_NS_CALL Release() override;

  // nsIOrvo5Scriptable
  nsresult ORVO_NS_CALL Download(const char* peer, const char* path) override;

  // nsIClassInfo
  nsresult ORVO_NS_CALL GetInterfaces(std::uint32_t* count, nsIID*** array) override;
  nsresult ORVO_NS_CALL GetHelperForLanguage(std::uint32_t language,
                                             nsISupports** helper) override;
  nsresult ORVO_NS_CALL GetContractID(char** contract) override;
  nsresult ORVO_NS_CALL GetClassDescription(char** description) override;
  nsresult ORVO_NS_CALL GetClassID(nsCID** cid) override;
  nsresult ORVO_NS_CALL GetImplementationLanguage(std::uint32_t* language) override;
  nsresult ORVO_NS_CALL GetFlags(std::uint32_t* flags) override;
  nsresult ORVO_NS_CALL GetClassIDNoAlloc(nsCID* cid) override;

 private:
  ~nsScriptablePeer() = default;

  std::uint32_t references_ = 0;
  nsPluginInstance* owner_;
};

}  // namespace orvo::addons
