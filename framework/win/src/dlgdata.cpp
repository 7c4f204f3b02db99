// Dialog data exchange: binding controls and moving values between
// controls and members (UpdateData -> DoDataExchange).
#include "winstate.h"

#include <cstdio>

// Moves values between a dialog's controls and its members. UpdateData creates a CDataExchange
// with the direction and calls DoDataExchange, which does nothing here and is overridden to list
// DDX_ calls for transfer and DDV_ calls for checks. Each DDV_ call should directly follow the
// DDX_ call of its control, because the exchange object remembers the last control prepared and
// Fail puts the focus there. Failure travels as an exception that UpdateData turns into FALSE, so
// later calls in the list are skipped.
void CWnd::DoDataExchange(CDataExchange*) {}

// TRUE reads the controls into the members, FALSE fills the controls. When reading fails midway,
// members handled before the failing control already have their new values.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange dx(this, bSaveAndValidate);
  // Notifications sent by the controls while they are filled are not
  // commands of the user: the dialog ignores them meanwhile.
  _AFX_THREAD_STATE* pState = AfxGetThreadState();
  // The old value is restored at the end, so an UpdateData call nested in another leaves the outer
  // lockout in force.
  HWND hWndOldLockout = pState->m_hLockoutNotifyWindow;
  pState->m_hLockoutNotifyWindow = m_hWnd;
  BOOL bOK = FALSE;
  try {
    DoDataExchange(&dx);
    bOK = TRUE;
  } catch (CUserException* e) {
    e->Delete();  // already reported to the user
  } catch (CException* e) {
    e->ReportError(MB_ICONEXCLAMATION);
    e->Delete();
  }
  // Reached after success and after a caught exception alike, since the handlers above do not
  // rethrow.
  pState->m_hLockoutNotifyWindow = hWndOldLockout;
  return bOK;
}

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_idLastControl(nullptr), m_bEditLastControl(FALSE) {}

// Looks up the control and remembers it for Fail. A missing id throws, which normally means the
// template and the exchange list disagree.
HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
  if (hWndCtrl == nullptr) AfxThrowNotSupportedException();
  m_idLastControl = hWndCtrl;
  m_bEditLastControl = FALSE;
  return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND hWndCtrl = PrepareCtrl(nIDC);
  // Must come after PrepareCtrl, which resets the flag to FALSE.
  m_bEditLastControl = TRUE;
  return hWndCtrl;
}

// Does not return, so a routine that calls it leaves its member unassigned. The focus moves only
// when reading; while filling there is no user entry to correct.
void CDataExchange::Fail() {
  if (!m_bSaveAndValidate) AfxThrowUserException();
  if (m_idLastControl != nullptr) {
    ::SetFocus(m_idLastControl);
    // The range 0 to -1 selects the whole text, so typing replaces the rejected entry.
    if (m_bEditLastControl) ::SendMessage(m_idLastControl, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

void orvo_afx::SetTextIfChanged(HWND hWnd, LPCTSTR lpszNew) {
  // Setting the same text again would flicker and send change notices.
  CString strOld;
  // The length excludes the terminating null, hence nLen + 1 in the next call. ReleaseBuffer then
  // sets the length from what was really copied.
  int nLen = ::GetWindowTextLength(hWnd);
  ::GetWindowText(hWnd, strOld.GetBufferSetLength(nLen), nLen + 1);
  strOld.ReleaseBuffer();
  if (strOld != lpszNew) ::SetWindowText(hWnd, lpszNew);
}

namespace {

using orvo_afx::SetTextIfChanged;

CString TextOf(HWND hWnd) {
  CString str;
  int nLen = ::GetWindowTextLength(hWnd);
  ::GetWindowText(hWnd, str.GetBufferSetLength(nLen), nLen + 1);
  str.ReleaseBuffer();
  return str;
}

}  // namespace

// Runs in both directions but binds just once; later calls return at once. It bypasses
// PrepareCtrl, so the control remembered for Fail and the DDV_ routines does not change.
void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  if (rControl.m_hWnd != nullptr) return;  // bound already
  HWND hWndCtrl = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC);
  if (hWndCtrl == nullptr || !rControl.SubclassWindow(hWndCtrl)) AfxThrowNotSupportedException();
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = TextOf(hWndCtrl); else SetTextIfChanged(hWndCtrl, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    CString text = TextOf(hWndCtrl);
    int n = 0;
    char extra = 0;
    // The trailing %c catches leftovers: "42" and "42 " convert one item and pass, "42x" converts
    // two and fails, and an empty text converts none and fails.
    if (std::sscanf(text, " %d %c", &n, &extra) != 1) {
      AfxMessageBox("Please enter an integer.", MB_ICONEXCLAMATION);
      pDX->Fail();
    }
    value = n;
  } else {
    CString text;
    text.Format("%d", value);
    SetTextIfChanged(hWndCtrl, text);
  }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
  HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) {
    CString text = TextOf(hWndCtrl);
    unsigned n = 0;
    char extra = 0;
    // The search for a minus sign is needed because %u accepts "-1" and wraps it to 4294967295.
    if (text.Find('-') >= 0 || std::sscanf(text, " %u %c", &n, &extra) != 1) {
      AfxMessageBox("Please enter a positive integer.", MB_ICONEXCLAMATION);
      pDX->Fail();
    }
    value = n;
  } else {
    CString text;
    text.Format("%u", value);
    SetTextIfChanged(hWndCtrl, text);
  }
}

