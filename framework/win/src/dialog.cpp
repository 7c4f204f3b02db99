// Dialogs: creation from templates (with the system-font step), the modal
// run, initialisation and the dialog manager's keyboard handling.
#include "winstate.h"

#include "dlgtemplate.h"

#include <vector>

// Creates dialogs from resource or in-memory templates and runs them modally or modelessly. Both
// ways meet in CreateDlgIndirect, which may replace the template's font before it creates the
// window. DoModal wraps that call: it disables the owner, runs the modal loop, then enables the
// owner and destroys the window, with PreModal and PostModal as a matching pair around it. During
// creation WM_INITDIALOG leads to OnInitDialog, which fills the controls; OnOK and OnCancel finish
// through EndDialog, whose result DoModal returns from m_nModalResult.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, CDialog::OnOK)
  ON_COMMAND(IDCANCEL, CDialog::OnCancel)
  ON_MESSAGE(WM_COMMANDHELP, CDialog::OnCommandHelp)
  ON_MESSAGE(WM_HELPHITTEST, CDialog::OnHelpHitTest)
  ON_MESSAGE(WM_INITDIALOG, CDialog::HandleInitDialog)
  ON_MESSAGE(WM_SETFONT, CDialog::HandleSetFont)
END_MESSAGE_MAP()

namespace {

// A template in memory gives no length; it is read up to its last item.
constexpr std::size_t kTemplateReadLimit = 0x100000;

// The face and size of the font dialogs use when their template names none
// (the default GUI font), in points.
void SystemDialogFont(std::u16string& face, std::uint16_t& points) {
  // These values stand if no stock font can be read, so the caller gets a usable face and size in
  // each case.
  face = u"MS Shell Dlg";
  points = 8;
  LOGFONTW lf = {};
  HGDIOBJ hFont = ::GetStockObject(DEFAULT_GUI_FONT);
  if (hFont == nullptr) hFont = ::GetStockObject(SYSTEM_FONT);
  if (hFont != nullptr && ::GetObjectW(hFont, sizeof lf, &lf) != 0) {
    face.assign(reinterpret_cast<const char16_t*>(lf.lfFaceName));
    HDC hDC = ::GetDC(nullptr);
    // A negative lfHeight gives the character height and a positive one the cell height; the sign
    // is dropped and both are treated alike.
    int height = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
    // Pixels become points at the screen's resolution: a height of -11 at 96 dots per inch gives
    // 11 * 72 / 96 = 8.25, rounded to 8.
    int size = ::MulDiv(height, 72, ::GetDeviceCaps(hDC, LOGPIXELSY));
    ::ReleaseDC(nullptr, hDC);
    // A height of 0 means a default size, which says nothing in points, so the preset 8 is kept.
    if (size > 0) points = static_cast<std::uint16_t>(size);
  }
}

// The comparison is exact, including case.
bool IsOldDialogFace(const std::u16string& face) {
  return face == u"MS Shell Dlg" || face == u"MS Sans Serif" || face == u"Helv";
}

}  // namespace

BOOL CWnd::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
  if (lpDialogTemplate == nullptr) return FALSE;
  if (hInst == nullptr) hInst = AfxGetResourceHandle();

  // The system-font step: a template without a font (or, on double-byte
  // systems, with one of the old dialog faces) is copied with the system's
  // dialog font.
  const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(lpDialogTemplate);
  orvo_afx::DialogTemplateInfo info;
  // Declared outside the block because lpDialogTemplate may point into it; it has to live until
  // the window has been created.
  std::vector<std::uint8_t> copy;
  // A template that cannot be parsed is passed to Windows unchanged.
  if (orvo_afx::ReadDialogTemplate(bytes, kTemplateReadLimit, info)) {
    bool bSetSysFont = !info.has_font;
    std::uint16_t wSize = info.point_size;
    if (!bSetSysFont && ::GetSystemMetrics(SM_DBCSENABLED) && IsOldDialogFace(info.face)) {
      bSetSysFont = true;
      // From here 0 means "use the system size". An old face at 8 points takes the system font's
      // size, while one at 10 points keeps its 10 and changes only the face.
      if (wSize == 8) wSize = 0;
    }
    if (bSetSysFont) {
      std::u16string face;
      std::uint16_t points;
      SystemDialogFont(face, points);
      // Without a font in the template its point size has no meaning, so the system size is
      // forced.
      if (!info.has_font) wSize = 0;
      copy = orvo_afx::SetDialogTemplateFont(bytes, info.size, wSize != 0 ? wSize : points, face);
      // An empty result means no copy was made, and creation goes on with the original template
      // and its own font.
      if (!copy.empty()) lpDialogTemplate = reinterpret_cast<LPCDLGTEMPLATE>(copy.data());
    }
  }

  // The result and the flag are set before creation because WM_INITDIALOG arrives inside the
  // create call, and EndDialog may be called there. Setting them later would overwrite its
  // outcome.
  m_nModalResult = -1;
  m_nFlags |= WF_CONTINUEMODAL;
  // The hook is set immediately before the create call and removed immediately after it, so that
  // it applies to this window's creation.
  AfxHookWindowCreate(this);
  HWND hWnd = ::CreateDialogIndirectParam(hInst, lpDialogTemplate, _AfxGetSafeHwnd(pParentWnd), AfxDlgProc, 0);
  if (!AfxUnhookWindowCreate()) PostNcDestroy();
  // EndDialog during OnInitDialog: the window is not wanted.
  if (hWnd != nullptr && !(m_nFlags & WF_CONTINUEMODAL)) {
    ::DestroyWindow(hWnd);
    hWnd = nullptr;
  }
  // TRUE also covers a dialog that ended itself during initialisation, although its window is
  // gone. Callers such as DoModal therefore test the flag and m_hWnd separately.
  return hWnd != nullptr || !(m_nFlags & WF_CONTINUEMODAL);
}

