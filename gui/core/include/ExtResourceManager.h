// The one resource manager of the process: every resource of the library
// and of the dialogs built on it (strings, menus, accelerator tables,
// bitmaps, dialog templates, dialog-init data) is looked up through it.
//
// Classes in this file: CExtResourceManager (with RscInstEntry and
// ResourceBuffer), ResourceManagerHolder, ResourceHandleScope. Functions:
// ResourceManagerFromHolder, InstallResourceManager, ExtLoadLibraryString.
//
// With the custom-language switch off (the default, and what this program
// uses) every look-up goes to the module's resource handle as the framework
// would. With it on, a look-up asks for a language, first in the list of
// resource instances, then in the module, and falls back to the default
// language (1033).
#ifndef ORVO_GUI_EXTRESOURCEMANAGER_H
#define ORVO_GUI_EXTRESOURCEMANAGER_H

#ifndef _WIN32
#error "ExtResourceManager.h is for the Windows builds"
#endif

#include <vector>

#include "afxwin.h"

class CExtBitmap;

class CExtResourceManager {
 public:
  // One resource module searched before the program's own.
  class RscInstEntry {
   public:
    explicit RscInstEntry(HINSTANCE hInstance = NULL) : m_hInstance(hInstance) {}
    virtual ~RscInstEntry();
    HINSTANCE GetInstance() const { return m_hInstance; }

   private:
    HINSTANCE m_hInstance;
  };

  // An owned copy of one resource.
  class ResourceBuffer {
   public:
    ResourceBuffer() = default;
    ~ResourceBuffer() { Free(); }
    ResourceBuffer(const ResourceBuffer&) = delete;
    ResourceBuffer& operator=(const ResourceBuffer&) = delete;

    void Free();
    bool Alloc(DWORD nSize, bool bZero);
    // A resource of size 0 leaves the buffer empty and succeeds.
    bool Load(HINSTANCE hInst, HRSRC hResource);
    bool FindAndLoad(HINSTANCE hInst, LPCSTR sType, LPCSTR sName, WORD nLang);
    const BYTE* GetData() const { return m_pData; }
    DWORD GetSize() const { return m_nSize; }
    bool IsEmpty() const { return m_pData == NULL; }

   private:
    BYTE* m_pData = NULL;
    DWORD m_nSize = 0;
  };

  enum : WORD { kDefaultLanguage = 1033 };
  enum : WORD { kCustomLanguage = 0x0001 };  // flag word bit

  CExtResourceManager(bool bCustomLanguage = false, WORD nLanguage = kDefaultLanguage,
                      int nLayoutSetting = -1);
  virtual ~CExtResourceManager();
  CExtResourceManager(const CExtResourceManager&) = delete;
  CExtResourceManager& operator=(const CExtResourceManager&) = delete;

  // A replacement for a dialog template, or null (the base has none).
  virtual LPCDLGTEMPLATE OnAdjustDialogTemplate(LPCDLGTEMPLATE pTemplate, CWnd* pDialog,
                                                bool bWizard, bool bPropertyPage);

  virtual bool IsCustomLanguage() const;
  virtual bool SetCustomLanguage(bool bOn);
  // 1 right to left, 0 left to right, or the stored setting when not -1.
  virtual int GetLayoutDirection() const;
  virtual int GetLayoutSetting() const;
  virtual int SetLayoutSetting(int nSetting);
  virtual WORD GetLanguage() const;
  virtual WORD SetLanguage(WORD nLanguage);
  virtual WORD GetDefaultLanguage() const;

  // The system's locale formatting, tried with a chain of locales until one
  // answers (see the .cpp).
  virtual int GetLocaleInfo(LCTYPE nType, LPSTR pBuffer, int nSize);
  virtual int GetTimeFormat(DWORD dwFlags, const SYSTEMTIME* pTime, LPCSTR pFormat, LPSTR pBuffer,
                            int nSize);
  virtual int GetDateFormat(DWORD dwFlags, const SYSTEMTIME* pDate, LPCSTR pFormat, LPSTR pBuffer,
                            int nSize);
  virtual int GetNumberFormat(DWORD dwFlags, LPCSTR pValue, const NUMBERFMTA* pFormat,
                              LPSTR pBuffer, int nSize);
  virtual int GetCurrencyFormat(DWORD dwFlags, LPCSTR pValue, const CURRENCYFMTA* pFormat,
                                LPSTR pBuffer, int nSize);

  virtual bool LoadResourceFromList(ResourceBuffer& buffer, LPCSTR sType, LPCSTR sName, WORD nLang,
                                    WORD* pLangOut = NULL, HINSTANCE* pInstOut = NULL);
  virtual HINSTANCE FindResourceInList(LPCSTR sType, LPCSTR sName, WORD nLang,
                                       WORD* pLangOut = NULL, HRSRC* pResOut = NULL);

  virtual LPCSTR GetFontFaceName() const;
  virtual bool SetFontFaceName(LPCSTR sFaceName);
  // The installed look's base font with the stored face (null without a
  // face); made once and kept until the face changes.
  virtual HFONT GetDialogFont();
  virtual void ApplyDialogFont(HWND hWnd, int nDepth, bool bRedraw);

