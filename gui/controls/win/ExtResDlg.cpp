/*
 * Creates and runs MFC dialogs whose templates are looked up through the resource manager and may
 * be altered in memory before the window exists. Creation by name and the modal run both end in
 * the five-argument CreateIndirect, which copies the template into m_adjusted, passes it through
 * AdjustTemplate and hands the result to the framework. The template name is kept in
 * m_lpszKeptTemplateName before that, because OnInitDialog uses it during creation to find the
 * dialog's initialisation data. The constructors install the object as a paint-manager bridge and
 * the destructor removes it.
 */
#include "ExtResDlg.h"

#include "ExtPaintManager.h"
#include "ExtPmHolder.h"
#include "ExtResourceData.h"
#include "ExtResourceManager.h"
#include "dlgtemplate.h"

IMPLEMENT_DYNAMIC(CExtResDlg, CDialog)

namespace {

// Resource type LoadDlgInit asks for, under the same name as the dialog template.
const LPCSTR kTypeDlgInit = MAKEINTRESOURCEA(240);
// A template in memory gives no length: it is read at most this far.
constexpr size_t kTemplateReadLimit = 0x100000;

// Re-enables the owner a modal run disabled, on every way out.
class OwnerEnabler {
 public:
  // m_hOwner is set only when this object did the disabling. An owner that was already disabled
  // stays NULL here, so the destructor does not enable a window that someone else had turned off.
  explicit OwnerEnabler(HWND hOwner) : m_hOwner(NULL) {
    if (hOwner != NULL && hOwner != ::GetDesktopWindow() && ::IsWindowEnabled(hOwner)) {
      ::EnableWindow(hOwner, FALSE);
      m_hOwner = hOwner;
    }
  }
  ~OwnerEnabler() {
    // The owner may have been destroyed while the dialog ran, so the handle is tested again.
    if (m_hOwner != NULL && ::IsWindow(m_hOwner))
      ::EnableWindow(m_hOwner, TRUE);
  }
  // A copy would enable the owner as soon as the first of the two objects died, with the dialog
  // still up.
  OwnerEnabler(const OwnerEnabler&) = delete;
  OwnerEnabler& operator=(const OwnerEnabler&) = delete;

 private:
  HWND m_hOwner;
};

}  // namespace

CExtResDlg::CExtResDlg() : m_lpszKeptTemplateName(NULL) { RegisterBridge(); }

CExtResDlg::CExtResDlg(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_lpszKeptTemplateName(NULL) {
  RegisterBridge();
}

CExtResDlg::CExtResDlg(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : CDialog(lpszTemplateName, pParentWnd), m_lpszKeptTemplateName(NULL) {
  RegisterBridge();
}

CExtResDlg::~CExtResDlg() { UnregisterBridge(); }

// ---------------------------------------------------------------------------
// Paint-manager bridge: a dialog hears of the looks through the holder; its
// replacement notice does nothing (no bridge window), derived frames re-frame.

void CExtResDlg::RegisterBridge() { g_PaintManager.InstallBridge(this); }
void CExtResDlg::UnregisterBridge() { g_PaintManager.UninstallBridge(this); }
HWND CExtResDlg::GetBridgeWindow() const { return NULL; }
CExtPaintManager* CExtResDlg::GetBridgePaintManager() const { return CurrentPaintManager(); }

// ---------------------------------------------------------------------------
// Creation.

BOOL CExtResDlg::CreateFromTemplateId(UINT nIDTemplate, CWnd* pParentWnd) {
  return CreateFromResource(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CExtResDlg::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
  return CreateFromResource(lpszTemplateName, pParentWnd);
}

BOOL CExtResDlg::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  return CreateFromTemplateId(nIDTemplate, pParentWnd);
}

// m_lpszTemplateName holds the pointer and not a copy of the text, so a string name must stay
// valid until the dialog is initialised.
BOOL CExtResDlg::CreateFromResource(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  // A numeric name doubles as the help ID unless one was set before. Template 130 with no help ID
  // gives help ID 130, while a string name leaves the ID alone.
  if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
    m_nIDHelp = LOWORD(reinterpret_cast<DWORD_PTR>(lpszTemplateName));
  m_lpszKeptTemplateName = lpszTemplateName;
  HRSRC hResource = NULL;
  // The lookup returns the module that holds the resource. The same handle must go to LoadResource
  // and SizeofResource, and it becomes the instance the dialog is created with.
  HINSTANCE hInst = ResourceManagerFromHolder()->FindResource(RT_DIALOG, lpszTemplateName, NULL,
                                                             &hResource);
  if (hInst == NULL || hResource == NULL)
    return FALSE;
  HGLOBAL hGlobal = ::LoadResource(hInst, hResource);
  const void* pTemplate = hGlobal != NULL ? ::LockResource(hGlobal) : NULL;
  if (pTemplate == NULL)
    return FALSE;
  return CreateIndirect(static_cast<LPCDLGTEMPLATE>(pTemplate), pParentWnd, NULL, hInst,
                        ::SizeofResource(hInst, hResource));
}

// A bare memory handle carries neither module nor template size, so NULL and 0 are passed on, and
// the main overload fills in the resource handle and measures the template.
BOOL CExtResDlg::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd) {
  const void* pTemplate = ::LockResource(hDialogTemplate);
  if (pTemplate == NULL)
    return FALSE;
  return CreateIndirect(static_cast<LPCDLGTEMPLATE>(pTemplate), pParentWnd, NULL, NULL, 0);
}

BOOL CExtResDlg::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd,
                                void* lpDialogInit) {
  return CreateIndirect(lpDialogTemplate, pParentWnd, lpDialogInit, NULL, 0);
}

