#include "PageBase.h"

BEGIN_MESSAGE_MAP(CPageBase, CExtResizableDialog)
END_MESSAGE_MAP()

CPageBase::CPageBase(UINT templateId, CWnd* parent) : CExtResizableDialog(templateId, parent), templateId_(templateId) {}

BOOL CPageBase::CreatePage(CWnd* parent) { return CreateFromTemplateId(templateId_, parent); }

BOOL CPageBase::OnInitDialog() {
  CExtResizableDialog::OnInitDialog();
  SetGripperVisible(false);
  return TRUE;
}