// The value is the button state: 0 unchecked, 1 checked, 2 indeterminate for a three-state box.
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) value = static_cast<int>(::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0));
  else ::SendMessage(hWndCtrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  // nIDC is the first radio button of its group; the value is the index of
  // the checked one (-1 when none is checked).
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  // Preset so that a group with no checked button yields -1. When filling, -1 matches no index and
  // clears each button.
  if (pDX->m_bSaveAndValidate) value = -1;
  int iButton = 0;
  // The test comes at the end because the first button normally carries WS_GROUP itself; the next
  // control with that style starts another group and stops the walk.
  do {
    if (::SendMessage(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
      if (pDX->m_bSaveAndValidate) {
        if (::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0) != 0) value = iButton;
      } else {
        ::SendMessage(hWndCtrl, BM_SETCHECK, iButton == value, 0);
      }
      // Counts radio buttons only. With a label between the first and second button, checking the
      // second still gives 1.
      ++iButton;
    }
    hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
  } while (hWndCtrl != nullptr && !(::GetWindowLongPtr(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

// An index of -1 means no selection in both directions: CB_GETCURSEL returns it and CB_SETCURSEL
// clears the choice.
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) index = static_cast<int>(::SendMessage(hWndCtrl, CB_GETCURSEL, 0, 0));
  else ::SendMessage(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Suits a single-selection list box; in a multiple-selection one LB_SETCURSEL fails and
// LB_GETCURSEL does not report the selection.
void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
  if (pDX->m_bSaveAndValidate) index = static_cast<int>(::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0));
  else ::SendMessage(hWndCtrl, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// When reading, a text of exactly nChars passes and one more character fails. When filling, the
// edit control is limited instead, so the user cannot type beyond nChars; this needs the DDX_Text
// call for that control directly before.
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
  if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
    CString prompt;
    prompt.Format("Enter no more than %d characters.", nChars);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
    pDX->Fail();
  } else if (!pDX->m_bSaveAndValidate && pDX->m_idLastControl != nullptr && pDX->m_bEditLastControl) {
    ::SendMessage(pDX->m_idLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
  }
}

// Both bounds are allowed: with 1 and 10, the values 1 and 10 pass while 0 and 11 fail. Values are
// not checked while filling, so an out-of-range member is shown as it is.
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal)) {
    CString prompt;
    prompt.Format("Enter an integer between %d and %d.", minVal, maxVal);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
    pDX->Fail();
  }
}
