// The dialog base of the library: a framework dialog whose template,
// dialog-init data and modal run go through the resource manager, and a
// paint-manager listener.
//
// Classes in this file: CExtResDlg.
//
// Templates are never written where they lie (a locked resource is
// read-only): the font and right-to-left steps work on a copy, walked
// within its size, that lives until the window exists.
#ifndef ORVO_GUI_EXTRESDLG_H
#define ORVO_GUI_EXTRESDLG_H

#ifndef _WIN32
#error "ExtResDlg.h is for the Windows builds"
#endif

#include <string>
#include <vector>

#include "ExtPmBridge.h"
#include "afxwin.h"

class CExtResDlg : public CDialog, public CExtPmBridge {
  DECLARE_DYNAMIC(CExtResDlg)

 public:
  CExtResDlg();
  explicit CExtResDlg(UINT nIDTemplate, CWnd* pParentWnd = NULL);
  explicit CExtResDlg(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
  ~CExtResDlg() override;

  // Modeless creation through the resource manager.
  virtual BOOL CreateFromTemplateId(UINT nIDTemplate, CWnd* pParentWnd = NULL);
  BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL) override;
  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL) override;
  BOOL CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd = NULL) override;
  BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = NULL,
                      void* lpDialogInit = NULL) override;
  // The same with the module the template came from and, when known, its
  // size (0: read until the last item, within a bound).
  BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit,
                      HINSTANCE hInst, DWORD nTemplateSize = 0);

  INT_PTR DoModal() override;
  BOOL OnInitDialog() override;

  // The template to create from: the resource manager's hook, then the
  // paint manager's, then the property-sheet font step (FixTemplateFont).
  virtual LPCDLGTEMPLATE AdjustTemplate(LPCDLGTEMPLATE lpTemplate);
  // Whether this dialog follows the resource manager's layout direction;
  // no dialog of this program does.
  virtual bool UseLayoutDirection() const;
  // Runs the dialog-init data (type 240) named like the template through
  // the resource manager; false when it exists but cannot be loaded, or a
  // control refused a record.
  virtual BOOL LoadDlgInit(LPCTSTR lpszTemplateName);

  // A copy of the template whose old dialog face ("MS Sans Serif", "MS
  // Shell Dlg") at the property-sheet font's size takes the property-sheet
  // face; the copy unchanged otherwise; empty for a malformed template.
  static std::vector<BYTE> FixTemplateFont(const BYTE* pTemplate, size_t nSize);
  // The common controls' property-sheet font (comctl32's dialog 1006, or
  // 1020 for wizards), read once while comctl32 is loaded. False when there
  // is none.
  static bool GetPropSheetFont(std::u16string* pFace, WORD* pPoints, bool bWizard);

  // CExtPmBridge: dialogs have no window of their own to re-frame.
  void RegisterBridge() override;
  void UnregisterBridge() override;
  HWND GetBridgeWindow() const override;
  CExtPaintManager* GetBridgePaintManager() const override;

 protected:
  // The modal run: find and load the template, create it with the owner
  // disabled, pump until ended; the owner is enabled again on every path.
  virtual INT_PTR RunModalDialog();

  LPCTSTR m_lpszKeptTemplateName;  // what the resource manager finds; null for memory templates

 private:
  BOOL CreateFromResource(LPCTSTR lpszTemplateName, CWnd* pParentWnd);
  std::vector<BYTE> m_adjusted;  // the template copy being created from
};

#endif  // ORVO_GUI_EXTRESDLG_H
