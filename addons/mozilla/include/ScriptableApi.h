// The scripting side of the plug-in: the XPCOM-style interfaces a Mozilla
// browser reaches through the object that NPP_GetValue hands out (its
// "scriptable peer"). Declared here for this plug-in only, with the
// browsers' layouts: an interface is a table of virtual functions called
// with the system's standard convention on 32-bit Windows.
//
// Contents: nsID and result codes, nsISupports, nsIClassInfo, and
// nsIOrvo5Scriptable (the interface with the one scripted method).
#pragma once

#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define ORVO_NS_CALL __stdcall
#else
#define ORVO_NS_CALL
#endif

using nsresult = std::uint32_t;

inline constexpr nsresult NS_OK = 0;
inline constexpr nsresult NS_ERROR_NOT_IMPLEMENTED = 0x80004001;
inline constexpr nsresult NS_NOINTERFACE = 0x80004002;
inline constexpr nsresult NS_ERROR_NULL_POINTER = 0x80004003;

struct nsID {
  std::uint32_t m0;
  std::uint16_t m1, m2;
  std::uint8_t m3[8];
};
using nsIID = nsID;
using nsCID = nsID;

inline bool SameID(const nsID& a, const nsID& b) {
  if (a.m0 != b.m0 || a.m1 != b.m1 || a.m2 != b.m2) return false;
  for (int i = 0; i < 8; ++i)
    if (a.m3[i] != b.m3[i]) return false;
  return true;
}

// {00000000-0000-0000-C000-000000000046}
inline constexpr nsIID kSupportsIID = {0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// {986C11D0-F340-11D4-9075-0010A4E73D9A}
inline constexpr nsIID kClassInfoIID = {0x986C11D0, 0xF340, 0x11D4,
                                        {0x90, 0x75, 0x00, 0x10, 0xA4, 0xE7, 0x3D, 0x9A}};
// {7DC168C7-63D5-BB99-EC7E-162FD65936AC}: the plug-in's scriptable interface.
inline constexpr nsIID kOrvo5ScriptableIID = {0x7DC168C7, 0x63D5, 0xBB99,
                                              {0xEC, 0x7E, 0x16, 0x2F, 0xD6, 0x59, 0x36, 0xAC}};

// What nsIClassInfo reports.
inline constexpr std::uint32_t kClassInfoLanguageCpp = 1;
inline constexpr std::uint32_t kClassInfoPluginObject = 8;
inline constexpr std::uint32_t kClassInfoDomObject = 16;

class nsISupports {
 public:
  virtual nsresult ORVO_NS_CALL QueryInterface(const nsIID& iid, void** result) = 0;
  virtual std::uint32_t ORVO_NS_CALL AddRef() = 0;
  virtual std::uint32_t ORVO_NS_CALL Release() = 0;

 protected:
  ~nsISupports() = default;
};

class nsIClassInfo : public nsISupports {
 public:
  virtual nsresult ORVO_NS_CALL GetInterfaces(std::uint32_t* count, nsIID*** array) = 0;
  virtual nsresult ORVO_NS_CALL GetHelperForLanguage(std::uint32_t language,
                                                     nsISupports** helper) = 0;
  virtual nsresult ORVO_NS_CALL GetContractID(char** contract) = 0;
  virtual nsresult ORVO_NS_CALL GetClassDescription(char** description) = 0;
  virtual nsresult ORVO_NS_CALL GetClassID(nsCID** cid) = 0;
  virtual nsresult ORVO_NS_CALL GetImplementationLanguage(std::uint32_t* language) = 0;
  virtual nsresult ORVO_NS_CALL GetFlags(std::uint32_t* flags) = 0;
  virtual nsresult ORVO_NS_CALL GetClassIDNoAlloc(nsCID* cid) = 0;

 protected:
  ~nsIClassInfo() = default;
};

// The page's script calls Download(peer, path); the browser hands each string
// over one byte a character (Latin-1), which the plug-in passes on as it is.
class nsIOrvo5Scriptable : public nsISupports {
 public:
  virtual nsresult ORVO_NS_CALL Download(const char* peer, const char* path) = 0;

 protected:
  ~nsIOrvo5Scriptable() = default;
};