// The null values let DoModal tell which template source was supplied, and a help id of 0 stands
// for no help context.
void CDialog::CommonConstruct() {
  m_lpszTemplateName = nullptr;
  m_hDialogTemplate = nullptr;
  m_lpDialogTemplate = nullptr;
  m_lpDialogInit = nullptr;
  m_pParentWnd = nullptr;
  m_hWndTop = nullptr;
  m_nIDHelp = 0;
}

CDialog::CDialog() { CommonConstruct(); }

// The name may be a real string or an integer id packed into the pointer; an id doubles as the
// help id. The pointer is stored, not the text, so a string must stay valid until the dialog has
// been created and initialised.
CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
  CommonConstruct();
  m_pParentWnd = pParentWnd;
  m_lpszTemplateName = lpszTemplateName;
  if (IS_INTRESOURCE(m_lpszTemplateName)) m_nIDHelp = LOWORD(reinterpret_cast<DWORD_PTR>(m_lpszTemplateName));
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) {
  CommonConstruct();
  m_pParentWnd = pParentWnd;
  m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
  m_nIDHelp = nIDTemplate;
}

// Catches a dialog destroyed while its window still exists. The derived parts are gone by now, so
// overrides in derived classes no longer run.
CDialog::~CDialog() {
  if (m_hWnd != nullptr) DestroyWindow();
}

// Creates a modeless dialog and returns without waiting. The name is kept because OnInitDialog
// uses it to find the initial control data. A help id set earlier is not overwritten, and a
// missing resource gives FALSE.
BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
  m_lpszTemplateName = lpszTemplateName;
  if (IS_INTRESOURCE(m_lpszTemplateName) && m_nIDHelp == 0)
    m_nIDHelp = LOWORD(reinterpret_cast<DWORD_PTR>(m_lpszTemplateName));
  HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
  HRSRC hResource = ::FindResource(hInst, lpszTemplateName, RT_DIALOG);
  if (hResource == nullptr) return FALSE;
  HGLOBAL hTemplate = ::LoadResource(hInst, hResource);
  return hTemplate != nullptr ? CreateIndirect(hTemplate, pParentWnd, hInst) : FALSE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd); }

BOOL CDialog::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd) {
  return CreateIndirect(hDialogTemplate, pParentWnd, nullptr);
}

// Turns the resource handle into a pointer and passes no init data, so OnInitDialog falls back to
// the template name.
BOOL CDialog::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
  LPCDLGTEMPLATE lpTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(hDialogTemplate));
  return lpTemplate != nullptr ? CreateIndirect(lpTemplate, pParentWnd, nullptr, hInst) : FALSE;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit) {
  return CreateIndirect(lpDialogTemplate, pParentWnd, lpDialogInit, nullptr);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit,
                             HINSTANCE hInst) {
  // Without a parent the main window becomes the owner.
  if (pParentWnd == nullptr) pParentWnd = AfxGetMainWnd();
  // Must be stored before creation, since OnInitDialog reads it while the window is being created.
  m_lpDialogInit = lpDialogInit;
  return CreateDlgIndirect(lpDialogTemplate, pParentWnd, hInst);
}

// Just stores the values for a later DoModal, so the template and init data must stay valid until
// then. DoModal prefers a template name, then a handle, and uses this pointer last.
BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit) {
  m_lpDialogTemplate = lpDialogTemplate;
  m_pParentWnd = pParentWnd;
  m_lpDialogInit = lpDialogInit;
  return TRUE;
}

