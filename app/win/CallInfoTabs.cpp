/*
 * Holds the shared code of two pages that differ only in their template and control ids. The
 * constructors pass the ids to CallInfoTab, which keeps them because the controls are tied later,
 * when the page's window is created.
 */
#include "CallInfoTabs.h"

#include "resource.h"

CallInfoTab::CallInfoTab(UINT templateId, int textId, int frameId, CWnd* parent)
    : CPageBase(templateId, parent), textId_(textId), frameId_(frameId) {}

void CallInfoTab::DoDataExchange(CDataExchange* pDX) {
  CPageBase::DoDataExchange(pDX);
  DDX_Control(pDX, textId_, text_);
  DDX_Control(pDX, frameId_, frame_);
}

BOOL CallInfoTab::OnInitDialog() {
  CPageBase::OnInitDialog();
  frame_.SetStyle(CExtGroupBox::kStyleRounded);
  return TRUE;
}

AudioCallTab::AudioCallTab(CWnd* parent)
    : CallInfoTab(IDD_VOICE_CALL_PAGE, IDC_VOICE_PAGE_TEXT, IDC_VOICE_PAGE_FRAME, parent) {}

VideoCallTab::VideoCallTab(CWnd* parent)
    : CallInfoTab(IDD_VIDEO_CALL_PAGE, IDC_VIDEO_PAGE_TEXT, IDC_VIDEO_PAGE_FRAME, parent) {}
