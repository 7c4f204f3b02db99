/*
 * Keeps its modeless window for reuse by hiding it on cancel.
 */
#include "SyncMsgDlg.h"

#include "resource.h"

CSyncMsgDlg::CSyncMsgDlg(CWnd* parent) : CDialog(IDD_SYNC_MESSAGE, parent) {}

BOOL CSyncMsgDlg::CreateModeless() { return Create(IDD_SYNC_MESSAGE, m_pParentWnd); }

void CSyncMsgDlg::OnCancel() { ShowWindow(SW_HIDE); }