  virtual HINSTANCE FindResourceInLanguage(LPCSTR sType, LPCSTR sName, WORD nLang,
                                           WORD* pLangOut = NULL, HRSRC* pResOut = NULL);
  virtual HINSTANCE FindResourceWithFallback(LPCSTR sType, LPCSTR sName, WORD nLang,
                                             WORD nFallback, WORD* pLangOut = NULL,
                                             HRSRC* pResOut = NULL);
  virtual HINSTANCE FindResource(LPCSTR sType, LPCSTR sName, WORD* pLangOut = NULL,
                                 HRSRC* pResOut = NULL);
  virtual bool LoadResourceInLanguage(ResourceBuffer& buffer, LPCSTR sType, LPCSTR sName,
                                      WORD nLang, WORD* pLangOut = NULL,
                                      HINSTANCE* pInstOut = NULL);
  virtual bool LoadResourceWithFallback(ResourceBuffer& buffer, LPCSTR sType, LPCSTR sName,
                                        WORD nLang, WORD nFallback, WORD* pLangOut = NULL,
                                        HINSTANCE* pInstOut = NULL);
  virtual bool LoadResource(ResourceBuffer& buffer, LPCSTR sType, LPCSTR sName,
                            WORD* pLangOut = NULL, HINSTANCE* pInstOut = NULL);

  virtual bool LoadStringInLanguage(CString& sText, UINT nID, WORD nLang, WORD nFallback,
                                    WORD* pLangOut = NULL, HINSTANCE* pInstOut = NULL);
  virtual bool LoadString(CString& sText, UINT nID, WORD* pLangOut = NULL,
                          HINSTANCE* pInstOut = NULL);
  virtual bool LoadMenuInLanguage(CMenu& menu, LPCSTR sName, WORD nLang, WORD nFallback,
                                  WORD* pLangOut = NULL, HINSTANCE* pInstOut = NULL);
  virtual bool LoadMenu(CMenu& menu, LPCSTR sName, WORD* pLangOut = NULL,
                        HINSTANCE* pInstOut = NULL);
  virtual HACCEL LoadAcceleratorsInLanguage(LPCSTR sName, WORD nLang, WORD nFallback,
                                            WORD* pLangOut = NULL, HINSTANCE* pInstOut = NULL);
  virtual HACCEL LoadAccelerators(LPCSTR sName, WORD* pLangOut = NULL,
                                  HINSTANCE* pInstOut = NULL);
  virtual bool LoadBitmapInLanguage(CExtBitmap& bitmap, LPCSTR sName, WORD nLang, WORD nFallback,
                                    WORD* pLangOut = NULL, HINSTANCE* pInstOut = NULL);
  virtual bool LoadBitmap(CExtBitmap& bitmap, LPCSTR sName, WORD* pLangOut = NULL,
                          HINSTANCE* pInstOut = NULL);

  // Resource instances searched first with the switch on; the manager owns
  // the entries.
  void AppendInstance(RscInstEntry* pEntry);

  // How the dialog font finds the installed look's base font: the paint
  // managers sit above the resource manager, so their holder hands this
  // function in when it is built. Without one (or when it gives no font)
  // the system's GUI font is the base.
  using BaseFontSourceFn = HFONT (*)();
  static void SetBaseFontSource(BaseFontSourceFn pfnSource);

 private:
  // The module's resource handle, with the default language reported.
  HINSTANCE ModuleForLookup(WORD* pLangOut, HINSTANCE* pInstOut) const;
  // The locale chain of the formatting calls.
  std::vector<LCID> LocaleChain() const;

  WORD m_nFlags;
  WORD m_nLanguage;
  int m_nLayoutSetting;
  std::vector<RscInstEntry*> m_instances;
  CString m_sFontFaceName;
  CFont m_fontDialog;
};

// The holder of the process's resource manager.
class ResourceManagerHolder {
 public:
  ~ResourceManagerHolder();
  static ResourceManagerHolder& Instance();
  // The installed manager; a default one (switch off, 1033, setting -1) is
  // made on first use.
  CExtResourceManager* Get();
  // Deletes the installed manager and installs the given one (a new default
  // one for null). Installing the one already installed changes nothing.
  void Install(CExtResourceManager* pManager);

 private:
  // Hands the images the manager's look-up of a resource's module.
  ResourceManagerHolder();
  CExtResourceManager* m_pManager = NULL;
};

CExtResourceManager* ResourceManagerFromHolder();
void InstallResourceManager(CExtResourceManager* pManager);

// The library's own strings are the executable's, whatever resource module
// the application chose for its own: for its life the scope makes the
// module's resource handle the executable's, and puts back the one it
// found. Scopes nest; one thread (the user interface's) loads them.
class ResourceHandleScope {
 public:
  ResourceHandleScope();
  ~ResourceHandleScope();
  ResourceHandleScope(const ResourceHandleScope&) = delete;
  ResourceHandleScope& operator=(const ResourceHandleScope&) = delete;

 private:
  HINSTANCE m_hPrevious;
};

// Loads one of the library's own strings through the installed resource
// manager, under a ResourceHandleScope; false without a manager or string.
bool ExtLoadLibraryString(CString& strOut, UINT nId);

#endif  // ORVO_GUI_EXTRESOURCEMANAGER_H
