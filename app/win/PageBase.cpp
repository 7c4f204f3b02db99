#include "PageBase.h"

#include <vector>

namespace {

bool IsGroupBox(HWND child) {
  char className[16] = "";
  ::GetClassNameA(child, className, sizeof className);
  return lstrcmpiA(className, "Button") == 0 &&
         (static_cast<DWORD>(::GetWindowLongPtrA(child, GWL_STYLE)) & BS_TYPEMASK) == BS_GROUPBOX;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPageBase, CExtResizableDialog)
END_MESSAGE_MAP()

CPageBase::CPageBase(UINT templateId, CWnd* parent) : CExtResizableDialog(templateId, parent), templateId_(templateId) {}

BOOL CPageBase::CreatePage(CWnd* parent) { return CreateFromTemplateId(templateId_, parent); }

BOOL CPageBase::OnInitDialog() {
  CExtResizableDialog::OnInitDialog();
  SetGripperVisible(false);
  PutGroupBoxesUnderTheirContent();
  return TRUE;
}

void CPageBase::PutGroupBoxesUnderTheirContent() {
  // A themed group box fills its whole face and leaves out only the
  // siblings above it in the z-order. The templates name each frame before
  // the controls it frames, which puts it on top of them: whenever the frame
  // painted after them (a control that paints at once when its text
  // changes, the frame later in the same update) it covered them. Under
  // their content the frames never do; a group box takes no focus, so the
  // tab order stays as it was.
  std::vector<HWND> frames;
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
    if (IsGroupBox(child)) frames.push_back(child);
  for (HWND frame : frames)
    ::SetWindowPos(frame, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}