// The overload the other creation paths end in. A size of 0 means unknown, a NULL hInst means the
// framework's resource handle, and a NULL parent means the application's main window.
BOOL CExtResDlg::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd,
                                void* lpDialogInit, HINSTANCE hInst, DWORD nTemplateSize) {
  if (lpDialogTemplate == NULL)
    return FALSE;
  if (pParentWnd == NULL)
    pParentWnd = AfxGetMainWnd();
  m_lpDialogInit = lpDialogInit;
  if (hInst == NULL)
    hInst = AfxGetResourceHandle();

  // Work on a copy, walked within its size.
  const BYTE* pBytes = reinterpret_cast<const BYTE*>(lpDialogTemplate);
  const size_t nSize = nTemplateSize != 0 ? nTemplateSize
                                          : orvo_afx::DialogTemplateSize(pBytes, kTemplateReadLimit);
  if (nSize == 0)
    return FALSE;
  // The copy lives in a member because AdjustTemplate compares its argument with m_adjusted.data()
  // to learn whether it holds this buffer, whose size is known.
  m_adjusted.assign(pBytes, pBytes + nSize);
  LPCDLGTEMPLATE lpUse = AdjustTemplate(reinterpret_cast<LPCDLGTEMPLATE>(m_adjusted.data()));
  if (lpUse == NULL)
    return FALSE;
  // The right-to-left step needs a buffer of known size, so a template supplied by a hook is left
  // as it is. An empty result from AddLayoutRtl keeps the template unmirrored.
  if (lpUse == reinterpret_cast<LPCDLGTEMPLATE>(m_adjusted.data()) && UseLayoutDirection() &&
      (ResourceManagerFromHolder()->GetLayoutDirection() & 1) != 0) {
    std::vector<BYTE> rtl = ExtResourceData::AddLayoutRtl(m_adjusted.data(), m_adjusted.size());
    if (!rtl.empty()) {
      m_adjusted.swap(rtl);
      // After the swap the old bytes belong to rtl and die with it, so lpUse must point at the new
      // buffer.
      lpUse = reinterpret_cast<LPCDLGTEMPLATE>(m_adjusted.data());
    }
  }
  const BOOL bResult = CreateDlgIndirect(lpUse, pParentWnd, hInst);
  // The template is no longer read once creation returns. Swapping with an empty vector gives the
  // memory back, where clear() would keep the capacity.
  std::vector<BYTE>().swap(m_adjusted);
  return bResult;
}

