/*
 * Runs a settings page whose fields come from a table handed to FolderTab, and adds the labels,
 * frames and buttons around them. Each browse button passes the id of its own path field to the
 * inherited Browse. The remaining button asks the controller for an upload, but pending edits are
 * settled first, so the request goes out only when nothing was modified or Apply succeeded.
 */
#include "SharedFoldersTab.h"

#include "AppTexts.h"
#include "MainControllerIF.h"
#include "resource.h"

namespace {

// The position here is the index into labels_, so this list, that array and the loop in
// DoDataExchange must keep the same length.
constexpr int kLabelIds[5] = {IDC_SF_PUBLIC_PATH_LABEL, IDC_SF_PROTECTED_PATH_LABEL, IDC_SF_PROTECTED_USER_LABEL,
                              IDC_SF_PROTECTED_PASSWORD_LABEL, IDC_SF_HOSTED_PATH_LABEL};

}  // namespace

BEGIN_MESSAGE_MAP(SharedFoldersTab, FolderTab)
ON_BN_CLICKED(IDC_SF_PUBLIC_BROWSE, SharedFoldersTab::OnBrowsePublic)
ON_BN_CLICKED(IDC_SF_PROTECTED_BROWSE, SharedFoldersTab::OnBrowseProtected)
ON_BN_CLICKED(IDC_SF_HOSTED_BROWSE, SharedFoldersTab::OnBrowseHosted)
ON_BN_CLICKED(IDC_SF_SYNC, SharedFoldersTab::OnSynchronise)
END_MESSAGE_MAP()

SharedFoldersTab::SharedFoldersTab(CWnd* parent)
    : FolderTab(IDD_SHARED_FOLDERS, orvo::app::SharedFolderFields(), parent) {}

void SharedFoldersTab::DoDataExchange(CDataExchange* pDX) {
  FolderTab::DoDataExchange(pDX);
  for (int i = 0; i < 5; ++i) DDX_Control(pDX, kLabelIds[i], labels_[i]);
  DDX_Control(pDX, IDC_SF_PUBLIC_FRAME, publicFrame_);
  DDX_Control(pDX, IDC_SF_PROTECTED_FRAME, protectedFrame_);
  DDX_Control(pDX, IDC_SF_HOSTED_FRAME, hostedFrame_);
  DDX_Control(pDX, IDC_SF_PUBLIC_BROWSE, browsePublic_);
  DDX_Control(pDX, IDC_SF_PROTECTED_BROWSE, browseProtected_);
  DDX_Control(pDX, IDC_SF_HOSTED_BROWSE, browseHosted_);
  DDX_Control(pDX, IDC_SF_SYNC, synchronise_);
}

BOOL SharedFoldersTab::OnInitDialog() {
  FolderTab::OnInitDialog();
  publicFrame_.SetStyle(CExtGroupBox::kStyleRounded);
  protectedFrame_.SetStyle(CExtGroupBox::kStyleRounded);
  hostedFrame_.SetStyle(CExtGroupBox::kStyleRounded);
  return TRUE;
}

void SharedFoldersTab::Synchronise() {
  if (IsModified()) {
    if (MessageBox(orvo::app::kApplyChangesQuestion, orvo::app::kAppCaption, MB_YESNO) != IDYES) {
      Revert();
      return;
    }
    // Changes that were not stored are not what the user asked to upload.
    if (!Apply()) return;
  }
  // Without a controller the click ends here with no upload, though edits applied above stay
  // applied.
  if (Controller() != nullptr) Controller()->SyncHostedFolder();
}

void SharedFoldersTab::OnBrowsePublic() { Browse(IDC_SF_PUBLIC_PATH); }
void SharedFoldersTab::OnBrowseProtected() { Browse(IDC_SF_PROTECTED_PATH); }
void SharedFoldersTab::OnBrowseHosted() { Browse(IDC_SF_HOSTED_PATH); }
void SharedFoldersTab::OnSynchronise() { Synchronise(); }
