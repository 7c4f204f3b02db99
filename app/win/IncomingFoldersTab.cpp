/*
 * Adds labels, a frame and a Browse button to the folder page that FolderTab runs on the incoming
 * folder's fields.
 */
#include "IncomingFoldersTab.h"

#include "resource.h"

namespace {

// Entry i is attached to labels_[i], so this array, labels_ and the loop bound in DoDataExchange
// must change together.
constexpr int kLabelIds[3] = {IDC_IF_PATH_LABEL, IDC_IF_USER_LABEL, IDC_IF_PASSWORD_LABEL};

}  // namespace

BEGIN_MESSAGE_MAP(IncomingFoldersTab, FolderTab)
ON_BN_CLICKED(IDC_IF_BROWSE, IncomingFoldersTab::OnBrowse)
END_MESSAGE_MAP()

IncomingFoldersTab::IncomingFoldersTab(CWnd* parent)
    : FolderTab(IDD_INCOMING_FOLDER, orvo::app::IncomingFolderFields(), parent) {}

void IncomingFoldersTab::DoDataExchange(CDataExchange* pDX) {
  FolderTab::DoDataExchange(pDX);
  for (int i = 0; i < 3; ++i) DDX_Control(pDX, kLabelIds[i], labels_[i]);
  DDX_Control(pDX, IDC_IF_FRAME, frame_);
  DDX_Control(pDX, IDC_IF_BROWSE, browse_);
}

BOOL IncomingFoldersTab::OnInitDialog() {
  FolderTab::OnInitDialog();
  frame_.SetStyle(CExtGroupBox::kStyleRounded);
  return TRUE;
}

void IncomingFoldersTab::OnBrowse() { Browse(IDC_IF_PATH); }