BOOL CDialog::InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd) {
  m_hDialogTemplate = hDialogTemplate;
  m_pParentWnd = pParentWnd;
  return TRUE;
}

// Prepares the modal run and returns the window that will own the dialog, which may be null.
// PostModal has to follow to undo it.
HWND CDialog::PreModal() {
  CWnd::CancelToolTips(TRUE);
  CWinApp* pApp = AfxGetApp();
  if (pApp != nullptr) pApp->EnableModeless(FALSE);
  // The owner: the given parent or the main window; a popup cannot be owned
  // by a child, so climb to the first top-level window.
  HWND hParent = _AfxGetSafeHwnd(m_pParentWnd);
  HWND hWnd = hParent;
  if (hWnd == nullptr) hWnd = AfxGetMainWnd() != nullptr ? AfxGetMainWnd()->m_hWnd : nullptr;
  while (hWnd != nullptr && (::GetWindowLongPtr(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
  HWND hWndTop = hWnd;
  // For a top-level window GetParent gives its owner, so this climbs the chain of owners to the
  // outermost window.
  for (HWND hWndTemp = hWnd; hWndTemp != nullptr; hWndTemp = ::GetParent(hWndTemp)) hWndTop = hWndTemp;
  // With no explicit parent, the dialog goes above whichever popup of the main window was last
  // active, so it does not open behind it.
  if (hParent == nullptr && hWnd != nullptr) hWnd = ::GetLastActivePopup(hWnd);
  // A top-level window above the owner is disabled for the run as well.
  m_hWndTop = nullptr;
  // The window is remembered only if it was enabled before, so that PostModal does not enable one
  // that someone else had disabled.
  if (hWndTop != nullptr && hWndTop != hWnd && ::IsWindowEnabled(hWndTop)) {
    m_hWndTop = hWndTop;
    ::EnableWindow(hWndTop, FALSE);
  }
  AfxHookWindowCreate(this);
  return hWnd;
}

// Undoes PreModal. It runs after DestroyWindow because Detach makes the object forget its window
// handle. The top window may have been destroyed during the run, hence the IsWindow test.
void CDialog::PostModal() {
  AfxUnhookWindowCreate();
  Detach();
  if (m_hWndTop != nullptr && ::IsWindow(m_hWndTop)) ::EnableWindow(m_hWndTop, TRUE);
  m_hWndTop = nullptr;
  CWinApp* pApp = AfxGetApp();
  if (pApp != nullptr) pApp->EnableModeless(TRUE);
}

INT_PTR CDialog::DoModal() {
  LPCDLGTEMPLATE lpDialogTemplate = m_lpDialogTemplate;
  HGLOBAL hDialogTemplate = m_hDialogTemplate;
  HINSTANCE hInst = AfxGetResourceHandle();
  if (m_lpszTemplateName != nullptr) {
    hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    HRSRC hResource = ::FindResource(hInst, m_lpszTemplateName, RT_DIALOG);
    hDialogTemplate = hResource != nullptr ? ::LoadResource(hInst, hResource) : nullptr;
  }
  if (hDialogTemplate != nullptr) lpDialogTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(hDialogTemplate));
  // Nothing has been disabled yet, so a missing template can return at once.
  if (lpDialogTemplate == nullptr) return -1;

  HWND hWndParent = PreModal();
  // CreateDlgIndirect installs its own hook, so the one PreModal set is taken off first.
  AfxUnhookWindowCreate();
  BOOL bEnableParent = FALSE;
  // An owner that was already disabled is left that way, and bEnableParent stays FALSE so it is
  // not enabled at the end.
  if (hWndParent != nullptr && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent)) {
    ::EnableWindow(hWndParent, FALSE);
    bEnableParent = TRUE;
  }
  try {
    if (CreateDlgIndirect(lpDialogTemplate, CWnd::FromHandle(hWndParent), hInst)) {
      // The flag is cleared if the dialog ended during initialisation; entering the loop then
      // would wait for a window that no longer exists.
      if (m_nFlags & WF_CONTINUEMODAL) {
        DWORD dwFlags = MLF_SHOWONIDLE;
        if (GetStyle() & DS_NOIDLEMSG) dwFlags |= MLF_NOIDLEMSG;
        RunModalLoop(dwFlags);
      }
      // The dialog is hidden first and destroyed later, once its owner can take the activation.
      if (m_hWnd != nullptr)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
  } catch (CException* e) {
    // Handled here so that the owner is enabled again and PostModal still runs; the caller sees
    // -1.
    e->Delete();
    m_nModalResult = -1;
  }
  // The owner must be enabled before the dialog is destroyed. Windows cannot activate a disabled
  // window and would bring another application's window to the front.
  if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
  if (hWndParent != nullptr && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndParent);
  DestroyWindow();
  PostModal();
  return m_nModalResult;
}

// Ends the run but does not destroy the window; DoModal does that once its loop returns. For a
// modeless dialog that should go away, DestroyWindow is needed as well.
void CDialog::EndDialog(int nResult) {
  if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
  ::EndDialog(m_hWnd, nResult);
}

// WM_NEXTDLGCTL is used instead of SetFocus so that the dialog manager also updates the default
// button and selects an edit's text. TRUE marks the WPARAM as a window handle.
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  if (pWndCtrl != nullptr) ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}

// PreInitDialog runs before the default handling, which gives derived classes a step ahead of
// OnInitDialog.
LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
  PreInitDialog();
  // DefDlgProc calls the dialog procedure, and that calls OnInitDialog.
  return Default();
}