// The resource manager is asked first, then the paint manager, and the first non-null template
// wins. The sheet font is applied only when neither answers. The returned pointer may differ from
// the argument, and m_adjusted may have been replaced, so callers must go on with the result.
LPCDLGTEMPLATE CExtResDlg::AdjustTemplate(LPCDLGTEMPLATE lpTemplate) {
  if (LPCDLGTEMPLATE lpHooked =
          ResourceManagerFromHolder()->OnAdjustDialogTemplate(lpTemplate, this, false, false))
    return lpHooked;
  if (LPCDLGTEMPLATE lpHooked = CurrentPaintManager()->AdjustDialogTemplate(lpTemplate, this, false, false))
    return lpHooked;
  // A template outside m_adjusted has no known size here, so its font cannot be rewritten.
  if (lpTemplate != reinterpret_cast<LPCDLGTEMPLATE>(m_adjusted.data()))
    return lpTemplate;
  std::vector<BYTE> fixed = FixTemplateFont(m_adjusted.data(), m_adjusted.size());
  if (fixed.empty())
    return lpTemplate;
  m_adjusted.swap(fixed);
  return reinterpret_cast<LPCDLGTEMPLATE>(m_adjusted.data());
}

bool CExtResDlg::UseLayoutDirection() const { return false; }

// Returns an empty vector only for a NULL or unreadable template. When there is no font, no sheet
// font or no face to substitute, the result is a plain copy cut to the size the reader found.
std::vector<BYTE> CExtResDlg::FixTemplateFont(const BYTE* pTemplate, size_t nSize) {
  orvo_afx::DialogTemplateInfo info;
  if (pTemplate == NULL || !orvo_afx::ReadDialogTemplate(pTemplate, nSize, info))
    return std::vector<BYTE>();
  std::vector<BYTE> copy(pTemplate, pTemplate + info.size);
  std::u16string sheetFace;
  WORD nSheetPoints = 0;
  if (!info.has_font || !GetPropSheetFont(&sheetFace, &nSheetPoints, false))
    return copy;
  std::u16string face;
  if (!ExtResourceData::SheetFaceFor(info.face, info.point_size, sheetFace, nSheetPoints, &face))
    return copy;
  // Only the face changes: the template's own point size is written back.
  std::vector<BYTE> fixed = orvo_afx::SetDialogTemplateFont(copy.data(), copy.size(), info.point_size, face);
  return fixed.empty() ? copy : fixed;
}

// Reads the font of a dialog template inside COMCTL32 and caches it separately for wizards and
// plain sheets. A failed read leaves points at 0, so the next call tries again, while a success is
// kept for the life of the process. The outputs are written even when the answer is false.
bool CExtResDlg::GetPropSheetFont(std::u16string* pFace, WORD* pPoints, bool bWizard) {
  struct Cached {
    std::u16string face;
    WORD points = 0;  // 0: nothing cached yet
  };
  static Cached cached[2];
  Cached& c = cached[bWizard ? 1 : 0];
  if (c.points == 0) {
    // GetModuleHandle takes no reference and loads nothing: if the library is not in the process
    // yet, there is simply no font this time.
    HMODULE hComCtl = ::GetModuleHandleA("COMCTL32.DLL");
    if (hComCtl != NULL) {
      CExtResourceManager::ResourceBuffer buffer;
      const WORD nLang = ResourceManagerFromHolder()->GetDefaultLanguage();
      orvo_afx::DialogTemplateInfo info;
      if (buffer.FindAndLoad(hComCtl, RT_DIALOG, MAKEINTRESOURCEA(bWizard ? 1020 : 1006), nLang) &&
          orvo_afx::ReadDialogTemplate(buffer.GetData(), buffer.GetSize(), info) && info.has_font) {
        c.face = info.face;
        c.points = info.point_size;
      }
    }
  }
  *pFace = c.face;
  *pPoints = c.points;
  return c.points != 0 && c.points < 0xFFFF;
}

// ---------------------------------------------------------------------------
// Modal run.

INT_PTR CExtResDlg::DoModal() {
  // Taken afresh for each run, since RunModalDialog and OnInitDialog both work from the kept name.
  // It is NULL for a dialog set up from a template in memory.
  m_lpszKeptTemplateName = m_lpszTemplateName;
  return RunModalDialog();
}