LRESULT CDialog::HandleSetFont(WPARAM wParam, LPARAM) {
  OnSetFont(CFont::FromHandle(reinterpret_cast<HFONT>(wParam)));
  return Default();
}

void CDialog::PreInitDialog() {}
void CDialog::OnSetFont(CFont*) {}

// The init data is applied before UpdateData because it can fill lists, and an index can be
// selected only once its entry exists. If either step fails the dialog ends with -1, which DoModal
// returns.
BOOL CDialog::OnInitDialog() {
  BOOL bDlgInit = m_lpDialogInit != nullptr ? ExecuteDlgInit(m_lpDialogInit) : ExecuteDlgInit(m_lpszTemplateName);
  if (!bDlgInit) {
    EndDialog(-1);
    return FALSE;
  }
  if (!UpdateData(FALSE)) {
    EndDialog(-1);
    return FALSE;
  }
  return TRUE;  // the dialog manager focuses the first control
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;  // the failing control has the focus
  EndDialog(IDOK);
}

// No UpdateData here, so the members keep the values they had before the user's edits.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::CheckAutoCenter() {
  // The dialog manager centred it already, or it is placed on purpose.
  return (GetStyle() & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN)) == 0;
}

// Returns TRUE when the message has been consumed. The base class goes first; in help mode the
// dialog leaves the message alone so that its keyboard handling does not interfere.
BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  CFrameWnd* pFrame = GetTopLevelFrame();
  if (pFrame != nullptr && pFrame->m_bHelpMode) return FALSE;
  // Escape in a multi-line edit still cancels the dialog (the edit would
  // swallow it).
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_CANCEL) &&
      (::GetWindowLongPtr(pMsg->hwnd, GWL_STYLE) & ES_MULTILINE)) {
    // Other window classes give the ES_MULTILINE bit another meaning, so the class name is checked
    // as well. Longer names are cut to 7 characters, which cannot then equal "Edit".
    char szClass[8] = "";
    ::GetClassName(pMsg->hwnd, szClass, sizeof szClass);
    // A dialog without a cancel button can still be cancelled this way, but a disabled button
    // blocks it.
    HWND hItem = ::GetDlgItem(m_hWnd, IDCANCEL);
    if (lstrcmpiA(szClass, "Edit") == 0 && (hItem == nullptr || ::IsWindowEnabled(hItem))) {
      SendMessage(WM_COMMAND, IDCANCEL, 0);
      return TRUE;
    }
  }
  return PreTranslateInput(pMsg);
}

// The dialog gets the command first. An id such as IDOK lacks the 0x8000 bit and stops here, so a
// button never triggers an application command by accident.
BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
  // Menu and accelerator commands (ids 0x8000 and up, below the system
  // commands) also reach the application object.
  if ((nCode != CN_COMMAND && nCode != static_cast<int>(CN_UPDATE_COMMAND_UI)) || !(nID & 0x8000) || nID >= 0xF000)
    return FALSE;
  CWinApp* pApp = AfxGetApp();
  return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CDialog::OnCommandHelp(WPARAM, LPARAM lParam) {
  if (lParam == 0 && m_nIDHelp != 0) lParam = 0x20000 + m_nIDHelp;  // HID_BASE_RESOURCE
  return lParam != 0 ? TRUE : FALSE;
}

// Returns the help context, or 0 for none: a dialog with id 102 gives 0x20000 + 102 = 0x20066.
LRESULT CDialog::OnHelpHitTest(WPARAM, LPARAM) {
  return m_nIDHelp != 0 ? 0x20000 + m_nIDHelp : 0;
}