// The template comes from the kept name if there is one, else from m_hDialogTemplate, else from
// m_lpDialogTemplate. A name that is not found gives -1 and does not fall back to the other two.
INT_PTR CExtResDlg::RunModalDialog() {
  LPCDLGTEMPLATE lpTemplate = m_lpDialogTemplate;
  HINSTANCE hInst = AfxGetResourceHandle();
  DWORD nSize = 0;
  if (m_lpszKeptTemplateName != NULL) {
    HRSRC hResource = NULL;
    hInst = ResourceManagerFromHolder()->FindResource(RT_DIALOG, m_lpszKeptTemplateName, NULL,
                                                     &hResource);
    HGLOBAL hGlobal = hInst != NULL && hResource != NULL ? ::LoadResource(hInst, hResource) : NULL;
    lpTemplate = hGlobal != NULL ? static_cast<LPCDLGTEMPLATE>(::LockResource(hGlobal)) : NULL;
    nSize = lpTemplate != NULL ? ::SizeofResource(hInst, hResource) : 0;
  } else if (m_hDialogTemplate != NULL) {
    lpTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(m_hDialogTemplate));
  }
  if (lpTemplate == NULL)
    return -1;

  // PreModal finds the owner and hooks window creation. The hook is removed at once because the
  // dialog's creation sets its own. The early return above comes before this call, so PostModal is
  // owed only from here on.
  HWND hWndParent = PreModal();
  AfxUnhookWindowCreate();
  {
    // The inner scope ends before DestroyWindow, so the owner is enabled again first. With a
    // disabled owner, the system would activate some other window when the dialog goes.
    OwnerEnabler owner(hWndParent);
    try {
      if (CreateIndirect(lpTemplate, CWnd::FromHandle(hWndParent), m_lpDialogInit, hInst, nSize)) {
        // The flag is already clear if OnInitDialog ended the dialog, for instance after failed
        // initialisation data, and then the loop must not start.
        if ((m_nFlags & WF_CONTINUEMODAL) != 0) {
          DWORD dwFlags = MLF_SHOWONIDLE;
          if ((GetStyle() & DS_NOIDLEMSG) != 0)
            dwFlags |= MLF_NOIDLEMSG;
          RunModalLoop(dwFlags);
        }
        // Hidden while the owner is still disabled, so the dialog is off the screen before the
        // owner takes input again.
        if (m_hWnd != NULL)
          SetWindowPos(NULL, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
      }
    } catch (CException* e) {
      e->Delete();
      m_nModalResult = -1;
    }
  }
  if (hWndParent != NULL && ::GetActiveWindow() == m_hWnd)
    ::SetActiveWindow(hWndParent);
  DestroyWindow();
  PostModal();
  return m_nModalResult;
}

// ---------------------------------------------------------------------------
// Initialisation.

BOOL CExtResDlg::LoadDlgInit(LPCTSTR lpszTemplateName) {
  HRSRC hResource = NULL;
  HINSTANCE hInst =
      ResourceManagerFromHolder()->FindResource(kTypeDlgInit, lpszTemplateName, NULL, &hResource);
  // Missing initialisation data is not treated as a failure here: ExecuteDlgInit still runs, with
  // no data, and its answer decides.
  if (hInst == NULL || hResource == NULL)
    return ExecuteDlgInit(static_cast<LPCVOID>(NULL), 0);
  CExtResourceManager::ResourceBuffer buffer;
  if (!buffer.Load(hInst, hResource))
    return FALSE;
  // Every record is read within the resource's size.
  return ExecuteDlgInit(static_cast<LPCVOID>(buffer.GetData()), buffer.GetSize());
}

BOOL CExtResDlg::OnInitDialog() {
  if (m_lpszKeptTemplateName != NULL) {
    // Data found under the template's name replaces a pointer the caller may have passed.
    m_lpDialogInit = NULL;
    if (!LoadDlgInit(m_lpszKeptTemplateName)) {
      // Ends a modal run with -1 before its loop begins.
      EndDialog(-1);
      return FALSE;
    }
  }
  // The framework's own step must not run the data a second time.
  LPCTSTR lpszName = m_lpszTemplateName;
  void* lpInit = m_lpDialogInit;
  // With both members NULL the framework finds no data to run. They are put back after the call.
  // Without a kept name they stay set, and the framework runs the caller's data itself.
  if (m_lpszKeptTemplateName != NULL) {
    m_lpszTemplateName = NULL;
    m_lpDialogInit = NULL;
  }
  const BOOL bResult = CDialog::OnInitDialog();
  m_lpszTemplateName = lpszName;
  m_lpDialogInit = lpInit;
  return bResult;
}
